#pragma once
// An animator: parameters, layers of states with transitions, and the pose clips the states play.
// Loaded from JSON under assets/animators/, shared and immutable once loaded.
//
// {"parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float", "default": 0}],
//  "clips": {"Walk": {"bones": {"LeftUpperLeg": [{"time": 0, "rotation": [30, 0, 0]}]}}},
//  "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle", "mask": ["LeftUpperArm"],
//              "states": [{"name": "Walk", "tag": "Move", "length": 1.2, "speed": 1, "loop": true,
//                          "clip": "Walk", "speedParameter": "Speed",
//                          "events": [{"time": 0.5, "method": "Footstep", "argument": 1}]}],
//              "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 0.9, "duration": 0.2,
//                               "conditions": [{"parameter": "Walk", "mode": "If"}]},
//                              {"any": true, "to": "Dead", "conditions": [{"parameter": "Dead", "mode":
//                              "If"}]}]}]}
//
// Condition modes: "If" and "IfNot" for bools and triggers; "Greater", "Less", "Equals" and "NotEquals"
// for ints and floats, against "threshold". Durations are in seconds; exit times and event times in
// normalised state time.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeDesc.h"

namespace vb {

enum class ParameterType { Bool, Int, Float, Trigger };
const char* parameterTypeName(ParameterType type);

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f;  // seconds of cross-fade
    float offset = 0.0f;    // normalised time the destination starts at
    bool canTransitionToSelf = false;
};

struct AnimationEventDesc {
    float time = 0.0f;  // normalised
    std::string method;
    Arg argument;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.0f;      // seconds at speed 1
    float speed = 1.0f;       // negative only with a speed parameter, which then runs negative too
    int speedParameter = -1;  // a float parameter multiplying the speed
    bool loop = false;
    int clip = -1;
    std::vector<AnimationEventDesc> events;  // sorted by time
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order
    std::vector<HumanBone> mask;                  // empty: every bone

    int stateIndex(std::string_view stateName) const;
    bool affects(HumanBone bone) const;
};

class AnimatorAsset {
public:
    std::string source;  // shown in messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationClip> clips;

    int parameterIndex(std::string_view name) const;
    int layerIndex(std::string_view name) const;

    static std::shared_ptr<const AnimatorAsset> loadAsset(const AssetRequest& request, std::string& error);
    static std::shared_ptr<const AnimatorAsset> loadFile(const std::filesystem::path& file,
                                                         const std::string& displayName, std::string& error);
    static std::shared_ptr<const AnimatorAsset> parse(const nlohmann::json& j, const std::string& displayName,
                                                      std::string& error);
};

}  // namespace vb

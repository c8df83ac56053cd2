#pragma once
// Runs an animator asset on an entity: parameters, layers, the current state of each layer and its
// transitions, events at normalised times, and the pose of the entity's HumanoidRig when the animator
// has clips. The animation service advances it once a frame (after timed sequences, before the late
// frame step), or once per physics step that ran when it updates in step with physics.
//
// Normalised time is 0 when a state starts and 1 when it has played through once; it keeps growing
// after that (looping states repeat their pose, the others hold their last one).
#include <array>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorAsset.h"
#include "platform/animation/HumanBone.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace vb {

enum class AnimationUpdateMode { Normal = 0, AnimatePhysics = 1 };

class AnimationController : public Component {
public:
    static void describe(TypeInfo<AnimationController>& t);
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

    Asset<AnimatorAsset> animator;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;
    // Poses the bones only every this many frames (the state machine still runs every frame): a
    // character far from the camera moves its limbs less often and nobody sees the difference.
    int poseInterval = 1;

    void onCreate() override;

    // Parameters. Bools and triggers are interchangeable, as a trigger is a bool that a transition
    // clears when it fires. Unknown names and wrong kinds log one line per name and change nothing.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    // Eases toward value with a critically damped spring taking about dampTime seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // Layers; layer 0 always counts with full weight.
    int layerCount() const;
    int layerIndex(std::string_view name) const;  // -1 when there is none
    std::string layerName(int layer) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // States. Playing the state that already plays (with kKeepTime) leaves it alone.
    void play(std::string_view state, int layer = 0, float normalizedTime = kKeepTime);
    void forceNormalizedTime(float normalizedTime, int layer = 0);
    float normalizedTime(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    std::string currentStateTag(int layer = 0) const;
    bool hasTag(std::string_view tag, int layer = 0) const;
    float currentStateLength(int layer = 0) const;  // seconds at speed 1
    bool isInTransition(int layer = 0) const;
    std::string nextStateName(int layer = 0) const;  // empty unless in a transition

    // Advances by dt seconds: transitions, events, then the pose.
    void update(float deltaTime);
    void advance(float deltaTime);  // without the pose
    void applyPose();

    // The bone of the HumanoidRig on this entity, or null.
    Transform* boneTransform(HumanBone bone) const;

    // Right after the pose was written: the place to adjust bones (aim, inverse kinematics).
    Event<AnimationController&> poseApplied;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // damped setter state
    };
    struct LayerRun {
        int state = 0;
        float time = 0.0f;  // normalised
        int next = -1;      // destination of the transition under way
        float nextTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };
    struct PendingEvent {
        const AnimationEventDesc* event;
        const AnimatorState* state;
    };

    const AnimatorAsset* ready() const;  // the asset with its run-time state made, or null
    void reset(const AnimatorAsset& asset) const;
    const AnimatorParameter* parameter(std::string_view name, bool boolean, ParameterType kind,
                                       Value*& value) const;
    const LayerRun* layerRun(int layer) const;
    LayerRun* layerRun(int layer);
    void warnOnce(const std::string& key, const std::string& text) const;
    std::string where() const;

    float rate(const AnimatorState& state) const;
    void advanceLayer(const AnimatorLayer& layer, LayerRun& run, float dt, std::vector<PendingEvent>& out);
    bool conditionsHold(const AnimatorTransition& t) const;
    void begin(const AnimatorTransition& t, LayerRun& run);
    void fire(const PendingEvent& pending);

    mutable const AnimatorAsset* builtFor_ = nullptr;
    mutable std::vector<Value> values_;
    mutable std::vector<LayerRun> layers_;
    mutable std::set<std::string> warned_;
};

}  // namespace vb

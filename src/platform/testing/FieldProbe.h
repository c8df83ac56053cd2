/*
 * Holds public data that starts at fixed defaults, and three handlers that each write one member.
 * A test can fire an event bound to a handler and read the effect straight from the component.
 */
#pragma once
// A component with a field of every kind scene files can hold, for loader tests and the fuzz corpus.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Template.h"
#include "platform/core/TypeInfo.h"

namespace vb {

// The values are not consecutive: 1 to 4 name no mood.
enum class ProbeMood { Calm = 0, Angry = 5 };

struct ProbeSpawn {
    Vec3 at{0.0f};
    int count = 0;
    static void describe(RecordInfo<ProbeSpawn>& r) { r.field("at", &ProbeSpawn::at).field("count", &ProbeSpawn::count); }
};

class FieldProbe : public Component {
public:
    static void describe(TypeInfo<FieldProbe>& t);

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    ProbeMood mood = ProbeMood::Calm;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Ref<Entity> target;
    Ref<FieldProbe> other;
    Asset<Texture> texture;
    Asset<Template> prefab;
    std::vector<int> numbers;
    std::vector<Ref<Entity>> targets;
    std::vector<ProbeSpawn> spawns;
    SceneEvent onUse;
    SceneEventT<float> onValue;

    // uses adds up over calls, while lastValue keeps just the latest argument.
    int uses = 0;
    float lastValue = 0.0f;
    void Use() { ++uses; }
    void SetCount(int n) { count = n; }
    void SetValue(float v) { lastValue = v; }
};

void registerFieldProbe(Registry& registry);

}  // namespace vb

#pragma once
// A component with a field of every kind scene files can hold, for loader tests and the fuzz corpus.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Template.h"

namespace vb {

enum class ProbeMood { Calm = 0, Angry = 5 };

struct ProbeSpawn {
    Vec3 at{0.0f};
    int count = 0;
    static void describe(RecordInfo<ProbeSpawn>& r) {
        r.field("at", &ProbeSpawn::at).field("count", &ProbeSpawn::count);
    }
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

    // A property with a rule: the level stays within 0..10 however it is set, and starts at 5.
    static constexpr int kDefaultLevel = 5;
    int level() const { return level_; }
    void level(int value) { level_ = std::clamp(value, 0, 10); }
    // What the after-load hook saw: the level as the file left it, or -1 before any load.
    int levelAfterLoad = -1;
    void afterLoad() { levelAfterLoad = level_; }

    int uses = 0;
    float lastValue = 0.0f;
    void Use() { ++uses; }
    void SetCount(int n) { count = n; }
    void SetValue(float v) { lastValue = v; }

private:
    int level_ = 0;  // the registered default, through the setter, is what a loaded probe starts with
};

void registerFieldProbe(Registry& registry);

}  // namespace vb

#pragma once
// A crate or barrel that breaks when the player rolls into it, when it hits something while moving
// fast, or when a weapon damages it: the whole object is swapped for its pre-built broken version.
// It breaks once, whatever else hits it in the same frame.
#include "platform/core/Engine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Sequence.h"

namespace vb {
class Collider;
class Health;
class RigidBody;
struct Collision;
struct Damage;
}  // namespace vb

class vBreakableObject : public vb::Component {
public:
    static void describe(vb::TypeInfo<vBreakableObject>& t);

    vb::Ref<vb::Entity> brokenObject;
    bool breakOnPlayerRoll = true;
    bool breakOnCollision = true;
    float maxVelocityToBreak = 5.0f;
    vb::SceneEvent OnBroken;
    bool isBroken = false;

    // The damage receiver: any hit breaks it.
    void TakeDamage(const vb::Damage& damage, bool hitReaction = true);
    vb::Sequence BreakObjet();

    void onFirstRun() override;
    void onTriggerStay(vb::Collider& other) override;
    void onCollisionEnter(const vb::Collision& collision) override;
    void onDestroy() override;

private:
    void breakOnce();
    void hit(vb::Health& health, const vb::Damage& damage);

    vb::Ref<vb::Collider> collider_;
    vb::Ref<vb::RigidBody> rigidBody_;
};

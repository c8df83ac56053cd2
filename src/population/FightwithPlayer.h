#pragma once
// A fighter's fists and foot: the attack animations switch its two hand colliders and one leg
// collider on for the frames that can hurt, and off again. It also notes whether the player stands
// within its own trigger volume.
#include "platform/core/Engine.h"

namespace vb {
class Collider;
class SphereCollider;
}  // namespace vb

class FightwithPlayer : public vb::Component {
public:
    static void describe(vb::TypeInfo<FightwithPlayer>& t);

    vb::Ref<vb::SphereCollider> leftHandCollider;
    vb::Ref<vb::SphereCollider> rightHandCollider;
    vb::Ref<vb::SphereCollider> RightlegCollider;
    vb::Ref<vb::Entity> Player;
    bool isClosed = false;

    void EnableLeftCollider();
    void EnableRightCollider();
    void EnableLegCollider();
    void disbleLeftCollider();
    void disableRightCollider();
    void disableLegCollider();

    void onFirstRun() override;
    void onTriggerEnter(vb::Collider& other) override;
    void onTriggerExit(vb::Collider& other) override;

private:
    static void set(const vb::Ref<vb::SphereCollider>& collider, const char* line, bool on);
};

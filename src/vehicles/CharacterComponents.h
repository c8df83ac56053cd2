#pragma once
// The parts of the player character that boarding switches off while the character sits in a vehicle.
#include "platform/core/Ref.h"

namespace vb {
class CapsuleCollider;
class CharacterInput;
class CharacterLocomotion;
class Collider;
class RigidBody;
template <class T>
class RecordInfo;
}  // namespace vb

struct CharacterComponents {
    static void describe(vb::RecordInfo<CharacterComponents>& r);

    vb::Ref<vb::RigidBody> rigidBody;
    vb::Ref<vb::Collider> bodyCollider;
    vb::Ref<vb::CharacterInput> vShooterMeleeInput;
    vb::Ref<vb::CharacterLocomotion> characterLocomotion;
};

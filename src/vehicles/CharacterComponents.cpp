/*
 * Binds the references to the player's body, collider, input and locomotion to the names
 * RecordInfo knows; the header merely forward-declares their types, so the full definitions are
 * included here.
 */
#include "vehicles/CharacterComponents.h"
#include "platform/core/TypeInfo.h"

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void CharacterComponents::describe(vb::RecordInfo<CharacterComponents>& r) {
    r.field("rigidBody", &CharacterComponents::rigidBody)
        .field("bodyCollider", &CharacterComponents::bodyCollider)
        .field("vShooterMeleeInput", &CharacterComponents::vShooterMeleeInput)
        .field("characterLocomotion", &CharacterComponents::characterLocomotion);
}

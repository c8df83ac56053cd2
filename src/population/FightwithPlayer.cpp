/*
 * Switches three colliders on and off through six argument-free methods, which all go through one
 * static helper with a log line and the wanted state. Separately, the trigger callbacks keep a
 * flag that follows entities tagged Player as they enter and leave. The two halves share no state,
 * so switching a collider does not depend on the flag.
 */
#include "population/FightwithPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/SphereCollider.h"

using namespace vb;

void FightwithPlayer::describe(TypeInfo<FightwithPlayer>& t) {
    // Fields and methods are registered under these strings, so changing a string changes the name
    // they go by, even if the C++ member stays the same.
    t.field("leftHandCollider", &FightwithPlayer::leftHandCollider)
        .field("rightHandCollider", &FightwithPlayer::rightHandCollider)
        .field("RightlegCollider", &FightwithPlayer::RightlegCollider)
        .field("Player", &FightwithPlayer::Player)
        .method("EnableLeftCollider", &FightwithPlayer::EnableLeftCollider)
        .method("EnableRightCollider", &FightwithPlayer::EnableRightCollider)
        .method("EnableLegCollider", &FightwithPlayer::EnableLegCollider)
        .method("disbleLeftCollider", &FightwithPlayer::disbleLeftCollider)
        .method("disableRightCollider", &FightwithPlayer::disableRightCollider)
        .method("disableLegCollider", &FightwithPlayer::disableLegCollider);
}

void FightwithPlayer::onFirstRun() {
    // A Player that is already set is kept; the tag search only fills an empty reference.
    if (!Player) Player = Ref<Entity>(engine().findWithTag("Player"));
}

void FightwithPlayer::onTriggerEnter(Collider& other) {
    if (other.entity().compareTag("Player")) isClosed = true;
}

void FightwithPlayer::onTriggerExit(Collider& other) {
    if (other.entity().compareTag("Player")) isClosed = false;
}

void FightwithPlayer::set(const Ref<SphereCollider>& collider, const char* line, bool on) {
    Log::line(line);
    // An unset collider is skipped, though its line has been logged by then.
    if (collider) collider->enabled(on);
}

void FightwithPlayer::EnableLeftCollider() {
    set(leftHandCollider, "Enable Left Hand Collider", true);
}
void FightwithPlayer::EnableRightCollider() {
    set(rightHandCollider, "Enable Right Hand Collider", true);
}
void FightwithPlayer::EnableLegCollider() {
    set(RightlegCollider, "Enable leg Hand Collider", true);
}
void FightwithPlayer::disbleLeftCollider() {
    set(leftHandCollider, "Disable Left Hand Collider", false);
}
void FightwithPlayer::disableRightCollider() {
    set(rightHandCollider, "Disable Right Hand Collider", false);
}
void FightwithPlayer::disableLegCollider() {
    set(RightlegCollider, "Disable Leg Collider", false);
}

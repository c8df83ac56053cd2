/*
 * Moves one ad through its states: request() starts a load, update() ends it once due, beginShow()
 * spends a ready ad and endShow() makes room for the next request.
 */
#include "platform/adnetworks/AdSlot.h"

#include <algorithm>

namespace vb {

const char* adShowResultName(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed:
            return "Failed";
        case AdShowResult::Skipped:
            return "Skipped";
        case AdShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enumeration.
    return "Failed";
}

bool adShowResultFromName(const std::string& name, AdShowResult& out) {
    for (AdShowResult r : {AdShowResult::Failed, AdShowResult::Skipped, AdShowResult::Finished})
        if (name == adShowResultName(r)) {
            out = r;
            return true;
        }
    return false;
}

void AdSlot::request(double now, const AdBehaviour& behaviour) {
    // Idle and Failed are the states that accept a load, so repeated requests never push back a
    // running one.
    if (state_ == State::Loading || state_ == State::Ready || state_ == State::Showing) return;
    state_ = State::Loading;
    due_ = now + std::max(0.0f, behaviour.loadSeconds);
    // Copied now; later changes to the behaviour apply from the next request.
    fails_ = behaviour.loadFails;
}

AdSlot::Change AdSlot::update(double now) {
    if (state_ != State::Loading || now + 1e-9 < due_) return Change::None;
    state_ = fails_ ? State::Failed : State::Ready;
    return fails_ ? Change::LoadFailed : Change::Loaded;
}

bool AdSlot::beginShow() {
    if (state_ != State::Ready) return false;
    state_ = State::Showing;
    return true;
}

void AdSlot::endShow() {
    if (state_ == State::Showing) state_ = State::Idle;
}

}  // namespace vb

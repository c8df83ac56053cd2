/*
 * Turns a lane graph's signal schedule into lamp colours. Each frame looks up the state for one
 * junction and group at the time since level load, and the lamp materials are repainted only when
 * it differs from the stored state. The first run just checks that the junction exists and logs
 * when it does not.
 */
#include "platform/traffic/TrafficLight.h"

#include "platform/core/TypeInfo.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void TrafficLight::describe(TypeInfo<TrafficLight>& t) {
    t.field("graph", &TrafficLight::graph)
        .field("junction", &TrafficLight::junction)
        .field("group", &TrafficLight::group)
        .field("red", &TrafficLight::red)
        .field("amber", &TrafficLight::amber)
        .field("green", &TrafficLight::green)
        .field("redLit", &TrafficLight::redLit)
        .field("amberLit", &TrafficLight::amberLit)
        .field("greenLit", &TrafficLight::greenLit)
        .field("unlit", &TrafficLight::unlit);
}

void TrafficLight::onFirstRun() {
    if (graph && !graph->junction(junction))
        log("TrafficLight on \"" + entity().name() + "\": junction " + std::to_string(junction) +
            " is not in " + graph.path());
}

void TrafficLight::onFrame() {
    SignalState now =
        graph ? graph->signalOf(junction, group, Time::timeSinceLevelLoad()) : SignalState::None;
    if (now != state_) show(now);
}

// One state sets the colour of each lamp present, so lighting one dims the others in the same
// call. None matches no lamp and leaves them all unlit; an empty lamp reference is skipped.
void TrafficLight::show(SignalState state) {
    state_ = state;
    auto light = [&](const Ref<MeshRenderer>& lamp, SignalState on, const Color& lit) {
        if (lamp) lamp->material.color = state == on ? lit : unlit;
    };
    light(red, SignalState::Red, redLit);
    light(amber, SignalState::Amber, amberLit);
    light(green, SignalState::Green, greenLit);
}

}  // namespace vb

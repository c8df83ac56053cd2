/*
 * Holds the budget the population spawner works from: a limit, a live count and a template list
 * for each kind, read and changed through the PopulationBudget overrides. onCreate publishes the
 * object twice, as the static manager through which the vehicle records lower the count, and as
 * the spawner's budget; onDestroy withdraws both. The same numbers feed a section of the run
 * report, and onFrame keeps a frame rate beside them.
 */
#include "vehicles/AIContoller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/ReportSections.h"
#include "platform/core/TypeInfo.h"

void AIContoller::describe(vb::TypeInfo<AIContoller>& t) {
    t.field("maxVehicles", &AIContoller::maxVehicles)
        .field("maxHumans", &AIContoller::maxHumans)
        .field("maxPoliceMan", &AIContoller::maxPoliceMan)
        .field("maxPoliceVehicle", &AIContoller::maxPoliceVehicle)
        .field("currentVehicles", &AIContoller::currentVehicles)
        .field("currentHumans", &AIContoller::currentHumans)
        .field("currentPoliceMan", &AIContoller::currentPoliceMan)
        .field("currentPoliceVehicle", &AIContoller::currentPoliceVehicle)
        .field("vehicles", &AIContoller::vehicles)
        .field("humans", &AIContoller::humans)
        .field("policeMen", &AIContoller::policeMen)
        .field("policeVehicles", &AIContoller::policeVehicles)
        .field("vehicleCamera", &AIContoller::vehicleCamera)
        .field("playerCamera", &AIContoller::playerCamera)
        .field("player", &AIContoller::player)
        .field("showStatus", &AIContoller::showStatus)
        .field("updateRate", &AIContoller::updateRate);
}

void AIContoller::onCreate() {
    // The player is whichever entity carries the on-foot camera. Without a camera the value
    // already in the field stays, and viewer() hands that out.
    if (vb::Component* camera = playerCamera.get()) player = &camera->entity();
    manager = this;
    vb::PopulationSpawner::setBudget(this);
    // The run report's population block.
    reportSection_ = engine().reportSections().add("population", [this](nlohmann::json& j) {
        // The lambda reads the members when the section is called, so the report shows the counts
        // of that moment and not those of creation.
        j["vehicles"] = {{"live", currentVehicles}, {"limit", maxVehicles}};
        j["humans"] = {{"live", currentHumans}, {"limit", maxHumans}};
        j["policeMen"] = {{"live", currentPoliceMan}, {"limit", maxPoliceMan}};
        j["policeVehicles"] = {{"live", currentPoliceVehicle}, {"limit", maxPoliceVehicle}};
    });
}

void AIContoller::onDestroy() {
    // The section's lambda holds this, so it has to be gone before the object is.
    engine().reportSections().remove(reportSection_);
    // A later manager may have taken over both places. If A was created before B, destroying A
    // must leave B registered.
    if (manager == this) manager = nullptr;
    if (vb::PopulationSpawner::budget() == this) vb::PopulationSpawner::setBudget(nullptr);
}

// The status read-out: frames counted over each 1 / updateRate seconds of real time.
void AIContoller::onFrame() {
    ++frameCount;
    dt += vb::Time::unscaledDeltaTime();
    // An updateRate of 10 gives a window of 0.1 s, so at 0.016 s a frame the first one closes on
    // the seventh frame. The floor of 0.01 keeps a zero or negative rate from breaking the
    // division and caps the window at 100 s.
    float window = 1.0f / std::max(0.01f, updateRate);
    if (dt >= window) {
        fps = float(frameCount) / dt;
        frameCount = 0;
        dt -= window;
    }
}

int AIContoller::limit(vb::PopulationKind kind) const {
    switch (kind) {
        case vb::PopulationKind::Vehicle:
            return maxVehicles;
        case vb::PopulationKind::Human:
            return maxHumans;
        case vb::PopulationKind::PoliceMan:
            return maxPoliceMan;
        case vb::PopulationKind::PoliceVehicle:
            return maxPoliceVehicle;
    }
    // Reached by a value outside the four kinds; with a limit of 0 such a kind gets no room.
    return 0;
}

int AIContoller::live(vb::PopulationKind kind) const {
    switch (kind) {
        case vb::PopulationKind::Vehicle:
            return currentVehicles;
        case vb::PopulationKind::Human:
            return currentHumans;
        case vb::PopulationKind::PoliceMan:
            return currentPoliceMan;
        case vb::PopulationKind::PoliceVehicle:
            return currentPoliceVehicle;
    }
    return 0;
}

void AIContoller::changeLive(vb::PopulationKind kind, int delta) {
    switch (kind) {
        case vb::PopulationKind::Vehicle:
            currentVehicles += delta;
            break;
        case vb::PopulationKind::Human:
            currentHumans += delta;
            break;
        case vb::PopulationKind::PoliceMan:
            currentPoliceMan += delta;
            break;
        case vb::PopulationKind::PoliceVehicle:
            currentPoliceVehicle += delta;
            break;
    }
}

const std::vector<vb::Asset<vb::Template>>& AIContoller::templates(vb::PopulationKind kind) const {
    switch (kind) {
        case vb::PopulationKind::Vehicle:
            return vehicles;
        case vb::PopulationKind::Human:
            return humans;
        case vb::PopulationKind::PoliceMan:
            return policeMen;
        case vb::PopulationKind::PoliceVehicle:
            return policeVehicles;
    }
    // A reference has to refer to some list, so an unknown kind gets the street vehicles.
    return vehicles;
}

vb::Entity* AIContoller::viewer() const {
    return player.get();
}

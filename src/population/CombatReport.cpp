/*
 * Counts enemy deaths as they are announced and adds that total, with a fresh count of those still
 * up, to the run report.
 */
#include "population/CombatReport.h"

#include <nlohmann/json.hpp>

#include "platform/character/AIEnemy.h"
#include "population/VenomAI.h"

using namespace vb;

CombatReport::CombatReport(Engine& engine) : System(engine) {
    // The death event is shared between engines, so deaths from another engine are filtered out.
    listener_ = AIEnemy::anyDied().add([this, &engine](Entity& e) {
        if (&e.engine() == &engine) ++killed_;
    });
    section_ = engine.reportSections().add("combat", [this](nlohmann::json& j) {
        j["enemiesKilled"] = killed_;
        j["enemiesStanding"] = enemiesStanding();
    });
}

CombatReport::~CombatReport() {
    // Both callbacks capture this, so they must be gone before the object is.
    AIEnemy::anyDied().remove(listener_);
    engine().reportSections().remove(section_);
}

int CombatReport::enemiesStanding() const {
    int standing = 0;
    for (AIEnemy* e : engine().findAll<AIEnemy>()) standing += !e->isDead();
    for (VenomAI* v : engine().findAll<VenomAI>()) standing += v->enabled();
    return standing;
}

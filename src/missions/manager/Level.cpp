/*
 * Gives the Level record its field table, its copying and its effect on the scene. A field added
 * to Level must be entered in both describe() and assign(), or it is not read from files or is
 * lost in copies.
 */
#include "missions/manager/Level.h"
#include "platform/core/TypeInfo.h"

namespace Velbrook {

// myLevel is left out, because each record sets that handle to its own address.
void Level::describe(vb::RecordInfo<Level>& r) {
    r.field("titleOfLevel", &Level::titleOfLevel)
        .field("objectiveOfLevel", &Level::objectiveOfLevel)
        .field("typeOfLevel", &Level::typeOfLevel)
        .field("activatePolice", &Level::activatePolice)
        .field("timeToComplete", &Level::timeToComplete)
        .field("rewardOfLevel", &Level::rewardOfLevel)
        .field("target", &Level::target)
        .field("MissionTemplate", &Level::MissionTemplate)
        .field("isEnableMission", &Level::isEnableMission)
        .field("Actives", &Level::Actives)
        .field("Deactives", &Level::Deactives);
}

// Copying myLevel too would leave the copy pointing at the source record.
void Level::assign(const Level& other) {
    titleOfLevel = other.titleOfLevel;
    objectiveOfLevel = other.objectiveOfLevel;
    typeOfLevel = other.typeOfLevel;
    activatePolice = other.activatePolice;
    timeToComplete = other.timeToComplete;
    rewardOfLevel = other.rewardOfLevel;
    target = other.target;
    MissionTemplate = other.MissionTemplate;
    isEnableMission = other.isEnableMission;
    Actives = other.Actives;
    Deactives = other.Deactives;
}

void Level::EnableMission() const {
    if (!isEnableMission) return;
    // Handles without an entity are skipped. An entity in both lists ends up off, because
    // Deactives runs second.
    for (const auto& e : Actives)
        if (vb::Entity* entity = e.get()) entity->setActive(true);
    for (const auto& e : Deactives)
        if (vb::Entity* entity = e.get()) entity->setActive(false);
}

}  // namespace Velbrook

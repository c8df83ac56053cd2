#pragma once
// One mission described as a plain record. The mission manager keeps its catalogue in parallel lists
// instead; this record serves scenes and tools that want a mission in one piece.
#include <string>
#include <vector>

#include "missions/manager/LevelType.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

namespace Velbrook {

struct Level {
    // A record cannot contain itself, so it holds a handle to itself; a copy's handle names the copy.
    Level* myLevel = this;
    std::string titleOfLevel = "Level Title...";
    std::string objectiveOfLevel = "Level Objective...";
    LevelType typeOfLevel = LevelType::Ultimate_Killing;
    bool activatePolice = false;
    float timeToComplete = 120.0f;  // seconds
    int rewardOfLevel = 10;
    int target = 0;
    vb::Asset<vb::Template> MissionTemplate;
    bool isEnableMission = false;
    std::vector<vb::Ref<vb::Entity>> Actives;
    std::vector<vb::Ref<vb::Entity>> Deactives;

    Level() = default;
    Level(const Level& other) { assign(other); }
    Level& operator=(const Level& other) {
        if (this != &other) assign(other);
        return *this;
    }

    static void describe(vb::RecordInfo<Level>& r);

    const vb::Asset<vb::Template>& getMissionTemplate() const { return MissionTemplate; }
    int getTotalTarget() const { return target; }
    const std::string& getObjective() const { return objectiveOfLevel; }
    void setObjective(std::string obj) { objectiveOfLevel = std::move(obj); }
    const std::string& getTitle() const { return titleOfLevel; }
    int getReward() const { return rewardOfLevel; }
    float getTime() const { return timeToComplete; }

    // Switches the mission's entities on, then the ones it hides off; nothing unless enabled.
    void EnableMission() const;

private:
    void assign(const Level& other);  // every field but the self handle
};

}  // namespace Velbrook

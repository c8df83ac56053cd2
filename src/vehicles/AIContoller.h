#pragma once
// The open world's population manager: limits and live counts of street vehicles, pedestrians,
// policemen and police vehicles, the templates the spawner makes them from, and the two cameras that
// boarding switches between. The kit's spawner raises the counts; the game lowers them when it
// removes a used vehicle or a pedestrian dies.
#include <vector>

#include "platform/scene/Template.h"
#include "platform/traffic/PopulationSpawner.h"
#include "platform/traffic/VehicleChaseCamera.h"

class AIContoller : public vb::Component, public vb::PopulationBudget {
public:
    static void describe(vb::TypeInfo<AIContoller>& t);

    static inline AIContoller* manager = nullptr;

    int maxVehicles = 8;
    int maxHumans = 8;
    int maxPoliceMan = 3;
    int maxPoliceVehicle = 2;
    int currentVehicles = 0;
    int currentHumans = 0;
    int currentPoliceMan = 0;
    int currentPoliceVehicle = 0;

    std::vector<vb::Asset<vb::Template>> vehicles;
    std::vector<vb::Asset<vb::Template>> humans;
    std::vector<vb::Asset<vb::Template>> policeMen;
    std::vector<vb::Asset<vb::Template>> policeVehicles;

    vb::Ref<vb::VehicleChaseCamera> vehicleCamera;
    vb::Ref<vb::Component> playerCamera;  // the on-foot camera, whatever its type
    vb::Ref<vb::Entity> player;

    bool showStatus = true;
    float updateRate = 10.0f;
    int frameCount = 0;
    float dt = 0.0f;
    float fps = 0.0f;

    // PopulationBudget
    int limit(vb::PopulationKind kind) const override;
    int live(vb::PopulationKind kind) const override;
    void changeLive(vb::PopulationKind kind, int delta) override;
    const std::vector<vb::Asset<vb::Template>>& templates(vb::PopulationKind kind) const override;
    vb::Entity* viewer() const override;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    int reportSection_ = -1;
};

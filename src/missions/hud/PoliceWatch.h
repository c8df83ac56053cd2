#pragma once
// What the police make of the player. The threat rises when the player hits a policeman or a police
// car (once a second at most per target, and once more when it dies), fires in the open, or takes an
// occupied car; a pedestrian's death alone raises nothing. The level goes to the HUD's gauge; at the
// maximum the fine panel opens and every police car of the street traffic chases the player. Paying
// the fine hides the gauge, which ends the chase and clears the threat.
#include <string>
#include <vector>

#include "missions/hud/HealthWatch.h"
#include "missions/hud/UIGamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/traffic/TrafficDriver.h"

class PoliceWatch : public vb::Component {
public:
    static void describe(vb::TypeInfo<PoliceWatch>& t);

    vb::Ref<UIGamePlayManager> Hud;
    std::vector<std::string> PoliceTags{"Police"};  // policemen; police cars are known by their driver
    float ShotCooldown = 5.0f;                      // seconds of shooting that count as one offence

    int threat() const { return threat_; }

    void RaiseThreat(int amount);
    void ShotFired();         // the player fired a weapon in the street
    void OccupiedCarTaken();  // the player threw a driver out of a car
    void OpenFinePanel();

    void onCreate() override;
    void onFirstRun() override;
    void onFrame() override;
    void onDestroy() override;

private:
    bool isPolice(const vb::Entity& e) const;
    void onHit(vb::Health& health, const vb::Damage& damage);
    void onDeath(vb::Entity& dead, vb::Entity* killer);
    void steerPoliceCars();
    void watchCarThefts();
    int maxThreat() const;
    void show();

    HealthWatch healths_;
    int threat_ = 0;
    float sinceScan_ = 0.0f, sinceChase_ = 0.0f, lastShot_ = -1e9f;
    struct RecentHit {
        vb::Ref<vb::Health> target;
        float at;
    };
    std::vector<RecentHit> recentHits_;
    struct Seen {
        vb::Ref<vb::TrafficDriver> driver;
        vb::VehicleStatus status;
    };
    std::vector<Seen> seen_;  // every car's driver at the last look
    int reportId_ = 0;
};

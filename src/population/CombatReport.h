#pragma once
// The fighting in the run report: how many enemies died in this run and how many are still up.
#include "platform/core/System.h"

class CombatReport : public vb::System {
public:
    explicit CombatReport(vb::Engine& engine);
    ~CombatReport() override;

    int enemiesKilled() const { return killed_; }
    int enemiesStanding() const;

private:
    int killed_ = 0;
    int listener_ = 0;
    int section_ = 0;
};

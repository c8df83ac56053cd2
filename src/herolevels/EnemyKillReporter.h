#pragma once
// Reports an arena enemy of the character package to the level controller when it dies: once, the first
// frame its health is gone, and then clears the body away 5 seconds later.
#include "platform/core/Engine.h"

class EnemyKillReporter : public vb::Component {
public:
    static void describe(vb::TypeInfo<EnemyKillReporter>& t);

    static constexpr float kRemoveAfter = 5.0f;

    bool markedDead() const { return dead_; }

    void onFrame() override;

private:
    bool dead_ = false;
};

#pragma once
// The player's vital state over its Health: the plain damage operation that hazards and fighters
// use, the dead flag enemies look at, the rolling flag breakables look at, and the death the scene
// can hear of ("PlayerDead" in the log, then the scene-wired OnDeath calls, then `died`).
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/SceneEvent.h"

namespace vb {

class Health;

class PlayerController : public Component {
public:
    static void describe(TypeInfo<PlayerController>& t);

    bool isPlayerDead = false;
    bool isRolling = false;  // set by whatever rolls the character
    SceneEvent OnDeath;
    Event<Entity&> died;

    float currentHealth() const;
    void currentHealth(float value);  // lowered directly, as a fall into deep water does
    // Takes the amount off the health; below nothing, the death check runs at once.
    void TakeDamage(float amount);

    void onFirstRun() override;
    void onFrame() override;

private:
    void checkDeath();
    Health* health() const;
};

}  // namespace vb

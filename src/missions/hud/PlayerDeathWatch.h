#pragma once
// The player's death opens the death screen with the hospital fee. Once the fee is paid the screen
// closes and the player gets up again where he fell. The fee asked is never more than the player
// holds, so a player without the money is not left on the death screen for good.
#include <string>

#include "missions/hud/UIGamePlayManager.h"
#include "platform/character/Health.h"
#include "platform/core/Engine.h"

class PlayerDeathWatch : public vb::Component {
public:
    static void describe(vb::TypeInfo<PlayerDeathWatch>& t);

    vb::Ref<UIGamePlayManager> Hud;
    int Fee = 100;
    std::string RecoverMessage = "You were taken to hospital. Pay the fee to get back on the street.";

    void onFrame() override;
    void onDestroy() override;

private:
    void PlayerDied();
    void watch(vb::Health& health);

    vb::Ref<vb::Health> watched_;
    int token_ = 0;
    bool screenOpen_ = false;
};

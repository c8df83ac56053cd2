#pragma once
// The player store: characters bought with the mission cash ("TotalCash"), each with a persistent
// status, "Unpurchased", "Purchased" or "Selected", kept under its name followed by "_Status". The
// selected character is also published as the selected player the stat screens show.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "state/PrefKeys.h"

class Shopping : public vb::Component {
public:
    static inline const std::string kUnpurchased = "Unpurchased";
    static inline const std::string kPurchased = "Purchased";
    static inline const std::string kSelected = "Selected";

    struct PlayerItem {
        std::string Name = "Player Name";
        std::string Description = "Please add description";
        int CashValue = 550;
        vb::Ref<vb::Text> NameTxt;
        vb::Ref<vb::Text> DescriptionTxt;
        vb::Ref<vb::Text> CashValueTxt;
        vb::Ref<vb::Button> CashBtn;
        vb::Ref<vb::Image> ProfileIcon;
        vb::Asset<vb::Sprite> ProfileSprite;
        vb::Ref<vb::Toggle> Selected;  // in the store's toggle group
        bool isPurchased = false;

        std::string StatusKey() const { return PrefKeys::characterStatus(Name); }
        void UpdateUI();
        static void describe(vb::RecordInfo<PlayerItem>& r);
    };

    static void describe(vb::TypeInfo<Shopping>& t);

    bool isShop = false;
    vb::Ref<vb::ToggleGroup> PlayerToggleGroup;
    std::vector<PlayerItem> Players;
    bool isReady = true;
    std::string TextInfo;

    void UpdatePlayerStore();
    void BuyFromCash(int Value, const std::string& itemName);
    void SelectPlayer(const std::string& pname);
    void SelectPlayer(bool value);
    void SwitchToggleShop() { isShop = !isShop; }
    void SwitchToggle() { isReady = !isReady; }

    void onFirstRun() override { UpdatePlayerStore(); }

private:
    void selectPlayerByName(std::string pname) { SelectPlayer(pname); }  // scene-wired form
    void showStatus(PlayerItem& player, const std::string& status);
    void listenToSwitch(PlayerItem& player);
    bool owned(const PlayerItem& player) const;
    void settleOwnership();
};

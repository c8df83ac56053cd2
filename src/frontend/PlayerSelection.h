#pragma once
// The three-character carousel: next and previous cycle a preview (each character's own humanoid look,
// optionally a body texture on a shared preview model, plus each character's own accessories); a
// locked character shows its price and a buy button, and
// buying unlocks it for good under "UnlockPlayer" followed by its index. Prices are paid from
// "TotalCash".
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

class PlayerSelection : public vb::Component {
public:
    static constexpr int kCharacterCount = 3;
    static inline const std::string kCashKey = PrefKeys::TotalCash;

    // The character shown, 0 to 2; one value for the whole program, read by the mission game to dress
    // the player.
    static inline int currentIndex = 0;

    static void describe(vb::TypeInfo<PlayerSelection>& t);
    static std::string UnlockKey(int index) { return PrefKeys::unlockPlayer(index); }
    // The store's name of a character (playersIds), which ties the two ownership records together.
    std::string CharacterName(int index) const;

    vb::Ref<vb::Entity> buyBtn;
    vb::Ref<vb::Entity> selectBtn;
    std::vector<vb::Asset<vb::Texture>> playerTexture;
    vb::Ref<vb::MeshRenderer> playerMaterial;  // the preview model, whose material gets the texture
    // One look per character, in character order; only the one on show is active.
    std::vector<vb::Ref<vb::Entity>> previewLooks;
    std::vector<vb::Ref<vb::Entity>> PlayerAccessories;
    std::vector<int> Prices;
    vb::Ref<vb::Entity> PriceImage;
    vb::Ref<vb::Text> PriceText;
    vb::Ref<vb::Entity> BuyConfirmation;
    vb::Ref<vb::Entity> InsuffecientcoinsPanel;
    std::vector<std::string> playersIds;

    void Next();
    void Previous();
    void Buy();
    void BuyYes();
    void BuyNo();
    void Play() {}
    void CloseInsufficientPanel();

    void onFirstRun() override;
    void onFrame() override;

private:
    void Refresh();
    void HideAccessoriesUpToCurrent();
    void ShowCurrentLook();
    int Price() const;
    void ShowUnlocked(bool unlocked);
};

/*
 * Opens level buttons once, when the map is created, and afterwards only answers touches. Progress
 * is read as an index from 0, while a touch brings a level number from 1, so the two must not be
 * mixed. A touch changes the label, the objective and the image but stores nothing.
 */
#include "herolevels/LevelSelectionHandlerSuperHero.h"

#include "platform/core/TypeInfo.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

void LevelSelectionHandlerSuperHero::describe(vb::TypeInfo<LevelSelectionHandlerSuperHero>& t) {
    t.field("ObjImage", &LevelSelectionHandlerSuperHero::ObjImage)
        .field("LevelText", &LevelSelectionHandlerSuperHero::LevelText)
        .field("ObjText", &LevelSelectionHandlerSuperHero::ObjText)
        .field("ObjTextStatements", &LevelSelectionHandlerSuperHero::ObjTextStatements)
        .field("LevelButtons", &LevelSelectionHandlerSuperHero::LevelButtons)
        .method("OnLevelButtonClicked", &LevelSelectionHandlerSuperHero::OnLevelButtonClicked)
        .method("UpdateObjective", &LevelSelectionHandlerSuperHero::UpdateObjective);
}

void LevelSelectionHandlerSuperHero::onCreate() {
    // The <= opens one button more than the stored value: 0 opens the first, 2 opens three. The
    // list's size ends the loop when the value is larger, so 7 with four buttons opens four.
    for (int i = 0; i <= GameConfiguration::GetIntegerGameKeyValue(PrefKeys::LevelsCleared) &&
                    i < int(LevelButtons.size());
         ++i) {
        vb::Button* button = LevelButtons[size_t(i)].get();
        // An empty entry is passed over but still uses up its level's place.
        if (!button) continue;
        button->interactable(true);
        if (!button->entity().children().empty()) button->entity().children().front()->setActive(true);
    }
}

void LevelSelectionHandlerSuperHero::OnLevelButtonClicked(int index) {
    UpdateObjective(index);
}

void LevelSelectionHandlerSuperHero::UpdateObjective(int index) {
    if (vb::Entity* image = ObjImage.get()) {  // shown afresh, so its entrance plays again
        image->setActive(false);
        image->setActive(true);
    }
    if (vb::Text* label = LevelText.get()) label->text = "LEVEL " + std::to_string(index);
    vb::Text* objective = ObjText.get();
    // Entry index - 1 holds the text, so level 3 reads entry 2. A number outside the list leaves
    // the former objective standing, although the label has already changed.
    if (objective && index >= 1 && index <= int(ObjTextStatements.size()))
        objective->text = ObjTextStatements[size_t(index - 1)];
}

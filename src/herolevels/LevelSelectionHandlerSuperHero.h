#pragma once
// The level map of the super hero mode: opens the buttons of the levels played so far and shows the
// objective of the level picked.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class LevelSelectionHandlerSuperHero : public vb::Component {
public:
    static void describe(vb::TypeInfo<LevelSelectionHandlerSuperHero>& t);

    vb::Ref<vb::Entity> ObjImage;
    vb::Ref<vb::Text> LevelText;
    vb::Ref<vb::Text> ObjText;
    std::vector<std::string> ObjTextStatements;     // entry 0 is level 1
    std::vector<vb::Ref<vb::Button>> LevelButtons;  // each button's first child marks an open level

    void OnLevelButtonClicked(int index);
    void UpdateObjective(int index);

    void onCreate() override;
};

// The hero mode's level map: the levels played so far open, and a touched level's objective.
#include "herolevels/LevelSelectionHandlerSuperHero.h"

#include <gtest/gtest.h>

#include "herolevels/HideEffectCustom.h"
#include "herolevels/testkit/HeroTestKit.h"

namespace {

// A level map with four closed buttons and four objectives. The host is activated last because the
// handler opens its buttons in onCreate and needs LevelButtons filled by then.
struct Map {
    herotest::HeroWorld h;
    vb::Entity& host = h.world.create("LevelMap");
    LevelSelectionHandlerSuperHero* map = nullptr;
    vb::Entity* image = nullptr;

    explicit Map(int levelsCleared) {
        // A negative argument stores nothing, which tests a player without any saved progress.
        if (levelsCleared >= 0) h.prefs().setInt("LevelsClearedCustom", levelsCleared);
        host.setActive(false);
        map = &host.addComponent<LevelSelectionHandlerSuperHero>();
        for (int i = 0; i < 4; ++i) {
            vb::Entity& b = h.world.create("Level" + std::to_string(i + 1), &host);
            auto& button = b.addComponent<vb::Button>();
            // Starts closed, with its mark hidden, so an open button can only be the handler's
            // doing.
            button.interactable(false);
            h.world.create("Open", &b).setActive(false);
            map->LevelButtons.emplace_back(&button);
        }
        map->ObjTextStatements = {"one", "two", "three", "four"};
        map->LevelText = &h.world.create("LevelText", &host).addComponent<vb::Text>();
        map->ObjText = &h.world.create("ObjText", &host).addComponent<vb::Text>();
        image = &h.world.create("ObjImage", &host);
        map->ObjImage = image;
        host.setActive(true);
    }
    // Open means both signs together: the button can be pressed and its first child is shown.
    bool open(size_t i) {
        vb::Button& b = *map->LevelButtons[i];
        return b.interactable() && b.entity().children().front()->activeSelf();
    }
};

// Without a stored value the first level is open, as with 0; 2 opens three levels, and 7 is held
// to the four that exist.
TEST(LevelSelectionHandlerSuperHeroTest, OpensTheLevelsUpToTheClearedIndex) {
    struct Case {
        int cleared;
        size_t open;
    };
    for (Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 3}, Case{7, 4}}) {
        Map m(c.cleared);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(m.open(i), i < c.open) << "cleared " << c.cleared << " level " << i + 1;
    }
}

TEST(LevelSelectionHandlerSuperHeroTest, ATouchedLevelShowsItsObjectiveAndReplaysTheImage) {
    Map m(0);
    // The hiding effect serves as a stopwatch: the image vanishes 1 s after its latest showing.
    m.image->addComponent<HideEffectCustom>().time = 1.0f;  // an appearance that runs from each showing
    m.image->setActive(false);
    m.image->setActive(true);
    m.h.world.run(0.7f);
    m.map->OnLevelButtonClicked(3);
    EXPECT_EQ(m.map->LevelText->text, "LEVEL 3");
    EXPECT_EQ(m.map->ObjText->text, "three");
    // 1.4 s after the first showing but only 0.7 s after the touch, so the image is still visible
    // only if the touch switched it off and on again.
    m.h.world.run(0.7f);
    EXPECT_TRUE(m.image->activeSelf()) << "its appearance started again at the touch";
    m.map->OnLevelButtonClicked(9);  // beyond the list: the label changes, the objective stays
    EXPECT_EQ(m.map->LevelText->text, "LEVEL 9");
    EXPECT_EQ(m.map->ObjText->text, "three");
}

}  // namespace

// The panel switcher as the open world wires it: the on-foot touch controls are its groups, so the
// panels that do not fit the situation go away.
#include <gtest/gtest.h>

#include "app/Registrations.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "vehicles/GameUI.h"

using namespace vb;

TEST(GameUIScene, OnFootEmptyHandedTheOpenWorldShowsTheHandControlsAndHidesTheGunOnes) {
    TestWorld world{allRegistrations()};
    ASSERT_TRUE(world.loadScene("Gameplay"));
    world.step(5);
    GameUI* ui = world.engine().findFirst<GameUI>();
    ASSERT_NE(ui, nullptr);
    CanvasGroup* player = ui->panels.playerControl.get();
    CanvasGroup* hands = ui->panels.normalController.get();
    CanvasGroup* guns = ui->panels.shooterController.get();
    ASSERT_TRUE(player && hands && guns);
    EXPECT_EQ(player->entity().name(), "OnFoot");
    EXPECT_NE(guns->entity().findDescendant("AimButton"), nullptr);
    EXPECT_FLOAT_EQ(player->alpha, 1.0f);
    EXPECT_FLOAT_EQ(hands->alpha, 1.0f);
    EXPECT_FLOAT_EQ(guns->alpha, 0.0f);
    EXPECT_FALSE(guns->blocksRaycasts);
}

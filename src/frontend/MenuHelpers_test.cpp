// The alert box, the controller that opens it and drops loading panels, and the self-hiding notice.
#include <gtest/gtest.h>

#include "frontend/AlertBox.h"
#include "frontend/EnableDisablePanel.h"
#include "frontend/UIController.h"
#include "frontend/UILoading.h"
#include "frontend/testkit/ScreenTestKit.h"

using testkit::ScreenTestWorld;

namespace {

// Fixture that joins an alert box, its widgets and a controller in one world. The controller is
// given the box's entity and the canvas, but no loading template; a test that needs one sets it
// itself.
struct Alert {
    ScreenTestWorld w;
    AlertBox& alert = w.pending<AlertBox>("Alert");
    UIController& controller = w.panel("Controller").addComponent<UIController>();

    Alert() {
        alert.titleTxt = &w.text("Title", &alert.entity());
        alert.descTxt = &w.text("Description", &alert.entity());
        alert.btnTxt = &w.text("ButtonLabel", &alert.entity());
        alert.actionBtn = &w.button("Action", &alert.entity());
        controller.AlertBoxPanel = &alert.entity();
        controller.MainCanvas = &w.canvas;
    }
};

// The last argument of setAlert is the action and the third is only the button's label. The
// comparison is case-sensitive: after the action "OK" a click leaves the box open, after "ok" it
// closes it.
TEST(AlertBoxTest, SetupFillsAndOpensOnlyALowerCaseOkCloses) {
    Alert a;
    a.controller.setAlert("Heads up", "The road is closed", "OK", "OK");
    EXPECT_TRUE(a.alert.entity().activeSelf());
    EXPECT_EQ(a.alert.titleTxt->text, "Heads up");
    EXPECT_EQ(a.alert.descTxt->text, "The road is closed");
    EXPECT_EQ(a.alert.btnTxt->text, "OK");
    a.alert.actionBtn->click();
    EXPECT_TRUE(a.alert.entity().activeSelf()) << "\"OK\" is not \"ok\"";

    a.controller.setAlert("Heads up", "Again", "Close", "ok");
    a.alert.actionBtn->click();
    EXPECT_FALSE(a.alert.entity().activeSelf());
}

// Counts listeners across activations: none after closing, and one after reopening, closing and
// reopening again, so bindings must not pile up.
TEST(AlertBoxTest, TheButtonIsBoundOncePerActivationAndFreedWhenClosed) {
    Alert a;
    a.controller.setAlert("A", "B", "C", "ok");
    a.alert.entity().setActive(false);
    EXPECT_EQ(a.alert.actionBtn->onClick.listeners.size(), 0u);
    a.alert.entity().setActive(true);
    a.alert.entity().setActive(false);
    a.alert.entity().setActive(true);
    EXPECT_EQ(a.alert.actionBtn->onClick.listeners.size(), 1u);
}

TEST(UIControllerTest, OpenSceneDropsTheLoadingPanelOntoTheMainCanvas) {
    Alert a;
    a.controller._LoadingPanel =
        a.w.world.engine().assets().load<vb::Template>("templates/frontend_loading.json");
    // Only the panel's arrival is checked here, so the scene name does not matter.
    a.controller.OpenScene("ignored");
    UILoading* panel = a.w.world.engine().findFirst<UILoading>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->entity().parent(), &a.w.canvas);

    // A controller with no references set must report each gap in the log and carry on. The
    // expected messages include the entity's name, so "Bare" has to match.
    UIController& bare = a.w.panel("Bare").addComponent<UIController>();
    bare.OpenScene("x");
    bare.setAlert("a", "b", "c", "ok");
    EXPECT_TRUE(a.w.world.logged("UIController on \"Bare\": no _LoadingPanel template to open"));
    EXPECT_TRUE(a.w.world.logged("UIController on \"Bare\": AlertBoxPanel has no AlertBox"));
}

// Alpha falls from 1.0 to 0.1 over 1.5 seconds, so halfway, at 0.75 seconds, it is 0.55. The
// tolerances leave room for frame steps.
TEST(EnableDisablePanelTest, FadesDownAndHidesOneAndAHalfSecondsAfterEachShow) {
    ScreenTestWorld w;
    auto& image = w.image("Notice");
    auto& notice = image.entity().addComponent<EnableDisablePanel>();
    w.world.run(0.75f);
    EXPECT_NEAR(image.canvasAlpha(), 0.55f, 0.03f);
    w.world.run(0.8f);
    EXPECT_FALSE(notice.entity().activeSelf());
    EXPECT_NEAR(image.canvasAlpha(), 0.1f, 0.02f);

    // Showing it again must restart the full wait: still visible after 1.4 seconds, hidden by 1.6.
    notice.entity().setActive(true);
    w.world.run(1.4f);
    EXPECT_TRUE(notice.entity().activeSelf());
    w.world.run(0.2f);
    EXPECT_FALSE(notice.entity().activeSelf());
}

}  // namespace

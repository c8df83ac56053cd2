/*
 * Chooses the visible touch panels every frame and copies a ground vehicle's readings to the
 * dashboard widgets. The chase camera serves as the state: while it is enabled the player counts
 * as riding, and its vehicleType picks the helicopter or the vehicle panel; otherwise the on-foot
 * groups are chosen by gunInHand. Changes go through show and setActive, which act only on a
 * difference, so repeating them each frame does no extra work. The map and controller methods
 * switch the same groups on request.
 */
#include "vehicles/GameUI.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/AIContoller.h"
#include "vehicles/CarComponents.h"

using namespace vb;

void GameUI::Panels::describe(RecordInfo<Panels>& r) {
    r.field("tachometer", &Panels::tachometer)
        .field("miniMap", &Panels::miniMap)
        .field("bigMap", &Panels::bigMap)
        .field("vehicleControl", &Panels::vehicleControl)
        .field("playerControl", &Panels::playerControl)
        .field("shooterController", &Panels::shooterController)
        .field("normalController", &Panels::normalController)
        .field("heliController", &Panels::heliController);
}

void GameUI::VehicleUI::describe(RecordInfo<VehicleUI>& r) {
    r.field("tachometerNeedle", &VehicleUI::tachometerNeedle)
        .field("barShiftGUI", &VehicleUI::barShiftGUI)
        .field("speedText", &VehicleUI::speedText)
        .field("gearText", &VehicleUI::gearText);
}

void GameUI::describe(TypeInfo<GameUI>& t) {
    t.field("panels", &GameUI::panels)
        .field("vehicleUI", &GameUI::vehicleUI)
        .field("ControllerUI", &GameUI::ControllerUI)
        .field("fireButton", &GameUI::fireButton)
        .method("ShowVehicleUI", &GameUI::ShowVehicleUI)
        .method("ShowBigMap", &GameUI::ShowBigMap)
        .method("ChangeUIControlls", &GameUI::ChangeUIControlls)
        .method("ActivateUI", &GameUI::ActivateUI);
}

// Alpha stands for the whole state of a group: the two input flags are written only when it
// changes. Code that sets alpha to 0 or 1 directly must therefore set those flags as well.
void GameUI::show(CanvasGroup* group, bool shown) {
    float target = shown ? 1.0f : 0.0f;
    if (!group || group->alpha == target) return;
    group->alpha = target;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

namespace {
VehicleChaseCamera* chaseCamera() {
    // Null both when there is no manager and when it has no camera; onFrame then treats the player
    // as on foot.
    return AIContoller::manager ? AIContoller::manager->vehicleCamera.get() : nullptr;
}
void setActive(Entity* e, bool active) {
    if (e && e->activeSelf() != active) e->setActive(active);
}
}  // namespace

void GameUI::onFrame() {
    Panels& p = panels;
    VehicleChaseCamera* chase = chaseCamera();
    if (chase && chase->enabled()) {
        bool heli = chase->vehicleType == VehicleType::Heli;
        if (!heli) ShowVehicleUI();
        show(p.heliController.get(), heli);
        show(p.vehicleControl.get(), !heli);
        show(p.playerControl.get(), false);
        // The normal and shooter groups are not touched while riding; the first frame on foot
        // settles them again.
        return;
    }
    setActive(p.tachometer.get(), false);
    show(p.heliController.get(), false);
    // Calling an empty std::function throws, so it is tested first, and with nothing registered
    // the player counts as empty-handed.
    bool gun = gunInHand && gunInHand();
    show(p.vehicleControl.get(), false);
    show(p.playerControl.get(), true);
    show(p.normalController.get(), !gun);
    show(p.shooterController.get(), gun);
}

void GameUI::ShowVehicleUI() {
    VehicleChaseCamera* chase = chaseCamera();
    Entity* target = chase ? chase->target.get() : nullptr;
    // Looked up afresh on each call, so a changed or vanished target is noticed at once. Without a
    // driver the dashboard keeps its last readings.
    driver = target ? target->getComponent<TrafficDriver>() : nullptr;
    TrafficDriver* d = driver.get();
    if (!d) return;
    setActive(panels.tachometer.get(), true);
    auto* record = target->getComponent<CarComponents>();
    setActive(fireButton.get(), record && record->haveWeapon());
    gearst = d->currentGear;
    if (Text* speed = vehicleUI.speedText.get()) speed->text = std::to_string(int(std::trunc(d->speed)));
    if (Text* gear = vehicleUI.gearText.get()) {
        const Color green{0, 1, 0, 1}, red = Color::red(), white = Color::white();
        // With an automatic gearbox the speed comes first: at 1 or below the label is N whatever
        // the gear. Gear 2 at 0.9 reads N, while gear 0 at 1.5 reads R.
        if (d->automaticGear) {
            if (gearst > 0 && d->speed > 1.0f) {
                gear->color = green;
                gear->text = std::to_string(gearst);
            } else if (d->speed > 1.0f) {
                gear->color = red;
                gear->text = "R";
            } else {
                gear->color = white;
                gear->text = "N";
            }
        } else if (d->neutralGear) {
            // A manual gearbox ignores the speed, and the neutral flag outranks the gear number.
            gear->color = white;
            gear->text = "N";
        } else if (d->currentGear != 0) {
            gear->color = green;
            gear->text = std::to_string(gearst);
        } else {
            gear->color = red;
            gear->text = "R";
        }
    }
    // One degree per 20 revolutions, starting from -175: 1500 gives 75 - 175 = -100, and 5500
    // would give 100 but stops at 90.
    thisAngle = std::clamp(d->motorRevolutions / 20.0f - 175.0f, -180.0f, 90.0f);
    if (Image* needle = vehicleUI.tachometerNeedle.get())
        needle->transform().localRotation(math::euler(0.0f, 0.0f, -thisAngle));
    // A powerShift of 100 draws the bar at full width, 50 at half.
    if (Image* bar = vehicleUI.barShiftGUI.get())
        bar->transform().localScale(Vec3(d->powerShift / 100.0f, 1, 1));
}

void GameUI::ShowBigMap(bool active) {
    setActive(panels.bigMap.get(), active);
    setActive(panels.miniMap.get(), !active);
    setActive(panels.tachometer.get(), !active);
    // Closing the map shows both hand groups; on foot, the next onFrame hides the one that does
    // not fit.
    for (auto* group : {panels.playerControl.get(), panels.vehicleControl.get(),
                        panels.shooterController.get(), panels.normalController.get()})
        show(group, !active);
}

void GameUI::ChangeUIControlls(const std::string& typeOfController) {
    VehicleChaseCamera* chase = chaseCamera();
    if (chase && chase->enabled()) ActivateUI(typeOfController);
}

// Only hides: the named group keeps the alpha it has, and a name that matches no group hides the
// whole list.
void GameUI::ActivateUI(const std::string& nameOfController) {
    for (auto& ref : ControllerUI)
        if (CanvasGroup* group = ref.get(); group && group->entity().name() != nameOfController)
            show(group, false);
}

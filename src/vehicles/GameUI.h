#pragma once
// The in-play panel switcher and vehicle HUD: every frame it shows the control panel that fits the
// situation (helicopter, other vehicle, on foot with or without a gun in hand) and, in a car, tank or
// motorbike, fills the speedometer, the gear, the rev needle and the power-shift bar from the
// vehicle's TrafficDriver.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace vb {
class CanvasGroup;
class Image;
class Text;
class TrafficDriver;
template <class T>
class RecordInfo;
}  // namespace vb

class GameUI : public vb::Component {
public:
    struct Panels {
        static void describe(vb::RecordInfo<Panels>& r);
        vb::Ref<vb::Entity> tachometer, miniMap, bigMap;
        vb::Ref<vb::CanvasGroup> vehicleControl, playerControl, shooterController, normalController,
            heliController;
    };
    struct VehicleUI {
        static void describe(vb::RecordInfo<VehicleUI>& r);
        vb::Ref<vb::Image> tachometerNeedle, barShiftGUI;
        vb::Ref<vb::Text> speedText, gearText;
    };

    static void describe(vb::TypeInfo<GameUI>& t);

    // Whether a gun is in the character's right hand; the shooter controls register the answer.
    static inline std::function<bool()> gunInHand;

    Panels panels;
    VehicleUI vehicleUI;
    std::vector<vb::Ref<vb::CanvasGroup>> ControllerUI;
    vb::Ref<vb::Entity> fireButton;  // shown only in a vehicle with a weapon

    vb::Ref<vb::TrafficDriver> driver;
    int gearst = 0;
    float thisAngle = -150.0f;

    void ShowVehicleUI();
    void ShowBigMap(bool active);
    void ChangeUIControlls(const std::string& typeOfController);
    void ActivateUI(const std::string& nameOfController);

    // Shows or hides a panel group, touching it only when its alpha is not already there.
    static void show(vb::CanvasGroup* group, bool shown);

    void onFrame() override;
};

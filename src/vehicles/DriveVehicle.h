#pragma once
// Boarding on the player character: standing in a vehicle's "HandleTrigger" volume and asking to get
// in walks the character to the handle point, plays the boarding animation while the door swings,
// throws the AI driver out, seats the character, swaps the on-foot camera for the chase camera and
// hands the vehicle to the player; asking to get out reverses it and leaves the vehicle standing with
// its engine running. Every phase waits for the character's animation to play through, not a clock.

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/traffic/VehicleStatus.h"
#include "vehicles/CameraViewSetting.h"
#include "vehicles/CharacterComponents.h"

namespace vb {
class AnimationController;
class AudioSource;
class DrivingModel;
class TrafficDriver;
class VehicleChaseCamera;
}  // namespace vb
namespace Tarnwick {
class HelicopterController;
}
class BikeComponents;
class CarComponents;

enum class PlayerCarStatus {
    Idle = 0,
    OpenDoor = 1,
    inCar = 2,
    RollDoor = 3,
    Sit = 4,
    OutCar = 5,
    CloseDoor = 6
};
enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

class DriveVehicle : public vb::Component {
public:
    static void describe(vb::TypeInfo<DriveVehicle>& t);

    CharacterComponents characterComponents;
    vb::Ref<vb::AudioSource> musicSource;
    vb::Asset<vb::AudioClip> drivingMusic;
    vb::Asset<vb::AudioClip> WalkingMusic;

    PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
    PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
    bool gettingOnCar = false, gettingOnBike = false, gettingOnTank = false, gettingOnHeli = false;
    vb::Ref<vb::AnimationController> animator;
    vb::Ref<CarComponents> carComponents;
    vb::Ref<BikeComponents> bikeComponents;
    vb::Ref<vb::TrafficDriver> trafficDriver;
    vb::Ref<Tarnwick::HelicopterController> HeliController;
    vb::Ref<vb::DrivingModel> drivingModel;
    vb::Ref<vb::Entity> handleTrigger, door, sitPoint;

    void ComponentsStatus(bool active);
    void GetinCar();
    void GetinTank();
    void GetinHeli();
    void GetinBike();

    bool boarding() const { return gettingOnCar || gettingOnBike || gettingOnTank || gettingOnHeli; }
    bool boardingRequested() const;
    bool exitRequested() const;

    // What differs between the car, tank and helicopter sequences.
    struct Kind {
        const char* floatParameter;
        const char* boolParameter;
        const char* state;
        float openAngle, openRate, closeRate, exitRate;
        vb::VehicleType cameraType;
        bool helicopter;
    };

    void onFirstRun() override;
    void onFrame() override;
    void onTriggerStay(vb::Collider& other) override;
    void onTriggerExit(vb::Collider& other) override;

private:
    void runDoorSequence(const Kind& kind, bool& flag);
    void sitStep(const CameraViewSetting& view, vb::VehicleType cameraType);
    void layGun(CarComponents& tank);
    void watchFromFollowCamera(vb::VehicleChaseCamera& chase);
    void leaveStep();
    void finish(bool& flag);
    void advance(const char* parameter, float value);
    void approach(const vb::Entity& point, float dt);
    bool arrivedAt(const vb::Entity& point) const;
    bool seatAndStart(vb::Entity& seat, const vb::Entity& handle, float dt, const char* floatParameter,
                      const char* boolParameter, const char* state);
    void swingDoor(vb::Entity* which, float angle, float rate, float dt);
    void playDoorSound(bool open, const Kind& kind);
    void playMusic(const vb::Asset<vb::AudioClip>& clip);
    void showGetInButton(bool show);
    void handOver(vb::Entity& root);
    float t() const;
};

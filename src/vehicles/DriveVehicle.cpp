/*
 * Takes the player character into and out of cars, tanks, helicopters and bikes, one step per
 * frame. The trigger callbacks find a vehicle, and handOver stores its parts and raises one of the
 * gettingOn flags; onFrame then runs the matching sequence until finish clears that flag. Cars,
 * tanks and helicopters share runDoorSequence, steered by a Kind, while bikes have a shorter
 * sequence without a door. Steps are timed by the played fraction of the current animation, which
 * t reads and advance rewinds between phases. sitStep takes the cameras over for driving and
 * leaveStep gives them back, so a way out of the seat has to pass through leaveStep.
 */
#include "vehicles/DriveVehicle.h"
#include "platform/core/TypeInfo.h"

#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/traffic/DrivingModel.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/traffic/VehicleInputHub.h"
#include "vehicles/AIContoller.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/CarComponents.h"
#include "vehicles/FollowTargetCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/TankTurret.h"

using namespace vb;

namespace {

using Kind = DriveVehicle::Kind;
// The four numbers are the open angle in degrees, then the opening, closing and exit rates in
// degrees per second. At 300 a second this 45 degree door needs 0.15 seconds to open, and the 150
// degree doors below need 0.5.
const Kind kCar{"CarStatus", "DriveCar", "Drive Car", 45.0f, 300.0f, 250.0f, 250.0f, VehicleType::Car, false};
const Kind kTank{"TankStatus", "DriveTank", "Drive Tank",      150.0f, 300.0f,
                 500.0f,       500.0f,      VehicleType::Tank, false};
const Kind kHeli{"HeliStatus", "DriveHeli", "Drive Heli",      150.0f, 300.0f,
                 500.0f,       500.0f,      VehicleType::Heli, true};

// Null when there is no manager or it has no vehicle camera, so callers test the result before
// use.
VehicleChaseCamera* chaseCamera() {
    return AIContoller::manager ? AIContoller::manager->vehicleCamera.get() : nullptr;
}
Component* onFootCamera() {
    return AIContoller::manager ? AIContoller::manager->playerCamera.get() : nullptr;
}

// The on-foot rig and the view it moves go off together while seated, so the scene is drawn once.
void onFootCameraOn(bool on) {
    Component* foot = onFootCamera();
    if (!foot) return;
    foot->enabled(on);
    if (auto* view = foot->getComponent<Camera>()) view->enabled(on);
}

}  // namespace

// Only the fields set up from outside are registered; the flags, phases and vehicle references are
// working state and stay out.
void DriveVehicle::describe(TypeInfo<DriveVehicle>& t) {
    t.field("characterComponents", &DriveVehicle::characterComponents)
        .field("musicSource", &DriveVehicle::musicSource)
        .field("drivingMusic", &DriveVehicle::drivingMusic)
        .field("WalkingMusic", &DriveVehicle::WalkingMusic);
}

void DriveVehicle::onFirstRun() {
    animator = entity().getComponentInChildren<AnimationController>(true);
    // The character's own parts stand in for any the scene left unset.
    CharacterComponents& c = characterComponents;
    // A reference that is already set is kept. One that is still empty after this lookup is
    // tolerated, because ComponentsStatus tests each part separately.
    if (!c.rigidBody) c.rigidBody = entity().getComponent<RigidBody>();
    if (!c.bodyCollider) c.bodyCollider = entity().getComponent<Collider>();
    if (!c.vShooterMeleeInput) c.vShooterMeleeInput = entity().getComponent<CharacterInput>();
    if (!c.characterLocomotion) c.characterLocomotion = entity().getComponent<CharacterLocomotion>();
}

// False hands the character over to the sequence: the body turns kinematic, the collider and
// walking go off and input is locked, so nothing else moves it while approach does. seatAndStart
// repeats the call every frame of the walk, and finish undoes it with true.
void DriveVehicle::ComponentsStatus(bool active) {
    CharacterComponents& c = characterComponents;
    if (RigidBody* body = c.rigidBody.get()) body->isKinematic(!active);
    if (Collider* collider = c.bodyCollider.get()) collider->enabled(active);
    if (CharacterInput* input = c.vShooterMeleeInput.get()) input->lockInput = !active;
    if (CharacterLocomotion* walk = c.characterLocomotion.get()) walk->enabled(active);
}

// ---- requests ---------------------------------------------------------------------------------------

namespace {
bool getInHeld() {
    return InputBindings::standard().held("GetIn", Input::current());
}
}  // namespace

// Without a hub, or in keyboard mode, the held key is the request. In the other input modes the
// hub's drivingRequest is a standing wish: true asks to board, and exitRequested reads the same
// value as false.
bool DriveVehicle::boardingRequested() const {
    VehicleInputHub* hub = VehicleInputHub::find(engine());
    if (!hub || hub->inputMode == InputMode::Keyboard) return getInHeld();
    return hub->drivingRequest;
}

// In keyboard mode this is the same test as boardingRequested, so one key serves both ways and the
// current phase decides what it means.
bool DriveVehicle::exitRequested() const {
    VehicleInputHub* hub = VehicleInputHub::find(engine());
    if (!hub || hub->inputMode == InputMode::Keyboard) return getInHeld();
    return !hub->drivingRequest;
}

void DriveVehicle::showGetInButton(bool show) {
    if (VehicleInputHub* hub = VehicleInputHub::find(engine())) hub->ShowGetInButton(show);
}

// With no music source this does nothing. Otherwise the old clip is stopped before the new one is
// assigned and started.
void DriveVehicle::playMusic(const Asset<AudioClip>& clip) {
    AudioSource* music = musicSource.get();
    if (!music) return;
    music->stop();
    music->clip = clip;
    music->play();
}

// ---- the boarding volume ----------------------------------------------------------------------------

void DriveVehicle::onTriggerStay(Collider& other) {
    if (!other.entity().compareTag("HandleTrigger")) return;
    showGetInButton(true);
    if (!boardingRequested()) return;
    playMusic(drivingMusic);
    handOver(other.entity().root());
}

void DriveVehicle::onTriggerExit(Collider& other) {
    if (!other.entity().compareTag("HandleTrigger")) return;
    showGetInButton(false);
    playMusic(WalkingMusic);
}

// Picks the sequence for the vehicle at root; the first kind that matches wins.
void DriveVehicle::handOver(Entity& root) {
    // The helicopter is tested first because it also carries CarComponents, which supply its door,
    // handle and seat; tested later, it would be taken for a car or a tank. The current phase is
    // not touched here, so a repeated hand-over does not restart a running sequence.
    auto* car = root.getComponent<CarComponents>();
    auto* bike = root.getComponent<BikeComponents>();
    auto* heli = root.getComponentInChildren<Tarnwick::HelicopterController>(true);
    bool* chosen = nullptr;
    if (heli && car) {
        chosen = &gettingOnHeli;
    } else if (car && !gettingOnBike && !car->isWeaponaryVehicle) {
        chosen = &gettingOnCar;
    } else if (bike && !gettingOnCar) {
        bikeComponents = bike;
        trafficDriver = root.getComponent<TrafficDriver>();
        handleTrigger = bike->handleTrigger;
        sitPoint = bike->sitPoint;
        chosen = &gettingOnBike;
    } else if (car && !boarding() && car->isWeaponaryVehicle) {
        chosen = &gettingOnTank;
    } else {
        return;  // nothing to board here: the get-in button stays
    }
    // The bike branch has already stored its own parts. The other three kinds read theirs from
    // CarComponents, and references that do not apply are set to null so that none survives from
    // an earlier vehicle.
    if (chosen != &gettingOnBike) {
        carComponents = car;
        HeliController = chosen == &gettingOnHeli ? heli : nullptr;
        trafficDriver = chosen == &gettingOnHeli ? nullptr : root.getComponent<TrafficDriver>();
        drivingModel = chosen == &gettingOnHeli ? nullptr : root.getComponent<DrivingModel>();
        door = car->door;
        handleTrigger = car->handleTrigger;
        sitPoint = car->sitPoint;
    }
    // All flags are cleared before the chosen one is raised, so at most one is set. onFrame relies
    // on this, since it runs only the first flag it finds.
    gettingOnCar = gettingOnBike = gettingOnTank = gettingOnHeli = false;
    *chosen = true;
    showGetInButton(false);
}

// ---- the per-frame step -----------------------------------------------------------------------------

void DriveVehicle::onFrame() {
    if (gettingOnCar)
        GetinCar();
    else if (gettingOnBike)
        GetinBike();
    else if (gettingOnTank)
        GetinTank();
    else if (gettingOnHeli)
        GetinHeli();
}

// The flag goes along by reference so that finish can clear the one that started this sequence.
void DriveVehicle::GetinCar() {
    runDoorSequence(kCar, gettingOnCar);
}
void DriveVehicle::GetinTank() {
    runDoorSequence(kTank, gettingOnTank);
}
void DriveVehicle::GetinHeli() {
    runDoorSequence(kHeli, gettingOnHeli);
}

// Played fraction of the clip on layer 0, where 1.0 means played through once. Without an animator
// it reports 1.0, so phases that wait for a clip pass at once instead of hanging.
float DriveVehicle::t() const {
    const AnimationController* a = animator.get();
    return a ? a->normalizedTime(0) : 1.0f;
}

// The rewind matters as much as the parameter: without it the next frame could still read a time
// of 1.0 or more and skip the new phase.
void DriveVehicle::advance(const char* parameter, float value) {
    if (AnimationController* a = animator.get()) {
        a->setFloat(parameter, value);
        a->forceNormalizedTime(0.0f, 0);
    }
}

// Moves in world space at 3 units and 250 degrees per second, so a frame of 0.02 seconds covers at
// most 0.06 units and 5 degrees. Parenting to the seat therefore does not change the target.
void DriveVehicle::approach(const Entity& point, float dt) {
    Transform& me = entity().transform();
    me.setPositionAndRotation(math::moveTowards(me.position(), point.transform().position(), 3.0f * dt),
                              math::rotateTowards(me.rotation(), point.transform().rotation(), 250.0f * dt));
}

// A rotation and its negation are the same turn, so the dot product is taken as a magnitude.
// Under the seat, the character comes to the handle; once there its boarding clip starts from the top.
bool DriveVehicle::seatAndStart(Entity& seat, const Entity& handle, float dt, const char* floatParameter,
                                const char* boolParameter, const char* state) {
    // Parenting comes before the walk, so the character is carried along if the vehicle moves.
    // Until it arrives the result is false and the caller stays in Idle, repeating these steps
    // each frame.
    entity().setParent(&seat, true);
    ComponentsStatus(false);
    approach(handle, dt);
    if (!arrivedAt(handle)) return false;
    if (AnimationController* anim = animator.get()) {
        anim->forceNormalizedTime(0.0f, 0);
        anim->setFloat(floatParameter, 1.0f);
        anim->setBool(boolParameter, true);
        anim->play(state, 0);
    }
    // Also reached without an animator, so the sequence can still go on.
    return true;
}

// Position must match to within 0.00001 units, so approach has to land on the point, not merely
// near it. The dot product is the cosine of half the angle between the rotations, which makes
// 0.999999 a tolerance of about 0.16 degrees.
bool DriveVehicle::arrivedAt(const Entity& point) const {
    const Transform& me = entity().transform();
    return glm::length(me.position() - point.transform().position()) < 0.00001f &&
           std::abs(glm::dot(me.rotation(), point.transform().rotation())) > 0.999999f;
}

// Turns the door about its own parent, so the angle is relative to the vehicle and 0 is shut. One
// call moves it by at most rate * dt; a null door is skipped.
void DriveVehicle::swingDoor(Entity* which, float angle, float rate, float dt) {
    if (!which) return;
    Transform& d = which->transform();
    d.localRotation(math::rotateTowards(d.localRotation(), math::euler(0.0f, angle, 0.0f), rate * dt));
}

void DriveVehicle::playDoorSound(bool open, const Kind& kind) {
    DrivingModel* model = drivingModel.get();
    if (kind.helicopter || !model) return;
    if (open)
        model->PlayOpenDoor();
    else
        model->PlayCloseDoor();
}

// Runs on every seated frame, so the vehicle's view settings are copied afresh each time and
// overwrite other changes to these camera fields.
void DriveVehicle::sitStep(const CameraViewSetting& view, VehicleType cameraType) {
    onFootCameraOn(false);
    if (VehicleChaseCamera* chase = chaseCamera()) {
        chase->cameraViews = view.cameraViews;
        chase->distance = view.distance;
        chase->height = view.height;
        chase->Angle = view.Angle;
        chase->vehicleType = cameraType;
        if (Entity* handle = handleTrigger.get()) chase->target = &handle->root();
        chase->enabled(true);
        // Must follow the target assignment above, because watchFromFollowCamera takes the
        // helicopter from chase.target.
        if (cameraType == VehicleType::Heli) watchFromFollowCamera(*chase);
    }
    if (TrafficDriver* driver = trafficDriver.get(); driver && cameraType != VehicleType::Heli)
        driver->status = VehicleStatus::Player;
}

// Seated in a tank, the look controls that turn the camera on foot lay the gun instead.
void DriveVehicle::layGun(CarComponents& tank) {
    auto* gun = tank.entity().getComponent<TankTurret>();
    // A vehicle flagged as weaponry need not carry a turret; look input then has no effect, and
    // runDoorSequence still passes on the attack key.
    if (!gun) return;
    const Input& in = Input::current();
    const InputBindings& bindings = InputBindings::standard();
    gun->look(bindings.axis("Mouse X", in), bindings.axis("Mouse Y", in), Time::deltaTime());
}

// The helicopter is watched by the follow camera where the scene has one; the chase camera stays on
// (the HUD reads it) but does not draw as well.
void DriveVehicle::watchFromFollowCamera(VehicleChaseCamera& chase) {
    FollowTargetCamera* follow = FollowTargetCamera::instance;
    Entity* heli = chase.target.get();
    if (!follow || !heli || !follow->hasView()) return;
    // This runs every frame, so Follow is called only when the target changes.
    if (follow->Target.get() != heli) follow->Follow(heli);
    if (auto* view = chase.entity().getComponent<Camera>()) view->enabled(false);
}

// Repeated each frame of the last phase, and also used when the vehicle has vanished. The target
// test keeps Follow(nullptr) from being called when nothing is followed.
void DriveVehicle::leaveStep() {
    if (FollowTargetCamera* follow = FollowTargetCamera::instance; follow && follow->Target)
        follow->Follow(nullptr);
    onFootCameraOn(true);
    if (VehicleChaseCamera* chase = chaseCamera()) chase->enabled(false);
}

void DriveVehicle::finish(bool& flag) {
    flag = false;
    entity().setParent(nullptr, true);
    ComponentsStatus(true);
    // Read after leaving the parent, so this is the character's own heading. Only yaw is kept:
    // (10, 90, 5) becomes (0, 90, 0), which stands the character upright after a tilted vehicle.
    Vec3 euler = entity().transform().eulerAngles();
    entity().transform().rotation(math::euler(0.0f, euler.y, 0.0f));
    // Both phases return to Idle because the next boarding, of whatever kind, starts from there.
    playerCarStatus = PlayerCarStatus::Idle;
    playerBikeStatus = PlayerBikeStatus::Idle;
}

void DriveVehicle::runDoorSequence(const Kind& kind, bool& flag) {
    CarComponents* car = carComponents.get();
    Entity* handle = handleTrigger.get();
    Entity* seat = sitPoint.get();
    AnimationController* anim = animator.get();
    if (!car || !handle || !seat) {  // the vehicle went away under the character
        leaveStep();
        finish(flag);
        return;
    }
    float dt = Time::deltaTime();
    // Read once before the switch, so a rewind by advance is first seen on the next frame and at
    // most one phase change happens per frame.
    float time = t();
    auto* heli = kind.helicopter ? HeliController.get() : nullptr;
    switch (playerCarStatus) {
        case PlayerCarStatus::Idle:
            if (!seatAndStart(*seat, *handle, dt, kind.floatParameter, kind.boolParameter, kind.state)) break;
            playDoorSound(true, kind);
            playerCarStatus = PlayerCarStatus::OpenDoor;
            break;
        case PlayerCarStatus::OpenDoor:
            // The latest time is tested first, here and in the phases below. The door has the last
            // 0.4 of the clip: with a one second clip, 300 degrees per second gives 120 degrees,
            // enough for a car's 45 but short of a tank's 150.
            if (time >= 1.0f) {
                advance(kind.floatParameter, 2.0f);
                playerCarStatus = PlayerCarStatus::inCar;
            } else if (time > 0.6f) {
                swingDoor(door.get(), kind.openAngle, kind.openRate, dt);
            }
            break;
        case PlayerCarStatus::inCar:
            // Called on every frame of this phase, not once; a vehicle that was left empty passes
            // through here too.
            car->getOff_Die();
            if (time >= 1.0f) {
                advance(kind.floatParameter, 3.0f);
                playerCarStatus = PlayerCarStatus::RollDoor;
            } else if (time > 0.3f) {
                approach(*seat, dt);
            } else {
                // For the first 0.3 of the clip the character only turns to face as the seat does,
                // since its parent is the seat and the target is the identity rotation. After
                // that, approach moves it onto the seat.
                Transform& me = entity().transform();
                me.localRotation(math::rotateTowards(me.localRotation(), Quat(1, 0, 0, 0), 500.0f * dt));
            }
            break;
        case PlayerCarStatus::RollDoor:
            if (time >= 1.0f) {
                advance(kind.floatParameter, 4.0f);
                playDoorSound(false, kind);
                playerCarStatus = PlayerCarStatus::Sit;
            } else if (time > 0.5f) {
                swingDoor(door.get(), 0.0f, kind.closeRate, dt);
            }
            break;
        case PlayerCarStatus::Sit:
            sitStep(car->cameraViewSetting, kind.cameraType);
            if (heli && !heli->activeControl) heli->activeControl = true;
            if (!kind.helicopter && car->isWeaponaryVehicle) {
                layGun(*car);
                // The held state is passed every frame, so releasing the key reaches the vehicle
                // as false.
                car->Shoot(InputBindings::standard().held("Attack", Input::current()));
            }
            // Leaving waits until the sitting clip has played through, so an earlier request
            // counts only if it still stands by then.
            if (time >= 1.0f && exitRequested()) {
                advance(kind.floatParameter, 5.0f);
                if (!kind.helicopter) {
                    // Has to come after sitStep, which set the status to Player earlier in this
                    // same frame. From the next frame sitStep no longer runs, so EmptyOn stays.
                    if (TrafficDriver* driver = trafficDriver.get()) driver->status = VehicleStatus::EmptyOn;
                    // Shoot is not called in the later phases, so a key still held while leaving
                    // would otherwise keep its last value of true.
                    if (car->isWeaponaryVehicle) car->Shoot(false);
                }
                playDoorSound(true, kind);
                playerCarStatus = PlayerCarStatus::OutCar;
            }
            break;
        case PlayerCarStatus::OutCar:
            if (time >= 1.0f) {
                advance(kind.floatParameter, 6.0f);
                playerCarStatus = PlayerCarStatus::CloseDoor;
            } else if (time > 0.3f) {
                // The door moves between 0.1 and 0.3 of the clip, and only then does the character
                // go from the seat back to the handle.
                approach(*handle, dt);
            } else if (time > 0.1f) {
                swingDoor(door.get(), kind.openAngle, kind.exitRate, dt);
            }
            break;
        case PlayerCarStatus::CloseDoor: {
            // The cameras change back as soon as this phase starts, while the character is still
            // parented to the seat; finish releases it past the middle of the clip.
            leaveStep();
            if (heli) heli->activeControl = false;
            if (time > 0.5f) {
                finish(flag);
                if (heli) heli->activeControl = false;
                playDoorSound(false, kind);
            } else if (time > 0.2f) {
                // Between 0.2 and 0.5 of the clip this repeats each frame: the door swings shut
                // and the vehicle is told it has been used. The record is looked up from the
                // handle's root.
                if (auto* record = handle->root().getComponent<CarComponents>()) {
                    swingDoor(record->door.get(), 0.0f, kind.exitRate, dt);
                    record->DestroyCarAfterUse();
                }
                if (anim) anim->setBool(kind.boolParameter, false);
            }
            break;
        }
    }
}

void DriveVehicle::GetinBike() {
    BikeComponents* bike = bikeComponents.get();
    Entity* handle = handleTrigger.get();
    Entity* seat = sitPoint.get();
    AnimationController* anim = animator.get();
    // Same way out as in runDoorSequence: with any part gone, the cameras and the character are
    // restored and the flag is cleared.
    if (!bike || !handle || !seat) {
        leaveStep();
        finish(gettingOnBike);
        return;
    }
    float dt = Time::deltaTime();
    float time = t();
    switch (playerBikeStatus) {
        case PlayerBikeStatus::Idle:
            if (!seatAndStart(*seat, *handle, dt, "BikeStatus", "DriveBike", "Drive Bike")) break;
            playerBikeStatus = PlayerBikeStatus::GettingOn;
            break;
        case PlayerBikeStatus::GettingOn:
            bike->getOff_Die();
            if (time >= 1.0f) {
                advance("BikeStatus", 2.0f);
                playerBikeStatus = PlayerBikeStatus::Sit;
            } else if (time > 0.4f) {
                approach(*seat, dt);
            }
            break;
        case PlayerBikeStatus::Sit:
            // The bike uses the car camera type, so sitStep also marks its traffic driver as
            // Player.
            sitStep(bike->cameraViewSetting, VehicleType::Car);
            if (time >= 1.0f && exitRequested()) {
                advance("BikeStatus", 3.0f);
                if (TrafficDriver* driver = trafficDriver.get()) driver->status = VehicleStatus::EmptyOn;
                playerBikeStatus = PlayerBikeStatus::GettingOff;
            }
            break;
        case PlayerBikeStatus::GettingOff:
            leaveStep();
            // The character walks back to the handle between 0.4 and 0.8 of the clip and is
            // released after that. With a one second clip this allows about 1.2 units at 3 units
            // per second.
            if (time > 0.8f) {
                finish(gettingOnBike);
            } else if (time > 0.4f) {
                approach(*handle, dt);
                bike->DestroyCarAfterUse();
                if (anim) anim->setBool("DriveBike", false);
            }
            break;
    }
}

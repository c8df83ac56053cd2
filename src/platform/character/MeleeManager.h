#pragma once
// Unarmed combat: a combo table (punch, punch, kick by default) played by the "Melee" trigger with
// "Combo" set to the step. Each swing hits while its window is open: the animator's "HitStart" and
// "HitEnd" events open and close it (argument: 0 right hand, 1 left hand, 2 right foot); an entity
// without an animator uses the window times of the table. While open, a sphere at the limb is swept
// from where it was to where it is each frame, so a fast limb misses nothing between frames, and
// every Health it touches is hit once per swing. A fighter holding its guard does not swing; a blow it
// faces lands with part of its damage and push, and without the flinch.
#include <set>
#include <string>
#include <vector>

#include "platform/character/Damage.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class AnimationController;
class Health;

struct MeleeAttack {
    std::string state = "Punch1";  // the animator state that plays it
    float damage = 10.0f;
    float impulse = 120.0f;  // newton-seconds, along the attacker's facing
    int limb = 0;            // 0 right hand, 1 left hand, 2 right foot
    float length = 0.5f;     // seconds the swing takes
    float hitStart = 0.3f;   // window, as parts of the length, when no animator tells it
    float hitEnd = 0.6f;

    static void describe(RecordInfo<MeleeAttack>& r);
};

class MeleeManager : public Component {
public:
    static void describe(TypeInfo<MeleeManager>& t);

    std::vector<MeleeAttack> attacks;
    float hitRadius = 0.15f;
    float comboGrace = 0.4f;  // seconds after a swing in which the next press carries the combo on
    // A swing turns the fighter toward the nearest foe within this reach, so a player who has not
    // lined up exactly (or is jumped from behind) still lands the blow; 0 turns nobody.
    float aimAssist = 2.2f;
    uint32_t hitLayers = kAllLayers;
    float blockDamageFactor = 0.2f;  // part of a guarded blow's damage and push that still lands
    float blockAngle = 70.0f;        // degrees either side of the facing that the guard covers

    void attack();          // press of the attack button; ignored while guarding
    void block(bool held);  // the guard is up while held, from the end of the current swing
    void HitStart(int limb);
    void HitEnd(int limb);

    bool isAttacking() const { return current_ >= 0; }
    int comboStep() const { return current_ + 1; }  // 1 based; 0 when not attacking
    int attackId() const { return current_ >= 0 ? current_ + 1 : 0; }
    bool windowOpen() const { return windowOpen_; }
    bool isBlocking() const { return blockHeld_ && current_ < 0; }
    // Whether the guard is up and covers a blow coming from that point.
    bool guards(const Vec3& attackerPosition) const;

    void onCreate() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    void begin(int index);
    void turnToNearestFoe();
    Vec3 limbPosition(int limb) const;
    void sweep(const Vec3& from, const Vec3& to);
    void strike(Health& target, const Vec3& point);
    Entity& body() const;  // the character's root, where its Health sits

    Ref<AnimationController> animator_;
    int current_ = -1;
    int queued_ = -1;
    float elapsed_ = 0.0f;
    float sinceEnd_ = 1e9f;
    int lastFinished_ = -1;
    bool windowOpen_ = false;
    bool timedWindow_ = false;
    bool blockHeld_ = false;
    int windowLimb_ = 0;
    Vec3 lastLimb_{0.0f};
    std::set<const Health*> hitThisSwing_;
};

}  // namespace vb

/*
 * Runs a chain of melee swings and deals their damage. A call to attack begins a swing or queues
 * the next one, onFrame times it, and while the hit window is open onLateFrame sweeps a sphere
 * along the limb's path. The window is opened and closed by HitStart and HitEnd, called from
 * onFrame's own clock when the animator has no "Melee" parameter and otherwise left to callers
 * such as animation events. A swing ends by its length in both cases.
 */
#include "platform/character/MeleeManager.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/character/Health.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace vb {

void MeleeAttack::describe(RecordInfo<MeleeAttack>& r) {
    r.field("state", &MeleeAttack::state)
        .field("damage", &MeleeAttack::damage)
        .field("impulse", &MeleeAttack::impulse)
        .field("limb", &MeleeAttack::limb)
        .field("length", &MeleeAttack::length)
        .field("hitStart", &MeleeAttack::hitStart)
        .field("hitEnd", &MeleeAttack::hitEnd);
}

void MeleeManager::describe(TypeInfo<MeleeManager>& t) {
    t.field("attacks", &MeleeManager::attacks)
        .field("hitRadius", &MeleeManager::hitRadius)
        .field("aimAssist", &MeleeManager::aimAssist)
        .field("comboGrace", &MeleeManager::comboGrace)
        .field("blockDamageFactor", &MeleeManager::blockDamageFactor)
        .field("blockAngle", &MeleeManager::blockAngle)
        .method("HitStart", &MeleeManager::HitStart)
        .method("HitEnd", &MeleeManager::HitEnd);
}

void MeleeManager::onCreate() {
    // Used only when no attacks were configured. The hit times are shares of the length: a 0.5 s
    // punch can hit from 0.15 to 0.3 s, the 0.7 s kick from 0.245 to 0.42 s.
    if (attacks.empty()) {
        attacks = {
            {"Punch1", 10.0f, 120.0f, 0, 0.5f, 0.3f, 0.6f},
            {"Punch2", 10.0f, 120.0f, 1, 0.5f, 0.3f, 0.6f},
            {"Kick", 20.0f, 250.0f, 2, 0.7f, 0.35f, 0.6f},
        };
    }
    animator_ = Ref<AnimationController>(entity().getComponent<AnimationController>());
}

// The entity that carries the Health, which may be a parent of this one. Distances, turning and
// the damage source use it, so they refer to the whole character.
Entity& MeleeManager::body() const {
    Health* own = entity().getComponentInParent<Health>();
    return own ? own->entity() : entity();
}

void MeleeManager::attack() {
    if (attacks.empty() || blockHeld_) return;
    if (current_ < 0) {
        // A press soon after a swing carries the combo on; otherwise it starts again.
        int next = (lastFinished_ >= 0 && sinceEnd_ <= comboGrace) ? lastFinished_ + 1 : 0;
        begin(next < static_cast<int>(attacks.size()) ? next : 0);
    } else if (queued_ < 0 && current_ + 1 < static_cast<int>(attacks.size())) {
        queued_ = current_ + 1;
    }
}

void MeleeManager::block(bool held) {
    blockHeld_ = held;
    if (held) queued_ = -1;  // a swing pressed for before the guard went up is dropped
}

bool MeleeManager::guards(const Vec3& attackerPosition) const {
    if (!isBlocking()) return false;
    const Transform& t = body().transform();
    Vec3 toAttacker = attackerPosition - t.position(), facing = t.forward();
    // Height is dropped, so an attacker on a step above is judged by direction alone.
    toAttacker.y = facing.y = 0.0f;
    if (glm::length(toAttacker) < 0.01f) return true;  // too close to tell a side
    if (glm::length(facing) < math::kEpsilon) return false;
    float cosine = glm::dot(glm::normalize(facing), glm::normalize(toAttacker));
    // blockAngle reaches to either side of the facing. At 60 the threshold is 0.5, so an attacker
    // 45 degrees off (0.71) is guarded against and one 90 degrees off (0) is not.
    return cosine >= std::cos(glm::radians(blockAngle));
}

void MeleeManager::begin(int index) {
    current_ = index;
    queued_ = -1;
    elapsed_ = 0.0f;
    windowOpen_ = false;
    // Lets each target be hit again by the new swing.
    hitThisSwing_.clear();
    turnToNearestFoe();
    AnimationController* anim = animator_.get();
    timedWindow_ = !(anim && anim->animator && anim->hasParameter("Melee"));
    if (!timedWindow_) {
        // The parameter counts from 1, while index counts from 0.
        if (anim->hasParameter("Combo")) anim->setInt("Combo", index + 1);
        anim->setTrigger("Melee");
    }
}

void MeleeManager::turnToNearestFoe() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    const Health* own = entity().getComponentInParent<Health>();
    if (!physics || aimAssist <= 0.0f) return;
    Vec3 at = body().transform().position();
    // Only fighters draw the swing round; a crate beside the player does not.
    uint32_t fighters = engine().layers().mask({"Player", "Pedestrian", "Enemy"});
    float best = aimAssist;
    Vec3 toBest(0.0f);
    for (Collider* c : physics->overlapSphere(at, aimAssist, hitLayers, QueryTriggers::Ignore)) {
        Health* foe = c->entity().getComponentInParent<Health>();
        // Skips the fighter itself, the dead and those outside the three fighter layers; the layer
        // number is tested as a bit of the mask.
        if (!foe || foe == own || foe->isDead() || !(fighters & (1u << foe->entity().layer()))) continue;
        Vec3 to = foe->entity().transform().position() - at;
        to.y = 0.0f;
        float distance = glm::length(to);
        // Foes almost on the same spot give no usable direction. The rest must be nearer than the
        // best so far, which starts at aimAssist.
        if (distance < 0.05f || distance >= best) continue;
        best = distance;
        toBest = to;
    }
    if (glm::length(toBest) > 0.0f) body().transform().rotation(math::lookRotation(glm::normalize(toBest)));
}

void MeleeManager::HitStart(int limb) {
    // An animation event that arrives after the swing has ended is ignored.
    if (current_ < 0) return;
    windowOpen_ = true;
    windowLimb_ = std::clamp(limb, 0, 2);
    lastLimb_ = limbPosition(windowLimb_);
    // A sweep of no length, which catches whatever the limb already touches as the window opens.
    sweep(lastLimb_, lastLimb_);
}

void MeleeManager::HitEnd(int) {
    windowOpen_ = false;
}

void MeleeManager::onFrame() {
    float dt = Time::deltaTime();
    // Counted before the early return, because it measures the pause between swings that attack
    // compares with comboGrace.
    sinceEnd_ += dt;
    if (AnimationController* anim = animator_.get(); anim && anim->hasParameter("IsBlocking"))
        anim->setBool("IsBlocking", isBlocking());
    if (current_ < 0) return;
    const MeleeAttack& a = attacks[static_cast<size_t>(current_)];
    float before = elapsed_;
    elapsed_ += dt;
    if (timedWindow_) {
        float open = a.hitStart * a.length, close = a.hitEnd * a.length;
        // Fires on the one frame that crosses the time. If a long frame crosses both, HitStart
        // still sweeps once before HitEnd closes the window.
        if (before < open && elapsed_ >= open) HitStart(a.limb);
        if (before < close && elapsed_ >= close) HitEnd(a.limb);
    }
    if (elapsed_ < a.length) return;
    // Closes the window even if no HitEnd arrived, so a finished swing cannot go on hitting.
    windowOpen_ = false;
    lastFinished_ = current_;
    sinceEnd_ = 0.0f;
    int next = queued_;
    current_ = -1;
    queued_ = -1;
    // Comes after the swing's state has been reset, as begin sets current_ anew.
    if (next >= 0) begin(next);
}

// After animation, so the limb is where this frame's pose put it.
void MeleeManager::onLateFrame() {
    if (!windowOpen_) return;
    Vec3 now = limbPosition(windowLimb_);
    sweep(lastLimb_, now);
    lastLimb_ = now;
}

Vec3 MeleeManager::limbPosition(int limb) const {
    static constexpr HumanBone kLimbs[] = {HumanBone::RightHand, HumanBone::LeftHand, HumanBone::RightFoot};
    if (const HumanoidRig* rig = entity().getComponent<HumanoidRig>())
        if (Transform* bone = rig->boneTransform(kLimbs[limb])) return bone->position();
    // No skeleton: a point at arm's reach in front of the chest (or the knee for a kick).
    const Transform& t = transform();
    return t.position() + t.up() * (limb == 2 ? 0.6f : 1.3f) + t.forward() * 0.6f;
}

void MeleeManager::sweep(const Vec3& from, const Vec3& to) {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    std::vector<std::pair<Collider*, Vec3>> touched;
    // Colliders touched at the start take that position as their hit point; the cast adds those
    // met on the way. One found by both appears twice, and the first entry wins.
    for (Collider* c : physics->overlapSphere(from, hitRadius, hitLayers, QueryTriggers::Ignore))
        touched.push_back({c, from});
    Vec3 path = to - from;
    float length = glm::length(path);
    if (length > math::kEpsilon)
        for (const RaycastHit& h :
             physics->sphereCastAll(from, hitRadius, path, length, hitLayers, QueryTriggers::Ignore))
            if (Collider* c = h.collider.get()) touched.push_back({c, h.point});
    // The fighter's own health sits on it or on the character above its body.
    const Health* own = entity().getComponentInParent<Health>();
    for (auto& [collider, point] : touched) {
        Health* target = collider->entity().getComponentInParent<Health>();
        if (!target || target == own || target->isDead()) continue;
        // Keyed by Health, so a character with several colliders is struck once per swing.
        if (!hitThisSwing_.insert(target).second) continue;
        strike(*target, point);
    }
}

void MeleeManager::strike(Health& target, const Vec3& point) {
    const MeleeAttack& a = attacks[static_cast<size_t>(std::max(current_, 0))];
    Damage d;
    d.amount = a.damage;
    d.source = Ref<Entity>(&body());
    d.kind = DamageKind::Melee;
    d.point = point;
    d.impulse = transform().forward() * a.impulse;
    MeleeManager* guard = target.entity().getComponentInChildren<MeleeManager>();
    const bool guarded = guard && guard->guards(body().transform().position());
    if (guarded) {
        // Damage and push shrink alike: with a factor of 0.25, a 20 point kick takes 5.
        d.amount *= guard->blockDamageFactor;
        d.impulse *= guard->blockDamageFactor;
    }
    target.applyDamage(d);
    // A guarded blow does not break the guard: the flinch it asked for is taken back.
    AnimationController* anim = guarded ? guard->animator_.get() : nullptr;
    if (anim && anim->animator && anim->hasParameter("Hit")) anim->resetTrigger("Hit");
}

}  // namespace vb

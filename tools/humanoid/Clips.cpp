/*
 * Generates the character's animation clips in code. Each clip is a function from time 0..1 to a
 * Pose, either computed from stride and waves or blended with easing between key poses. The pose
 * builders work in layers: they start from another pose and overwrite bones, so later writes win,
 * and the hips height is set before the feet are placed. makeClips binds the curves to names and
 * sample counts, clip looks one up, and clipJson samples it and writes only the bones that leave
 * the rest pose.
 */
#include "Clips.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace humanoid {

using B = HumanBone;

namespace {

constexpr float kPi = 3.14159265f;
// Equals 0.95 - 0.05 from boneOffset. gaitPose subtracts it to turn a hip height into an offset,
// so it must follow any change to the skeleton.
constexpr float kHipRest = 0.90f;  // the hip joints above the sole in the rest pose

float frac(float x) {
    return x - std::floor(x);
}

HumanBone pick(float side, HumanBone left, HumanBone right) {
    return side < 0 ? left : right;
}

// An arm by its own angles; the left arm is the mirror of the right.
void arm(Pose& p, float side, Vec3 upper, Vec3 lower, Vec3 hand = Vec3(0.0f)) {
    // Mirroring across the body's middle plane keeps turns about X and reverses those about Y and
    // Z, so callers give right-arm angles for both sides: {0, -35, -70} becomes {0, 35, 70} on the
    // left. All three bones are written, so leaving out the hand resets it to zero.
    Vec3 mirror = side < 0 ? Vec3(1, -1, -1) : Vec3(1, 1, 1);
    p[pick(side, B::LeftUpperArm, B::RightUpperArm)] = upper * mirror;
    p[pick(side, B::LeftLowerArm, B::RightLowerArm)] = lower * mirror;
    p[pick(side, B::LeftHand, B::RightHand)] = hand * mirror;
}

Vec3 hipJoint(float side) {
    return restPosition(pick(side, B::LeftUpperLeg, B::RightUpperLeg));
}

// Both feet planted at the given forward offsets, the hips lowered by drop.
void stance(Pose& p, float drop, float leftZ = 0.0f, float rightZ = 0.0f) {
    // The hips move first because the leg bend that reaches a fixed ankle point depends on where
    // the hip joint is.
    p.hips.y = -drop;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, leftZ});
    placeFoot(p, 1, {hipJoint(1).x, kAnkleHeight, rightZ});
}

void lean(Pose& p, float spine, float chest = 0.0f, float head = 0.0f, float twist = 0.0f) {
    // Replaces spine, chest and head outright, so tweaks to one of their axes belong after this
    // call. A twist is shared 40 to 60: -10 gives the spine -4 and the chest -6.
    p[B::Spine] = {spine, twist * 0.4f, 0};
    p[B::Chest] = {chest, twist * 0.6f, 0};
    p[B::Head] = {head, 0, 0};
}

// A curve through key poses, eased between them.
PoseCurve keyed(std::vector<std::pair<float, Pose>> keys) {
    // Needs at least one key and ascending times. Times outside the keys hold the nearest end
    // pose, and equal neighbouring poses make a hold: in Punch1 the jab stays from 0.3 to 0.5. Two
    // keys at one time never divide by zero, since the earlier one already catches that t.
    return [keys = std::move(keys)](float t) {
        if (t <= keys.front().first) return keys.front().second;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].first) {
                float span = keys[i].first - keys[i - 1].first;
                return lerp(keys[i - 1].second, keys[i].second, smooth((t - keys[i - 1].first) / span));
            }
        }
        return keys.back().second;
    };
}

// ---- poses -------------------------------------------------------------------------------------

Pose relaxed() {
    Pose p = standing();
    stance(p, 0.015f, 0.02f, -0.02f);
    return p;
}

Pose guard() {
    Pose p = standing();
    stance(p, 0.07f, 0.14f, -0.12f);
    arm(p, 1, {0, -35, -70}, {0, -125, 0});
    arm(p, -1, {0, -45, -65}, {0, -125, 0});
    lean(p, 6, 4, -6, -10);
    return p;
}

// Both forearms raised across the chest, elbows up and out, braced low: the guard held against blows.
Pose blocking() {
    Pose p = guard();
    stance(p, 0.1f, 0.16f, -0.14f);
    arm(p, 1, {0, -55, -32}, {0, -140, 0});
    arm(p, -1, {0, -57, -30}, {0, -140, 0});
    lean(p, 12, 6, -10);
    return p;
}

Pose crouching() {
    Pose p = standing();
    stance(p, 0.36f, 0.1f, -0.06f);
    arm(p, 1, {-20, -15, -72}, {0, -45, 0});
    arm(p, -1, {-20, -15, -72}, {0, -45, 0});
    lean(p, 22, 8, -22);
    return p;
}

Pose seated() {
    Pose p = standing();
    // The hip joints drop to 0.45 and the feet go 0.42 forward, the length of the thigh, so the
    // thighs come out nearly level and the shins nearly upright.
    p.hips.y = -0.45f;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, 0.42f});
    placeFoot(p, 1, {hipJoint(1).x, kAnkleHeight, 0.42f});
    arm(p, 1, {0, -62, -40}, {0, -45, 0});
    arm(p, -1, {0, -62, -40}, {0, -45, 0});
    lean(p, -6, 0, 4);
    return p;
}

Pose astride() {
    Pose p = standing();
    p.hips.y = -0.3f;
    // The legs are set by bone angles, not planted on the ground. The pitches -55, 85 and -30 add
    // up to 0, which keeps the soles about level.
    for (float s : {-1.0f, 1.0f}) {
        p[pick(s, B::LeftUpperLeg, B::RightUpperLeg)] = {-55, 0, s * 12};
        p[pick(s, B::LeftLowerLeg, B::RightLowerLeg)] = {85, 0, 0};
        p[pick(s, B::LeftFoot, B::RightFoot)] = {-30, 0, 0};
    }
    arm(p, 1, {0, -70, -35}, {0, -20, 0});
    arm(p, -1, {0, -70, -35}, {0, -20, 0});
    lean(p, 26, 6, -24);
    return p;
}

Pose aiming() {
    Pose p = standing();
    arm(p, 1, {0, -86, -4}, {0, -2, 0});
    arm(p, -1, {0, -62, -8}, {0, -38, 0});
    p[B::Chest] = {0, 12, 0};
    return p;
}

// ---- gaits -------------------------------------------------------------------------------------

Pose gaitPose(const Gait& g, float t) {
    Pose p = standing();
    bool planted[2];
    Vec3 ankle[2];
    // Two bobs per cycle, one for each step: the cosine peaks at t = duty / 2, the middle of the
    // left foot's contact, and half a cycle later for the right. A negative bob makes those the
    // lowest points.
    float hip = kHipRest - g.hipDrop + g.bob * std::cos(4 * kPi * (t - g.duty / 2));
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        ankle[i] = gaitAnkle(g, side, t, planted[i]);
        // A planted foot caps the hips at the height its leg allows, so the foot can stay down at
        // the ends of a long stride. One hips height serves both legs, hence both ankles are found
        // before either foot is placed.
        if (planted[i]) hip = std::min(hip, highestHip(ankle[i]));
    }
    p.hips.y = hip - kHipRest;
    for (int i = 0; i < 2; ++i) placeFoot(p, i == 0 ? -1.0f : 1.0f, ankle[i]);

    float swing = g.armSwing * std::cos(2 * kPi * t);  // left arm back while the left foot lands
    if (g.panic) {
        float flail = 12 * std::sin(4 * kPi * t);
        arm(p, -1, {-30 + flail, -30, 60}, {0, -70, 0});
        arm(p, 1, {-30 - flail, -30, 60}, {0, -70, 0});
    } else {
        // An arm bends by a quarter of its swing more while it is in front: with armSwing 20 the
        // left elbow gains 5 at t = 0.5, the right at t = 0.
        setArm(p, -1, swing, 4, g.elbow + 0.25f * std::max(0.0f, -swing));
        setArm(p, 1, -swing, 4, g.elbow + 0.25f * std::max(0.0f, swing));
    }
    float twist = -0.25f * swing;
    // Spine and chest split the lean 60 to 40 and the head takes 60 percent back, so a lean of 10
    // gives 6, 4 and -6. The crouch's extra 12 has to follow, as lean overwrites the spine.
    lean(p, g.lean * 0.6f, g.lean * 0.4f, -g.lean * 0.6f, twist);
    if (g.crouched) p[B::Spine].x += 12;
    return p;
}

}  // namespace

const Gait& walkGait() {
    // The values are positional, here and in the gaits below, so a member added in the middle of
    // Gait shifts the meaning of those after it.
    static const Gait g{2.0f, 0.74f, 0.54f, 0.09f, 0.03f, 0.015f, 20.0f, 14.0f, 3.0f};
    return g;
}
const Gait& runGait() {
    static const Gait g{5.5f, 0.62f, 0.25f, 0.26f, 0.06f, -0.015f, 38.0f, 80.0f, 10.0f};
    return g;
}
const Gait& sprintGait() {
    static const Gait g{7.5f, 0.56f, 0.2f, 0.33f, 0.07f, -0.015f, 52.0f, 88.0f, 16.0f};
    return g;
}
const Gait& crouchGait() {
    static Gait g = [] {
        Gait c{1.5f, 0.9f, 0.6f, 0.08f, 0.32f, 0.0f, 10.0f, 45.0f, 18.0f};
        c.crouched = true;
        return c;
    }();
    return g;
}
const Gait& fleeGait() {
    static Gait g = [] {
        Gait c{5.0f, 0.62f, 0.27f, 0.24f, 0.06f, -0.015f, 0.0f, 0.0f, 8.0f};
        c.panic = true;
        return c;
    }();
    return g;
}

Vec3 gaitAnkle(const Gait& g, float side, float t, bool& planted) {
    // Phase 0 is the moment a foot lands: t = 0 for the left, t = 0.5 for the right.
    float phase = frac(t + (side < 0 ? 0.0f : 0.5f));
    float stride = g.speed * g.period;  // ground covered in one cycle
    float reach = stride * g.duty;      // how far the planted foot travels under the body
    Vec3 a{hipJoint(side).x, kAnkleHeight, 0.0f};
    planted = phase < g.duty;
    if (planted) {
        // Travels backwards at the character's own speed, so the foot does not slide. With speed
        // 2, period 0.74 and duty 0.54 the stride is 1.48 and the reach about 0.80: the ankle goes
        // from 0.40 ahead to 0.40 behind.
        a.z = reach / 2 - stride * phase;
    } else {
        // Rescales the rest of the cycle to 0..1, which needs a duty below 1. The swing runs from
        // -reach / 2 to reach / 2, where contact ends and begins, so the path has no jump.
        float u = (phase - g.duty) / (1 - g.duty);
        a.z = -reach / 2 + reach * smooth(u);
        // The exponent brings the highest point earlier, to u of about 0.42 and not 0.5, while the
        // lift is still zero at both ends.
        a.y += g.lift * std::sin(kPi * std::pow(u, 0.8f));
    }
    return a;
}

PoseCurve gaitCurve(const Gait& gait) {
    return [gait](float t) { return gaitPose(gait, t); };
}

// ---- the clip library --------------------------------------------------------------------------

namespace {

// The walk turned at the hips toward the side, the chest turned back to face ahead.
Pose sideStep(float t, float side) {
    Pose p = gaitPose(walkGait(), t);
    // The turn cancels out along the spine: 90 at the hips, then -45 and -45, leaves the chest
    // facing ahead. Assigning whole vectors also drops the walk's lean and twist from spine and
    // chest.
    p[B::Hips].y = side * 90;
    p[B::Spine] = {0, -side * 45, 0};
    p[B::Chest] = {0, -side * 45, 0};
    return p;
}

Pose idleAt(float t) {
    Pose p = relaxed();
    // A whole sine period makes the first and last samples equal, so the clip loops without a
    // step. The head moves against the chest to stay almost level.
    float breath = std::sin(2 * kPi * t);
    p[B::Chest].x += 1.5f * breath;
    p[B::Head].x -= 1.0f * breath;
    setArm(p, -1, 1.5f * breath, 2, 10);
    setArm(p, 1, 1.5f * breath, 2, 10);
    return p;
}

Pose armsWide(Pose p, float spread, float swing) {
    setArm(p, -1, swing, spread, 20);
    setArm(p, 1, swing, spread, 20);
    return p;
}

Pose jumpTakeoff() {
    Pose p = standing();
    stance(p, 0.2f, 0.05f, -0.05f);
    setArm(p, -1, 40, 5, 20);
    setArm(p, 1, 40, 5, 20);
    lean(p, 18, 6, -14);
    return p;
}

Pose airborne(float flail) {
    Pose p = armsWide(standing(), 45 + flail * 10, -15);
    // flail runs from -1 to 1 and scissors the legs: at 1 the thighs pitch to -43 and -2, at -1 to
    // -27 and -18.
    p[B::LeftUpperLeg] = {-35 - flail * 8, 0, -3};
    p[B::LeftLowerLeg] = {55, 0, 0};
    p[B::RightUpperLeg] = {-10 + flail * 8, 0, 3};
    p[B::RightLowerLeg] = {40, 0, 0};
    p[B::LeftFoot] = {15, 0, 0};
    p[B::RightFoot] = {15, 0, 0};
    lean(p, 6, 0, -4);
    return p;
}

Pose extended() {
    Pose p = standing();
    setArm(p, -1, -60, 25, 10);
    setArm(p, 1, -60, 25, 10);
    p[B::LeftFoot] = {40, 0, 0};
    p[B::RightFoot] = {40, 0, 0};
    lean(p, -4, -2, 0);
    return p;
}

Pose landed() {
    Pose p = armsWide(standing(), 30, -30);
    stance(p, 0.26f, 0.06f, -0.06f);
    lean(p, 24, 6, -18);
    return p;
}

Pose jab(float side) {
    Pose p = guard();
    // Of the arms, only the striking one changes; the other keeps its guard. The twist follows the
    // side, -22 for the right and 22 for the left.
    arm(p, side, {0, -88, -6}, {0, -4, 0});
    lean(p, 8, 4, -6, side * -22);
    return p;
}

Pose kneeUp() {
    Pose p = guard();
    p.hips.y = -0.03f;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, 0.0f});
    p[B::RightUpperLeg] = {-80, 0, 0};
    p[B::RightLowerLeg] = {95, 0, 0};
    p[B::RightFoot] = {-10, 0, 0};
    lean(p, -8, -4, 6);
    return p;
}

Pose kickOut() {
    Pose p = kneeUp();
    // Builds on kneeUp so that the supporting leg matches; the knee opens from 95 to 8 while the
    // thigh barely moves.
    p[B::RightUpperLeg] = {-88, 0, 0};
    p[B::RightLowerLeg] = {8, 0, 0};
    p[B::RightFoot] = {30, 0, 0};
    lean(p, -16, -6, 10);
    return p;
}

Pose flinch() {
    Pose p = armsWide(standing(), 15, -25);
    stance(p, 0.08f, 0.02f, -0.1f);
    lean(p, -14, -8, -22, 10);
    return p;
}

Pose buckled() {
    Pose p = armsWide(standing(), 20, -20);
    stance(p, 0.32f, 0.08f, -0.04f);
    lean(p, 28, 10, 10, 15);
    return p;
}

Pose lying() {
    Pose p = armsWide(standing(), 65, -10);
    // The hips bone ends up 0.13 above the ground (0.95 - 0.82) and turned -88 about X, which puts
    // the body on its back.
    p.hips = {0, -0.82f, -0.3f};
    p[B::Hips] = {-88, 0, 0};
    p[B::LeftUpperLeg] = {-4, 0, -8};
    p[B::RightUpperLeg] = {-14, 0, 10};
    p[B::LeftLowerLeg] = {6, 0, 0};
    p[B::RightLowerLeg] = {28, 0, 0};
    p[B::LeftFoot] = {-30, 0, 0};
    p[B::RightFoot] = {-30, 0, 0};
    lean(p, 0, 0, -6);
    // Comes after lean, which would reset the head's turn.
    p[B::Head].y = 35;
    return p;
}

Pose pleading(float sway) {
    Pose p = standing();
    stance(p, 0.1f, 0.06f, -0.06f);
    arm(p, 1, {0, -55, -35 + sway * 6}, {0, -70, 0});
    arm(p, -1, {0, -55, -35 - sway * 6}, {0, -70, 0});
    lean(p, 16, 6, 16 + sway * 4);
    return p;
}

// ---- boarding ----------------------------------------------------------------------------------

Pose reachDoor(float pull) {  // the left hand on the handle, pulling the door outward by pull (0..1)
    Pose p = relaxed();
    arm(p, -1, {0, -80 + 55 * pull, -10}, {0, -10 - 25 * pull, 0});
    lean(p, 6, 0, 0, 15 * pull);
    stance(p, 0.04f, 0.02f * (1 - pull), -0.12f * pull);
    return p;
}

Pose ducking() {  // halfway into the seat, head down under the roof
    Pose p = reachDoor(1);
    // reachDoor planted both feet for a higher hips position, so after this drop the left foot is
    // placed again and the right leg gets its own angles.
    p.hips.y = -0.3f;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, 0.1f});
    p[B::RightUpperLeg] = {-70, 0, 0};
    p[B::RightLowerLeg] = {90, 0, 0};
    lean(p, 32, 8, -20);
    return p;
}

Pose closingDoor(float pull) {  // seated, the left hand pulling the door in by pull
    Pose p = seated();
    arm(p, -1, {0, -25 - 40 * pull, -20}, {0, -10 - 30 * pull, 0});
    lean(p, 4, 0, 4, -12 * (1 - pull));
    return p;
}

Pose climbing() {  // a foot up on the hull or the skid, hands on the hatch rim
    Pose p = standing();
    p.hips.y = -0.08f;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, -0.05f});
    p[B::RightUpperLeg] = {-85, 0, 0};
    p[B::RightLowerLeg] = {100, 0, 0};
    arm(p, 1, {0, 0, 40}, {0, -30, 0});
    arm(p, -1, {0, 0, 40}, {0, -30, 0});
    lean(p, 18, 6, -20);
    return p;
}

Pose legOver(float lift) {  // the right leg swung over the saddle
    Pose p = relaxed();
    p.hips.y = -0.04f - 0.1f * lift;
    placeFoot(p, -1, {hipJoint(-1).x, kAnkleHeight, 0.0f});
    p[B::RightUpperLeg] = {25 * lift, 0, 70 * lift};
    p[B::RightLowerLeg] = {40 * lift, 0, 0};
    // The same arm angles as astride, so the arms stay put while Bike Mount and Bike Dismount
    // blend between the two.
    arm(p, 1, {0, -70, -35}, {0, -20, 0});
    arm(p, -1, {0, -70, -35}, {0, -20, 0});
    lean(p, 20 * lift, 4, -10 * lift);
    return p;
}

// ---- upper body --------------------------------------------------------------------------------

Pose recoil(float kick) {
    Pose p = aiming();
    // At kick 0 these are aiming's own arm angles, so Shoot starts and ends in the aim pose; a
    // change to aiming has to be repeated here.
    arm(p, 1, {0, -86, -4 + 14 * kick}, {0, -2 - 12 * kick, 0});
    arm(p, -1, {0, -62, -8 + 10 * kick}, {0, -38 - 8 * kick, 0});
    return p;
}

Pose reloadStep(int step) {
    Pose p = aiming();
    arm(p, 1, {0, -45, -45}, {0, -75, 0});  // the gun held in front of the chest
    switch (step) {
        case 1:  // the left hand down to the belt for a clip
            arm(p, -1, {10, 0, -75}, {0, -20, 0});
            break;
        case 2:  // clip into the grip
            arm(p, -1, {0, -40, -50}, {0, -70, 0});
            break;
        case 3:  // slide racked
            arm(p, -1, {0, -55, -35}, {0, -95, 0});
            break;
        // Step 0 lands here: the left arm keeps its place from aiming, and only the gun arm has
        // moved.
        default:
            break;
    }
    return p;
}

// ---- hero casts --------------------------------------------------------------------------------

Pose armsUp(float bend) {
    Pose p = relaxed();
    arm(p, 1, {0, -20, 60}, {0, -bend, 0});
    arm(p, -1, {0, -20, 60}, {0, -bend, 0});
    lean(p, -8, -4, -10);
    return p;
}

Pose slamDown() {
    Pose p = standing();
    stance(p, 0.42f, 0.16f, -0.14f);
    arm(p, 1, {0, -70, -60}, {0, -5, 0});
    arm(p, -1, {0, -70, -60}, {0, -5, 0});
    lean(p, 42, 12, -30);
    return p;
}

Pose punchGround() {
    Pose p = slamDown();
    arm(p, -1, {10, -20, -75}, {0, -30, 0});
    p[B::Chest].y = -15;
    return p;
}

Pose palmsOut(float push) {
    Pose p = relaxed();
    stance(p, 0.08f, 0.16f, -0.14f);
    arm(p, 1, {0, -80, -4}, {0, -40 + 35 * push, 0}, {0, 0, 70});
    arm(p, -1, {0, -80, -4}, {0, -40 + 35 * push, 0}, {0, 0, 70});
    lean(p, 4 + 6 * push, 2, -4);
    return p;
}

Pose windUp() {
    Pose p = relaxed();
    stance(p, 0.1f, 0.18f, -0.16f);
    arm(p, 1, {45, -20, -20}, {0, -90, 0});
    arm(p, -1, {0, -70, -10}, {0, -10, 0});
    lean(p, -6, -2, 0, 25);
    return p;
}

Pose throwOut() {
    Pose p = relaxed();
    stance(p, 0.12f, 0.2f, -0.16f);
    arm(p, 1, {0, -88, -12}, {0, -4, 0}, {0, 0, 60});
    arm(p, -1, {20, 0, -70}, {0, -30, 0});
    // The twist goes from windUp's 25 to -25, so the trunk turns 50 degrees through the throw.
    lean(p, 16, 6, -8, -25);
    return p;
}

Pose oneHandOut() {
    Pose p = relaxed();
    stance(p, 0.06f, 0.14f, -0.12f);
    arm(p, 1, {0, -84, -6}, {0, -4, 0}, {0, 0, 75});
    lean(p, 2, 0, 0, -12);
    return p;
}

std::map<std::string, ClipSpec> makeClips() {
    std::map<std::string, ClipSpec> all;
    auto add = [&](std::string name, PoseCurve curve, int keys) {
        // emplace keeps the first entry, so a second clip with a name already used is dropped
        // without notice. The count is of intervals: 8 gives nine samples.
        all.emplace(name, ClipSpec{name, std::move(curve), keys});
    };
    add("Idle", idleAt, 8);
    add("Walk", gaitCurve(walkGait()), 28);
    add("Run", gaitCurve(runGait()), 32);
    add("Sprint", gaitCurve(sprintGait()), 36);
    add("Crouch Walk", gaitCurve(crouchGait()), 24);
    add(
        "Walk Back", [](float t) { return gaitPose(walkGait(), 1 - t); }, 28);
    add(
        "Strafe Right", [](float t) { return sideStep(t, 1); }, 28);
    add(
        "Strafe Left", [](float t) { return sideStep(t, -1); }, 28);
    add("Flee", gaitCurve(fleeGait()), 32);
    add(
        "Crouch",
        [](float t) {
            Pose p = crouching();
            p[B::Chest].x += 1.2f * std::sin(2 * kPi * t);
            return p;
        },
        4);
    // Ends in airborne(0), which is also Fall's first pose, so the two join without a jump.
    add("Jump", keyed({{0, relaxed()}, {0.35f, jumpTakeoff()}, {0.7f, extended()}, {1, airborne(0)}}), 10);
    add(
        "Fall", [](float t) { return airborne(std::sin(2 * kPi * t)); }, 8);
    add("Land", keyed({{0, landed()}, {0.35f, landed()}, {1, relaxed()}}), 8);
    add("Punch1", keyed({{0, guard()}, {0.3f, jab(1)}, {0.5f, jab(1)}, {1, guard()}}), 10);
    add("Punch2", keyed({{0, guard()}, {0.3f, jab(-1)}, {0.5f, jab(-1)}, {1, guard()}}), 10);
    // Key times need not fall on samples, but a hold should span at least one: with 14 intervals,
    // 0.48 to 0.65 covers the samples at 7/14, 8/14 and 9/14.
    add("Kick",
        keyed({{0, guard()},
               {0.3f, kneeUp()},
               {0.48f, kickOut()},
               {0.65f, kickOut()},
               {0.82f, kneeUp()},
               {1, guard()}}),
        14);
    add(
        "Block",
        [](float t) {
            Pose p = blocking();
            p[B::Chest].x += 1.0f * std::sin(2 * kPi * t);
            return p;
        },
        4);
    add("Hit", keyed({{0, relaxed()}, {0.25f, flinch()}, {1, relaxed()}}), 8);
    add("Die", keyed({{0, flinch()}, {0.3f, buckled()}, {0.75f, lying()}, {1, lying()}}), 12);
    add(
        "Plead", [](float t) { return pleading(std::sin(4 * kPi * t)); }, 8);
    add(
        "Sit",
        [](float t) {
            Pose p = seated();
            p[B::Chest].y = 4 * std::sin(2 * kPi * t);
            return p;
        },
        4);
    // The car clips chain by shared end poses: opening ends and getting in starts at reachDoor(1),
    // while seated joins getting in, closing and getting out. Change such a pose in all of them
    // together.
    add("Car Open Door",
        keyed({{0, relaxed()}, {0.45f, reachDoor(0)}, {0.6f, reachDoor(0)}, {1, reachDoor(1)}}), 10);
    add("Car Get In", keyed({{0, reachDoor(1)}, {0.35f, ducking()}, {1, seated()}}), 10);
    add("Car Close Door",
        keyed({{0, seated()}, {0.35f, closingDoor(0)}, {0.8f, closingDoor(1)}, {1, seated()}}), 10);
    add("Car Get Out", keyed({{0, seated()}, {0.15f, closingDoor(0)}, {0.5f, ducking()}, {1, reachDoor(1)}}),
        10);
    add("Car Shut Door", keyed({{0, reachDoor(1)}, {0.45f, reachDoor(0)}, {1, relaxed()}}), 8);
    add("Climb In", keyed({{0, reachDoor(1)}, {0.4f, climbing()}, {0.7f, ducking()}, {1, seated()}}), 12);
    add("Climb Out", keyed({{0, seated()}, {0.35f, ducking()}, {0.7f, climbing()}, {1, reachDoor(1)}}), 12);
    add("Bike Mount", keyed({{0, relaxed()}, {0.2f, legOver(0)}, {0.6f, legOver(1)}, {1, astride()}}), 10);
    add(
        "Bike Ride",
        [](float t) {
            Pose p = astride();
            p[B::Chest].y = 3 * std::sin(2 * kPi * t);
            return p;
        },
        4);
    add("Bike Dismount", keyed({{0, astride()}, {0.4f, legOver(1)}, {0.8f, legOver(0)}, {1, relaxed()}}), 10);
    add(
        "Aim",
        [](float t) {
            Pose p = aiming();
            p[B::Chest].x = 0.8f * std::sin(2 * kPi * t);
            return p;
        },
        4);
    add("Shoot", keyed({{0, recoil(0)}, {0.2f, recoil(1)}, {1, recoil(0)}}), 6);
    add("Reload",
        keyed({{0, aiming()},
               {0.15f, reloadStep(0)},
               {0.35f, reloadStep(1)},
               {0.6f, reloadStep(2)},
               {0.72f, reloadStep(3)},
               {0.85f, reloadStep(0)},
               {1, aiming()}}),
        14);
    add("Smash Ground",
        keyed({{0, relaxed()}, {0.3f, armsUp(20)}, {0.5f, slamDown()}, {0.75f, slamDown()}, {1, relaxed()}}),
        12);
    add("Hit Ground",
        keyed({{0, relaxed()},
               {0.35f, armsUp(60)},
               {0.55f, punchGround()},
               {0.8f, punchGround()},
               {1, relaxed()}}),
        12);
    add("Throw Ray",
        keyed(
            {{0, relaxed()}, {0.2f, palmsOut(0)}, {0.4f, palmsOut(1)}, {0.85f, palmsOut(1)}, {1, relaxed()}}),
        10);
    add("Stones From Up",
        keyed(
            {{0, relaxed()}, {0.3f, armsUp(10)}, {0.5f, palmsOut(1)}, {0.85f, palmsOut(1)}, {1, relaxed()}}),
        10);
    add("Throw Ice",
        keyed({{0, relaxed()}, {0.3f, windUp()}, {0.45f, throwOut()}, {0.7f, throwOut()}, {1, relaxed()}}),
        10);
    add("Hand Particles",
        keyed({{0, relaxed()}, {0.25f, oneHandOut()}, {0.85f, oneHandOut()}, {1, relaxed()}}), 8);
    // Starts in the guard, where the punches and the kick end, and returns to the relaxed pose.
    add("Recover", keyed({{0, guard()}, {1, relaxed()}}), 4);
    return all;
}

bool same(const Vec3& a, const Vec3& b) {
    // The tolerance of 0.05 degrees is half the 0.1 step that angles() writes, so differences too
    // small to matter in the output do not create keys.
    return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f && std::abs(a.z - b.z) < 0.05f;
}

Json angles(const Vec3& v) {
    return Json::array({rounded(v.x, 1), rounded(v.y, 1), rounded(v.z, 1)});
}

}  // namespace

const ClipSpec& clip(const std::string& name) {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. An unknown name throws.
    static const std::map<std::string, ClipSpec> all = makeClips();
    auto it = all.find(name);
    if (it == all.end()) throw std::out_of_range("no clip \"" + name + "\"");
    return it->second;
}

Json clipJson(const ClipSpec& spec) {
    std::vector<Pose> samples;
    std::vector<float> times;
    // The bound is inclusive so that both ends are sampled: 4 keys give times 0, 0.25, 0.5, 0.75
    // and 1. keys must be at least 1, as it is the divisor.
    for (int i = 0; i <= spec.keys; ++i) {
        times.push_back(static_cast<float>(i) / static_cast<float>(spec.keys));
        samples.push_back(spec.curve(times.back()));
    }
    bool hipsMove = false;
    for (const Pose& p : samples) hipsMove = hipsMove || glm::length(p.hips) > 0.0005f;
    Json bones = Json::object();
    for (int b = 0; b < kHumanBoneCount; ++b) {
        auto bone = static_cast<HumanBone>(b);
        bool moving = bone == B::Hips && hipsMove;
        // posed starts as moving, so hips that shift without turning are still written.
        bool varies = false, posed = moving;
        for (const Pose& p : samples) {
            varies = varies || !same(p[bone], samples.front()[bone]);
            posed = posed || !same(p[bone], Vec3(0.0f));
        }
        // A bone at rest in all samples gets no track.
        if (!posed) continue;
        Json keys = Json::array();
        // A bone held in one constant pose needs only the key at time 0. Moving hips get the full
        // set even if their rotation is constant, because the position travels in the same keys.
        size_t count = varies || moving ? samples.size() : 1;
        for (size_t i = 0; i < count; ++i) {
            Json key = {{"time", rounded(times[i])}, {"rotation", angles(samples[i][bone])}};
            if (moving) {
                const Vec3& h = samples[i].hips;
                // Written as the offset from the rest position, so a stance lowered by 0.1 gives y
                // = -0.1.
                key["position"] = Json::array({rounded(h.x), rounded(h.y), rounded(h.z)});
            }
            keys.push_back(key);
        }
        bones[std::string(vb::humanBoneName(bone))] = keys;
    }
    return {{"bones", bones}};
}

}  // namespace humanoid

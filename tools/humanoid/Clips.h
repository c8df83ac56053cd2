#pragma once
// The clips, made from pose curves: the gaits (solved so the planted foot stays put at the speed the
// gait is made for), the one-shot moves and the held poses.
#include <string>
#include <vector>

#include "Pose.h"

namespace humanoid {

struct Gait {
    float speed;   // m/s the gait is made for
    float period;  // seconds of one full cycle (two steps)
    float duty;    // part of the cycle each foot is planted
    float lift;    // highest the swinging ankle rises
    float hipDrop, bob;
    float armSwing, elbow, lean;
    float stepWidth = 0.0f;  // pulls the feet toward the middle line
    bool panic = false;      // arms thrown up (fleeing)
    bool crouched = false;
};

// The stock gaits.
const Gait& walkGait();
const Gait& runGait();
const Gait& sprintGait();
const Gait& crouchGait();
const Gait& fleeGait();

PoseCurve gaitCurve(const Gait& gait);
// Where a foot's ankle is at normalised time t of the gait (character frame), and whether it is planted.
Vec3 gaitAnkle(const Gait& gait, float side, float t, bool& planted);

struct ClipSpec {
    std::string name;
    PoseCurve curve;
    int keys;  // intervals sampled over 0..1
};

// Every clip by name; animators take the ones their states play.
const ClipSpec& clip(const std::string& name);
Json clipJson(const ClipSpec& spec);

}  // namespace humanoid

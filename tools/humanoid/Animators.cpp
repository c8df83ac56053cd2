/*
 * Builds the animator documents for the game's human figures: parameters, clips, and layers of
 * states joined by conditional transitions. An Animator owns the parameters and Layers; helper
 * functions each add one ability, such as walking, striking or boarding, to a Layer, and each
 * figure is a sequence of such calls. States refer to each other by name, so a helper may name a
 * state that a later helper adds, as long as it exists when the figure is finished. Bands of speed
 * decide which foot state a figure returns to after an action.
 */
#include "Animators.h"

#include <set>

#include "Clips.h"

namespace humanoid {

namespace {

// Walking speeds that split the locomotion states (m/s along the facing).
constexpr float kStill = 0.15f;
// Neighbouring bands share their edge: Walk ends at 3.5, where Run begins, so no speed asks for
// both.
constexpr float kRunFrom = 3.5f;
constexpr float kSprintFrom = 6.5f;

// If and IfNot test a flag and get no threshold; the other modes compare a number, so theirs is
// written even when it is zero.
Json cond(const std::string& parameter, const char* mode, float threshold = 0.0f) {
    Json c = {{"parameter", parameter}, {"mode", mode}};
    if (std::string(mode) != "If" && std::string(mode) != "IfNot") c["threshold"] = rounded(threshold);
    return c;
}
Json when(const std::string& p) {
    return cond(p, "If");
}
Json unless(const std::string& p) {
    return cond(p, "IfNot");
}
Json equals(const std::string& p, float v) {
    return cond(p, "Equals", v);
}

struct Event {
    float time;
    std::string method;
    int argument = -1;  // none when negative
};

// The constructor's defaults let callers stop after the fields they need. When gait is set its
// period replaces length, which is why walking states pass 0.
struct StateDesc {
    StateDesc(std::string name, std::string clip, std::string tag, float length, bool loop = false,
              const Gait* gait = nullptr, std::vector<Event> events = {},
              std::string speedParameter = "Speed", float direction = 1.0f)
        : name(std::move(name)),
          clip(std::move(clip)),
          tag(std::move(tag)),
          length(length),
          loop(loop),
          gait(gait),
          events(std::move(events)),
          speedParameter(std::move(speedParameter)),
          direction(direction) {}
    std::string name, clip, tag;
    float length;
    bool loop;
    const Gait* gait;  // played at the walking speed it is made for, read from speedParameter
    std::vector<Event> events;
    std::string speedParameter;
    float direction;  // -1: that parameter runs negative (backward, to the left)
};

// Collects one layer's states and transitions as JSON while it is being built. The setters return
// the layer itself for chaining, and the clip names are kept aside so that Animator can gather the
// clips in use. Nothing here checks that a transition names an existing state.
class Layer {
public:
    Layer(std::string name, std::string defaultState)
        : name_(std::move(name)), default_(std::move(defaultState)) {}

    Layer& weight(float w) {
        weight_ = w;
        return *this;
    }
    Layer& mask(std::vector<std::string> bones) {
        mask_ = std::move(bones);
        return *this;
    }

    Layer& state(StateDesc s) {
        Json j = {{"name", s.name}};
        if (!s.tag.empty()) j["tag"] = s.tag;
        j["length"] = rounded(s.gait ? s.gait->period : s.length);
        if (s.gait) {
            // The factor is the inverse of the gait's speed, so that parameter times factor is 1
            // at the pace the clip was made for. A gait made for 2 m/s gets 0.5; walking backward
            // it gets -0.5, and a Speed of -2 again gives 1.
            j["speed"] = rounded(s.direction / s.gait->speed, 4);
            j["speedParameter"] = s.speedParameter;
        }
        if (s.loop || s.gait) j["loop"] = true;
        // A state may have no clip, as the gun layer's Empty does; then no clip is written or
        // gathered for it.
        if (!s.clip.empty()) {
            j["clip"] = s.clip;
            clips_.insert(s.clip);
        }
        if (!s.events.empty()) {
            Json events = Json::array();
            for (const Event& e : s.events) {
                Json ev = {{"time", rounded(e.time)}, {"method", e.method}};
                // Zero is a real argument, the first limb in melee, so only negative values are
                // left out.
                if (e.argument >= 0) ev["argument"] = e.argument;
                events.push_back(ev);
            }
            j["events"] = events;
        }
        states_.push_back(j);
        return *this;
    }

    // from "" is a transition from any state; exitTime < 0 means none.
    Layer& go(const std::string& from, const std::string& to, Json conditions, float duration = 0.15f,
              float exitTime = -1.0f) {
        // Optional fields are written only when they say something. An exit time of 0 is kept,
        // since only negative means none, while a duration of 0 is dropped. With no conditions the
        // exit time alone decides, as from Jump to Fall.
        Json t = Json::object();
        if (from.empty())
            t["any"] = true;
        else
            t["from"] = from;
        t["to"] = to;
        if (exitTime >= 0) t["exitTime"] = rounded(exitTime);
        if (duration > 0) t["duration"] = rounded(duration);
        if (!conditions.empty()) t["conditions"] = std::move(conditions);
        transitions_.push_back(t);
        return *this;
    }
    Layer& go(const std::vector<std::string>& from, const std::string& to, const Json& conditions,
              float duration = 0.15f, float exitTime = -1.0f) {
        // Skips the target itself, so a list of all foot states can be given as the source without
        // making Walk restart Walk.
        for (const std::string& f : from)
            if (f != to) go(f, to, conditions, duration, exitTime);
        return *this;
    }

    // Weight and mask are left out at their defaults, a weight of 1 and no listed bones; states
    // and transitions keep the order in which they were added.
    Json json() const {
        Json j = {{"name", name_}};
        if (weight_ != 1.0f) j["weight"] = rounded(weight_);
        j["defaultState"] = default_;
        if (!mask_.empty()) j["mask"] = mask_;
        j["states"] = states_;
        j["transitions"] = transitions_;
        return j;
    }
    const std::set<std::string>& clips() const { return clips_; }

private:
    std::string name_, default_;
    float weight_ = 1.0f;
    std::vector<std::string> mask_;
    Json states_ = Json::array(), transitions_ = Json::array();
    std::set<std::string> clips_;
};

class Animator {
public:
    Animator& param(const std::string& name, const char* type, float defaultValue = 0.0f) {
        Json p = {{"name", name}, {"type", type}};
        // Flags take a JSON true as their default, not a number: Grounded is passed as 1 and
        // written as true.
        bool flag = std::string(type) == "bool" || std::string(type) == "trigger";
        if (defaultValue != 0.0f) p["default"] = flag ? Json(true) : Json(rounded(defaultValue));
        params_.push_back(p);
        return *this;
    }
    // The reference points into a vector, so adding another layer can invalidate it. Finish one
    // layer before asking for the next; the figures below call gunLayer last for this reason.
    // Adding parameters in between does no harm.
    Layer& layer(std::string name, std::string defaultState) {
        layers_.emplace_back(std::move(name), std::move(defaultState));
        return layers_.back();
    }
    Json json() const {
        // A set, so a clip used by several states or layers is written once, and in name order,
        // which keeps the output the same from run to run.
        std::set<std::string> used;
        Json layers = Json::array();
        for (const Layer& l : layers_) {
            used.insert(l.clips().begin(), l.clips().end());
            layers.push_back(l.json());
        }
        Json clips = Json::object();
        for (const std::string& name : used) clips[name] = clipJson(clip(name));
        return {{"parameters", params_}, {"clips", clips}, {"layers", layers}};
    }

private:
    Json params_ = Json::array();
    std::vector<Layer> layers_;
};

// ---- shared pieces -----------------------------------------------------------------------------

// A foot state and the parameter ranges that ask for it (any one of the lists, all of its conditions).
struct Band {
    const char* state;
    std::vector<Json> when;
};

// Appends to its own copy of extra, so one list such as ahead can be reused for several bands. All
// conditions in the result must hold together.
Json range(const std::string& p, float from, float to, Json extra = Json::array()) {
    extra.push_back(cond(p, "Greater", from));
    extra.push_back(cond(p, "Less", to));
    return extra;
}
Json above(const std::string& p, float from, Json extra = Json::array()) {
    extra.push_back(cond(p, "Greater", from));
    return extra;
}
Json below(const std::string& p, float to, Json extra = Json::array()) {
    extra.push_back(cond(p, "Less", to));
    return extra;
}

// Sideways speeds under this walk forward or back; above it, and slow along the facing, the legs step aside.
constexpr float kStrafeFrom = 0.5f;
// Above this forward or backward speed the legs walk whatever the sideways speed. With Strafe at
// 0.8, a Speed of 0.6 gives Strafe Right, while 1.2 gives Walk through its second range.
constexpr float kStrafeSlow = 1.0f;

// Built on the first call and shared from then on; callers get a reference and must not expect a
// list of their own.
const std::vector<Band>& footBands() {
    static const std::vector<Band> b = {{"Idle", {below("Speed", kStill)}},
                                        {"Walk", {range("Speed", kStill, kRunFrom)}},
                                        {"Run", {range("Speed", kRunFrom, kSprintFrom)}},
                                        {"Sprint", {above("Speed", kSprintFrom)}}};
    return b;
}
// The player also backs off and side-steps (while aiming, the facing stays on the target).
const std::vector<Band>& playerBands() {
    // The ranges are laid out so that no two states are asked for at once. Widening one means
    // narrowing its neighbour, or the feet could switch back and forth between two states. A
    // sideways drift of 0.3 with Speed near zero still counts as Idle, since it lies inside ahead.
    static const std::vector<Band> b = [] {
        Json ahead = range("Strafe", -kStrafeFrom, kStrafeFrom);
        Json slow = range("Speed", -kStrafeSlow, kStrafeSlow);
        return std::vector<Band>{
            {"Idle", {range("Speed", -kStill, kStill, ahead)}},
            {"Walk", {range("Speed", kStill, kRunFrom, ahead), range("Speed", kStrafeSlow, kRunFrom)}},
            {"Walk Back", {below("Speed", -kStill, ahead), below("Speed", -kStrafeSlow)}},
            {"Strafe Right", {above("Strafe", kStrafeFrom, slow)}},
            {"Strafe Left", {below("Strafe", -kStrafeFrom, slow)}},
            {"Run", {range("Speed", kRunFrom, kSprintFrom)}},
            {"Sprint", {above("Speed", kSprintFrom)}}};
    }();
    return b;
}
// Pedestrians have no Run or Sprint: from 3 m/s up they use Flee, so their Walk ends earlier than
// that of the other figures.
const std::vector<Band>& pedestrianBands() {
    static const std::vector<Band> b = {{"Idle", {below("Speed", kStill)}},
                                        {"Walk", {range("Speed", kStill, 3.0f)}},
                                        {"Flee", {above("Speed", 3.0f)}}};
    return b;
}

std::vector<std::string> names(const std::vector<Band>& bands) {
    std::vector<std::string> out;
    for (const Band& b : bands) out.push_back(b.state);
    return out;
}

// Every transition from the given states into the foot state the parameters ask for.
void toFeet(Layer& l, const std::vector<std::string>& from, const std::vector<Band>& bands, float duration,
            float exitTime = -1.0f, const Json& extra = Json::array()) {
    // Conditions in one transition must all hold, so a band with two alternative ranges needs two
    // transitions. The player's seven bands hold nine ranges, which makes nine transitions from a
    // state such as Land. The extra conditions go into each of them.
    for (const Band& b : bands)
        for (const Json& when : b.when) {
            Json all = extra;
            for (const Json& c : when) all.push_back(c);
            l.go(from, b.state, all, duration, exitTime);
        }
}

// Idle is added for every figure, and the other states only where the bands name them, so a band
// never leads to a state the layer lacks. A new foot state needs both a band and a line here.
void locomotion(Layer& l, const std::vector<Band>& bands) {
    l.state({"Idle", "Idle", "", 3.0f, true});
    for (const Band& b : bands) {
        std::string name = b.state;
        if (name == "Walk") l.state({"Walk", "Walk", "Move", 0, true, &walkGait()});
        if (name == "Walk Back")
            l.state({"Walk Back", "Walk Back", "Move", 0, true, &walkGait(), {}, "Speed", -1});
        if (name == "Strafe Right")
            l.state({"Strafe Right", "Strafe Right", "Move", 0, true, &walkGait(), {}, "Strafe", 1});
        if (name == "Strafe Left")
            l.state({"Strafe Left", "Strafe Left", "Move", 0, true, &walkGait(), {}, "Strafe", -1});
        if (name == "Run") l.state({"Run", "Run", "Move", 0, true, &runGait()});
        if (name == "Sprint") l.state({"Sprint", "Sprint", "Move", 0, true, &sprintGait()});
        if (name == "Flee") l.state({"Flee", "Flee", "Move", 0, true, &fleeGait()});
    }
    // No exit time: the feet answer a change of speed at once, from any foot state to any other.
    toFeet(l, names(bands), bands, 0.2f);
}

// From a finished state back to whichever foot state the speed asks for.
void backToFeet(Layer& l, const std::string& from, const std::vector<Band>& bands, float exitTime,
                float duration = 0.2f) {
    toFeet(l, {from}, bands, duration, exitTime);
}

void melee(Layer& l, const std::vector<Band>& feet, const std::vector<std::string>& from) {
    // Makes the pair of events that open and close a blow. Their argument tells the limbs apart: 0
    // for Punch1, 1 for Punch2 and 2 for Kick.
    auto hit = [&](float start, float end, int limb) {
        return std::vector<Event>{{start, "HitStart", limb}, {end, "HitEnd", limb}};
    };
    l.state({"Punch1", "Punch1", "Attack", 0.55f, false, nullptr, hit(0.2f, 0.45f, 0)});
    l.state({"Punch2", "Punch2", "Attack", 0.6f, false, nullptr, hit(0.2f, 0.45f, 1)});
    l.state({"Kick", "Kick", "Attack", 0.8f, false, nullptr, hit(0.36f, 0.62f, 2)});
    const char* moves[] = {"Punch1", "Punch2", "Kick"};
    // Combo picks the move, so a figure on its feet can start with any of the three: Combo 3 goes
    // straight to Kick.
    for (int combo = 1; combo <= 3; ++combo)
        l.go(from, moves[combo - 1], Json::array({when("Melee"), equals("Combo", combo)}), 0.08f);
    // The follow-up may cut in from 0.45 of the swing instead of waiting for its end, and only the
    // next move in the row is accepted. Without a follow-up the swing plays out and returns to the
    // feet.
    l.go("Punch1", "Punch2", Json::array({when("Melee"), equals("Combo", 2)}), 0.08f, 0.45f);
    l.go("Punch2", "Kick", Json::array({when("Melee"), equals("Combo", 3)}), 0.08f, 0.45f);
    for (const char* m : moves) backToFeet(l, m, feet, 1.0f);
}

// Die can be entered from any state and has no transition out, so death is final in this layer.
// Hit is entered only from the states the caller lists, which is how figures differ in what a blow
// can interrupt.
void hitAndDeath(Layer& l, const std::vector<Band>& feet, const std::vector<std::string>& from) {
    l.state({"Hit", "Hit", "Hit", 0.45f});
    l.state({"Die", "Die", "Dead", 1.4f});
    l.go("", "Die", Json::array({when("Dead")}), 0.1f);
    l.go(from, "Hit", Json::array({when("Hit")}), 0.05f);
    backToFeet(l, "Hit", feet, 1.0f);
}

// The held guard: up from any foot state while "IsBlocking" is on, back to the feet once it is off.
// A blow from behind still flinches out of it.
void guarding(Animator& a, Layer& l, const std::vector<std::string>& from, const std::vector<Band>& feet) {
    // Declares its own parameter, so a figure without a guard does not carry it. Block has no exit
    // time; it loops until the flag is off, and each way out repeats that condition beside the
    // speed range.
    a.param("IsBlocking", "bool");
    l.state({"Block", "Block", "Block", 2.0f, true});
    l.go(from, "Block", Json::array({when("IsBlocking")}), 0.12f);
    toFeet(l, {"Block"}, feet, 0.15f, -1.0f, Json::array({unless("IsBlocking")}));
}

void gunLayer(Animator& a, bool policeFlag) {
    Layer& g = a.layer("OnlyArms", "Empty");
    // Limits the layer to the chest and arms, leaving the legs to the base layer, so a figure can
    // aim while it walks.
    g.mask({"Chest", "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightShoulder",
            "RightUpperArm", "RightLowerArm", "RightHand"});
    g.state({"Empty", "", "", 1.0f, true});
    g.state({"Aim", "Aim", "Aim", 2.0f, true});
    g.state({"Shoot", "Shoot", "Shoot", 0.25f});
    g.state({"Reload", "Reload", "Reload", 1.6f});
    g.go("Empty", "Aim", Json::array({when("Aim")}), 0.15f);
    // Two separate transitions mean that either flag raises the gun, whereas lowering it needs
    // both off in a single list. With Police on and Aim off the arms therefore stay up.
    if (policeFlag) g.go("Empty", "Aim", Json::array({when("Police")}), 0.15f);
    Json lowered = Json::array({unless("Aim")});
    if (policeFlag) lowered.push_back(unless("Police"));
    g.go("Aim", "Empty", lowered, 0.2f);
    g.go(std::vector<std::string>{"Empty", "Aim"}, "Shoot", Json::array({when("Shoot")}), 0.04f);
    g.go(std::vector<std::string>{"Empty", "Aim"}, "Reload", Json::array({when("Reload")}), 0.1f);
    // Both actions play to their end, then go to Aim or Empty. The conditions of the two are
    // opposites, so there is always one way out and a shot fired from Empty does not leave the
    // arms raised.
    for (const char* s : {"Shoot", "Reload"}) {
        g.go(s, "Aim", Json::array({when("Aim")}), 0.08f, 1.0f);
        if (policeFlag) g.go(s, "Aim", Json::array({when("Police")}), 0.08f, 1.0f);
        g.go(s, "Empty", lowered, 0.15f, 1.0f);
    }
}

// Declares what gunLayer tests, so the two belong together. Police is not among them: a figure
// that passes policeFlag must declare it itself.
void gunParameters(Animator& a) {
    a.param("Aim", "bool").param("Shoot", "trigger").param("Reload", "trigger");
}

// ---- the player --------------------------------------------------------------------------------

const std::vector<std::string>& onFoot() {
    static const std::vector<std::string> all = names(playerBands());
    return all;
}

void jumping(Layer& l) {
    // A copy, since onFoot returns the shared list. The crouching states in it are added later by
    // crouching.
    std::vector<std::string> takeoff = onFoot();
    takeoff.insert(takeoff.end(), {"Crouch", "Crouch Walk", "Land"});
    l.state({"Jump", "Jump", "Jump", 0.4f});
    l.state({"Fall", "Fall", "Air", 0.9f, true});
    l.state({"Land", "Land", "Land", 0.4f});
    l.go(takeoff, "Jump", Json::array({when("Jump"), when("Grounded")}), 0.06f);
    // The take-off runs into Fall when it ends, with no condition, so a long drop keeps looping
    // there until the ground is reached.
    l.go("Jump", "Fall", Json::array(), 0.15f, 1.0f);
    // Grounded was required to jump and may still be on just after take-off. The exit time of 0.5
    // keeps the figure from landing before half the jump has played.
    l.go("Jump", "Land", Json::array({when("Grounded")}), 0.06f, 0.5f);
    // Covers walking off an edge without a jump.
    l.go(onFoot(), "Fall", Json::array({unless("Grounded")}), 0.25f);
    l.go("Fall", "Land", Json::array({when("Grounded")}), 0.05f);
    // Leaves at 0.55 of the landing, so the player can move on before the clip is over.
    backToFeet(l, "Land", playerBands(), 0.55f);
}

void crouching(Layer& l) {
    l.state({"Crouch", "Crouch", "Crouch", 2.5f, true});
    l.state({"Crouch Walk", "Crouch Walk", "Crouch", 0, true, &crouchGait()});
    l.go(onFoot(), "Crouch", Json::array({when("Crouch"), cond("Speed", "Less", kStill)}), 0.2f);
    l.go(onFoot(), "Crouch Walk", Json::array({when("Crouch"), cond("Speed", "Greater", kStill)}), 0.2f);
    l.go("Crouch", "Crouch Walk", Json::array({cond("Speed", "Greater", kStill)}), 0.2f);
    l.go("Crouch Walk", "Crouch", Json::array({cond("Speed", "Less", kStill)}), 0.2f);
    for (const char* from : {"Crouch", "Crouch Walk"})
        toFeet(l, {from}, playerBands(), 0.25f, -1.0f, Json::array({unless("Crouch")}));
}

// One boarding: the float steps the phases 1..6 (open, get in, close, sit, get out, shut); the first
// phase is the state the vehicle code plays by name.
void boarding(Animator& a, Layer& l, const std::string& kind, const char* getIn, const char* getOut) {
    // The parameter names are built from the kind: "Car" gives CarStatus and DriveCar. The state
    // names are built the same way, so several vehicles can share one layer without clashing.
    std::string status = kind + "Status", flag = "Drive" + kind;
    a.param(status, "float").param(flag, "bool");
    const std::string phases[] = {"Drive " + kind, kind + " Get In",  kind + " Close Door",
                                  kind + " Sit",   kind + " Get Out", kind + " Shut Door"};
    // The door and seat clips are the same for every kind; only getting in and out differ, and are
    // passed in.
    l.state({phases[0], "Car Open Door", "Board", 1.0f});
    l.state({phases[1], getIn, "Board", 1.2f});
    l.state({phases[2], "Car Close Door", "Board", 0.8f});
    l.state({phases[3], "Sit", "Drive", 2.0f, true});
    l.state({phases[4], getOut, "Board", 1.2f});
    l.state({phases[5], "Car Shut Door", "Board", 0.9f});
    // No cross-fades between phases: the vehicle code reads the new phase's time at once, and each
    // phase starts in the pose the last one ended in.
    for (int i = 1; i < 6; ++i) l.go(phases[i - 1], phases[i], Json::array({equals(status, i + 1)}), 0.0f);
    // Needs the flag off as well as 0.55 of the phase played. It returns to Idle only, and the
    // locomotion transitions take over from there if the figure is already moving.
    l.go(phases[5], "Idle", Json::array({unless(flag)}), 0.2f, 0.55f);
}

// The same scheme with three phases and no doors: status 2 starts the ride and 3 gets off. The
// first state has no transition leading to it, so it too must be played by name.
void bikeBoarding(Animator& a, Layer& l) {
    a.param("BikeStatus", "float").param("DriveBike", "bool");
    l.state({"Drive Bike", "Bike Mount", "Board", 1.1f});
    l.state({"Bike Ride", "Bike Ride", "Drive", 2.0f, true});
    l.state({"Bike Get Off", "Bike Dismount", "Board", 1.1f});
    l.go("Drive Bike", "Bike Ride", Json::array({equals("BikeStatus", 2)}), 0.0f);
    l.go("Bike Ride", "Bike Get Off", Json::array({equals("BikeStatus", 3)}), 0.0f);
    l.go("Bike Get Off", "Idle", Json::array({unless("DriveBike")}), 0.2f, 0.85f);
}

void casts(Animator& a, Layer& l) {
    a.param("Attack", "int");
    struct Cast {
        const char* state;
        const char* clip;
        float length;
        std::vector<Event> events;
    };
    // The order is the code: row i is entered when Attack equals i + 1, so 3 is Throw Ray. Moving
    // a row changes which number starts it. State and clip names are separate and can differ, as
    // in Stone From Up.
    const Cast all[] = {
        {"Smash Ground",
         "Smash Ground",
         1.3f,
         {{0.5f, "ActiveSmashGroundEffect"}, {0.95f, "DeActiveSmashGroundAttack"}}},
        {"Hit Ground",
         "Hit Ground",
         1.3f,
         {{0.2f, "ActiveHitGroundHandEffect"},
          {0.55f, "ActiveHitGroundEffect"},
          {0.95f, "DeActiveHitGroundAttack"}}},
        {"Throw Ray",
         "Throw Ray",
         1.4f,
         {{0.15f, "ActiveThrowRayHandAttack"}, {0.4f, "ActiveThrowRayAttack"}}},
        {"Stone From Up",
         "Stones From Up",
         1.4f,
         {{0.2f, "ActiveStoneFromUpHandAttack"},
          {0.5f, "ActiveStoneFromUpAttack"},
          {0.95f, "DeactiveStoneFromUp"}}},
        {"Throw Ice", "Throw Ice", 1.1f, {{0.45f, "ActiveThrowIceAttack"}, {0.95f, "DeactiveThrowIce"}}},
        {"Hand Particles",
         "Hand Particles",
         1.2f,
         {{0.25f, "ActiveHandParticlesAttack"}, {0.95f, "DeactiveHandParticles"}}},
    };
    // Every cast passes through this short state, which shows the Idle clip under a tag of its
    // own, before the feet take over.
    l.state({"Cast End", "Idle", "BTN", 0.2f});
    // The bound is the number of rows above and must grow with them. Attack is an int rather than
    // a trigger, so the code that sets it also has to set it back, or the cast could start again
    // from the feet.
    for (int i = 0; i < 6; ++i) {
        l.state({all[i].state, all[i].clip, "Cast", all[i].length, false, nullptr, all[i].events});
        l.go(onFoot(), all[i].state, Json::array({equals("Attack", i + 1)}), 0.1f);
        l.go(all[i].state, "Cast End", Json::array(), 0.15f, 1.0f);
    }
    backToFeet(l, "Cast End", playerBands(), 1.0f, 0.15f);
}

Json player(bool hero) {
    Animator a;
    // Grounded starts true because every foot state goes to Fall while it is off; otherwise the
    // player would begin by falling.
    a.param("Speed", "float").param("Strafe", "float").param("Grounded", "bool", 1).param("Crouch", "bool");
    a.param("Jump", "trigger").param("Melee", "trigger").param("Combo", "int").param("Hit", "trigger");
    a.param("Dead", "trigger");
    gunParameters(a);
    Layer& base = a.layer("Base Layer", "Idle");
    locomotion(base, playerBands());
    jumping(base);
    crouching(base);
    std::vector<std::string> canStrike = onFoot();
    canStrike.push_back("Land");
    // Copied before Hit joins canStrike, so a flinch does not restart itself. The punch and kick
    // states stay out of both lists.
    std::vector<std::string> canBeHit = canStrike;
    // The player strikes back out of a flinch, and a flinch never cuts the player's own swing short:
    // among several fighters a swing would otherwise never land.
    canStrike.push_back("Hit");
    melee(base, playerBands(), canStrike);
    canBeHit.insert(canBeHit.end(), {"Crouch", "Crouch Walk", "Jump", "Fall", "Block"});
    hitAndDeath(base, playerBands(), canBeHit);
    // Takes canStrike as it now stands, with Land and Hit, so the guard can go up straight out of
    // a flinch. Block is already among the states that can be hit.
    guarding(a, base, canStrike, playerBands());
    boarding(a, base, "Car", "Car Get In", "Car Get Out");
    boarding(a, base, "Tank", "Climb In", "Climb Out");
    boarding(a, base, "Heli", "Climb In", "Climb Out");
    bikeBoarding(a, base);
    // The casts are the only difference between the hero's animator and the player's.
    if (hero) casts(a, base);
    gunLayer(a, false);
    return a.json();
}

// ---- the street --------------------------------------------------------------------------------

void seatedDriver(Layer& l, const std::vector<std::string>& from) {
    // Getting out leads to Idle whatever the speed; locomotion then picks the right foot state.
    l.state({"Sit", "Sit", "Drive", 2.0f, true});
    l.go(from, "Sit", Json::array({when("Driving")}), 0.2f);
    l.go("Sit", "Idle", Json::array({unless("Driving")}), 0.25f);
}

// Pedestrians neither strike nor carry the gun layer. A hit makes them plead, from the foot states
// only, and they move again after 0.75 of it.
Json pedestrian() {
    Animator a;
    a.param("Speed", "float").param("Hitted", "trigger").param("Dead", "trigger").param("Driving", "bool");
    Layer& l = a.layer("Base Layer", "Idle");
    locomotion(l, pedestrianBands());
    l.state({"Plead", "Plead", "Hit", 1.6f});
    l.state({"Die", "Die", "Dead", 1.4f});
    l.go("", "Die", Json::array({when("Dead")}), 0.1f);
    l.go(names(pedestrianBands()), "Plead", Json::array({when("Hitted")}), 0.1f);
    backToFeet(l, "Plead", pedestrianBands(), 0.75f);
    seatedDriver(l, names(pedestrianBands()));
    return a.json();
}

// Gangsters and police fight and shoot with the player's names, and drive.
Json streetFighter() {
    // Gangsters and police share this one build, so both carry the Police flag; it matters only in
    // the gun layer, where it keeps the weapon up.
    Animator a;
    a.param("Speed", "float").param("Melee", "trigger").param("Combo", "int").param("Hit", "trigger");
    a.param("Dead", "trigger").param("Driving", "bool").param("Police", "bool");
    gunParameters(a);
    Layer& l = a.layer("Base Layer", "Idle");
    const std::vector<std::string> feet = names(footBands());
    locomotion(l, footBands());
    melee(l, footBands(), feet);
    std::vector<std::string> canBeHit = feet;
    // Unlike the player, these fighters can be knocked out of their own swing. Hit itself is not
    // listed, so a flinch plays through before the next one.
    canBeHit.insert(canBeHit.end(), {"Punch1", "Punch2", "Kick"});
    hitAndDeath(l, footBands(), canBeHit);
    seatedDriver(l, feet);
    gunLayer(a, true);
    return a.json();
}

Json passenger() {
    Animator a;
    a.param("Walk", "bool").param("Sit", "bool");
    Layer& l = a.layer("Base Layer", "Idle");
    l.state({"Idle", "Idle", "", 3.0f, true});
    // Takes the walk's period as a plain length and no gait, so no speed parameter is involved:
    // the walk keeps one pace while the flag is on.
    l.state({"Walk", "Walk", "Move", walkGait().period, true});
    l.state({"Sit", "Sit", "", 2.0f, true});
    // Sitting can start from any state, but standing up leads to Idle first, and walking follows
    // from there if Walk is on.
    l.go("", "Sit", Json::array({when("Sit")}), 0.3f);
    l.go("Sit", "Idle", Json::array({unless("Sit")}), 0.3f);
    l.go("Idle", "Walk", Json::array({when("Walk")}), 0.2f);
    l.go("Walk", "Idle", Json::array({unless("Walk")}), 0.2f);
    return a.json();
}

// The arena's melee fighter: chases on "Follow", strikes with the attack the code picks, and passes
// through a state tagged "RTA" before it may pick the next.
Json meleeEnemy() {
    Animator a;
    a.param("Follow", "bool").param("Attack", "bool").param("_AttackCode", "int").param("Die", "bool");
    // The chase plays at the run's own pace unless the code reports the agent's speed.
    a.param("Speed", "float", runGait().speed);
    Layer& l = a.layer("Base Layer", "Idle");
    l.state({"Idle", "Idle", "", 3.0f, true});
    l.state({"Run", "Run", "Move", 0, true, &runGait()});
    // The events switch the striking limb's collider on and off by method name, the right one here
    // and the leg's in Attack2, so the strings must match the receiving code exactly.
    l.state({"Attack1",
             "Punch1",
             "Attack",
             1.0f,
             false,
             nullptr,
             {{0.2f, "EnableRightCollider"}, {0.45f, "disableRightCollider"}}});
    l.state({"Attack2",
             "Kick",
             "Attack",
             1.2f,
             false,
             nullptr,
             {{0.36f, "EnableLegCollider"}, {0.62f, "disableLegCollider"}}});
    l.state({"Recover", "Recover", "RTA", 0.3f});
    l.state({"Die", "Die", "Dead", 1.5f});
    l.go("", "Die", Json::array({when("Die")}), 0.1f);
    l.go("Idle", "Run", Json::array({when("Follow")}), 0.15f);
    l.go("Run", "Idle", Json::array({unless("Follow")}), 0.15f);
    // Needs both the flag and a known code: with Attack on and any _AttackCode other than 1 or 2,
    // the enemy stays in Idle or Run.
    for (const char* from : {"Idle", "Run"}) {
        l.go(from, "Attack1", Json::array({when("Attack"), equals("_AttackCode", 1)}), 0.1f);
        l.go(from, "Attack2", Json::array({when("Attack"), equals("_AttackCode", 2)}), 0.1f);
    }
    // Both attacks play in full and then pass through Recover to Idle without conditions, so no
    // attack can lead directly into another.
    l.go("Attack1", "Recover", Json::array(), 0.1f, 1.0f);
    l.go("Attack2", "Recover", Json::array(), 0.1f, 1.0f);
    l.go("Recover", "Idle", Json::array(), 0.15f, 1.0f);
    return a.json();
}

}  // namespace

// Builds each document anew on every call. gangster.json and police.json have the same content, so
// a change to streetFighter alters both.
std::vector<AnimatorFile> animators() {
    return {
        {"player.json", player(false)},     {"hero.json", player(true)},
        {"pedestrian.json", pedestrian()},  {"gangster.json", streetFighter()},
        {"police.json", streetFighter()},   {"passenger.json", passenger()},
        {"melee_enemy.json", meleeEnemy()},
    };
}

}  // namespace humanoid

/*
 * Runs the layered state machine of an animator asset and turns the result into bone rotations.
 * Run-time values and layer states are built lazily: the public calls go through ready(), directly
 * or by way of a lookup, and it rebuilds them when the asset pointer has changed. A step first
 * moves each layer's time, queues the events passed and may start one transition per layer; the
 * queued events are sent after all layers have moved. The pose is then composed from the lowest
 * layer up and written to the rig. Parameters set between steps take effect when the next step
 * tests its transitions.
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace vb {

namespace {
// The limit applies to each event separately, so a state with three events can still queue 3000
// calls in one step.
constexpr int kMaxPassesPerStep = 1000;  // events of a very short looping state in one long step
}

void AnimationController::describe(TypeInfo<AnimationController>& t) {
    t.field("animator", &AnimationController::animator).field("updateMode", &AnimationController::updateMode);
}

void AnimationController::onCreate() {
    if (auto* system = engine().system<AnimationSystem>()) system->add(*this);
}

// ---- run-time state ----------------------------------------------------------------------------

const AnimatorAsset* AnimationController::ready() const {
    // Comparing the pointer lets the public animator field be swapped at any moment: the next
    // access starts the new asset from its defaults. Setting it to null and accessing the
    // controller in between also causes a fresh start when the same asset returns. This runs
    // inside const getters, which is why the run-time members are mutable.
    const AnimatorAsset* asset = animator.get();
    if (asset != builtFor_) {
        if (asset) reset(*asset);
        builtFor_ = asset;
    }
    return asset;
}

// Fills all three forms of each value whatever its declared type, so a default of 2.5 becomes 2.5,
// 2 and true. Each layer restarts in its default state at time 0 with no fade. Pointers into
// values_ or layers_ taken earlier must not be used after this.
void AnimationController::reset(const AnimatorAsset& asset) const {
    values_.assign(asset.parameters.size(), {});
    for (size_t i = 0; i < asset.parameters.size(); ++i) {
        const AnimatorParameter& p = asset.parameters[i];
        values_[i].f = p.defaultValue;
        values_[i].i = static_cast<int>(p.defaultValue);
        values_[i].b = p.defaultValue != 0.0f;
    }
    layers_.assign(asset.layers.size(), {});
    for (size_t i = 0; i < asset.layers.size(); ++i) {
        layers_[i].state = asset.layers[i].defaultState;
        layers_[i].weight = asset.layers[i].weight;
    }
}

std::string AnimationController::where() const {
    return "AnimationController on \"" + entity().name() + "\"";
}

// The first character of the key separates kinds of problem, such as "?" for an unknown parameter
// and "@" for an unknown state, so one name can be reported once for each kind. The set survives a
// change of animator, so a key already logged stays silent with the next asset.
void AnimationController::warnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) log(where() + ": " + text);
}

// Common lookup for the typed setters and getters. It sets value only when it returns non-null,
// and that pointer holds until the next reset. With boolean true, a Bool or a Trigger is accepted
// and kind is not consulted.
const AnimatorParameter* AnimationController::parameter(std::string_view name, bool boolean,
                                                        ParameterType kind, Value*& value) const {
    const AnimatorAsset* asset = ready();
    if (!asset) {
        warnOnce("", "has no animator; parameter \"" + std::string(name) + "\" ignored");
        return nullptr;
    }
    int index = asset->parameterIndex(name);
    if (index < 0) {
        warnOnce("?" + std::string(name), asset->source + " has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const AnimatorParameter& p = asset->parameters[index];
    bool fits =
        boolean ? (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) : p.type == kind;
    if (!fits) {
        warnOnce("!" + std::string(name), "parameter \"" + p.name + "\" of " + asset->source + " is a " +
                                              parameterTypeName(p.type) + ", not a " +
                                              (boolean ? "bool or trigger" : parameterTypeName(kind)));
        return nullptr;
    }
    value = &values_[index];
    return &p;
}

// ---- parameters --------------------------------------------------------------------------------

void AnimationController::setBool(std::string_view name, bool v) {
    Value* value = nullptr;
    if (parameter(name, true, ParameterType::Bool, value)) value->b = v;
}

bool AnimationController::getBool(std::string_view name) const {
    Value* value = nullptr;
    return parameter(name, true, ParameterType::Bool, value) && value->b;
}

void AnimationController::setTrigger(std::string_view name) {
    setBool(name, true);
}
void AnimationController::resetTrigger(std::string_view name) {
    setBool(name, false);
}

void AnimationController::setInt(std::string_view name, int v) {
    Value* value = nullptr;
    if (parameter(name, false, ParameterType::Int, value)) value->i = v;
}

int AnimationController::getInt(std::string_view name) const {
    Value* value = nullptr;
    return parameter(name, false, ParameterType::Int, value) ? value->i : 0;
}

void AnimationController::setFloat(std::string_view name, float v) {
    Value* value = nullptr;
    if (!parameter(name, false, ParameterType::Float, value)) return;
    value->f = v;
    // Clears the spring's speed, so a later damped call starts from rest at the new value instead
    // of carrying on an older movement.
    value->velocity = 0.0f;
}

void AnimationController::setFloat(std::string_view name, float v, float dampTime, float deltaTime) {
    Value* value = nullptr;
    if (!parameter(name, false, ParameterType::Float, value)) return;
    // With no damping time the value is assigned at once and smoothDamp is not called.
    if (dampTime <= 0.0f) {
        value->f = v;
        value->velocity = 0.0f;
        return;
    }
    value->f = math::smoothDamp(value->f, v, value->velocity, dampTime, deltaTime);
}

float AnimationController::getFloat(std::string_view name) const {
    Value* value = nullptr;
    return parameter(name, false, ParameterType::Float, value) ? value->f : 0.0f;
}

// Logs nothing when the name is unknown, so callers can probe for optional parameters without
// using up the one warning.
bool AnimationController::hasParameter(std::string_view name) const {
    const AnimatorAsset* asset = ready();
    return asset && asset->parameterIndex(name) >= 0;
}

// ---- layers and states -------------------------------------------------------------------------

const AnimationController::LayerRun* AnimationController::layerRun(int layer) const {
    // ready() has to come before the range check, because it may rebuild layers_ with another
    // size. A non-null result therefore also means that animator is set and that the index is
    // valid for its layers, which the callers rely on.
    if (!ready()) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        warnOnce("#" + std::to_string(layer),
                 "no layer " + std::to_string(layer) + " in " + animator->source);
        return nullptr;
    }
    return &layers_[layer];
}

AnimationController::LayerRun* AnimationController::layerRun(int layer) {
    // Removing const is allowed here because layers_ is mutable.
    return const_cast<LayerRun*>(static_cast<const AnimationController*>(this)->layerRun(layer));
}

int AnimationController::layerCount() const {
    return ready() ? static_cast<int>(layers_.size()) : 0;
}

int AnimationController::layerIndex(std::string_view name) const {
    const AnimatorAsset* asset = ready();
    return asset ? asset->layerIndex(name) : -1;
}

std::string AnimationController::layerName(int layer) const {
    return layerRun(layer) ? animator->layers[layer].name : std::string();
}

float AnimationController::layerWeight(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run ? run->weight : 0.0f;
}

void AnimationController::setLayerWeight(int layer, float weight) {
    // Layer 0 stores the weight too and layerWeight returns it, but applyPose uses 1 for that
    // layer.
    if (LayerRun* run = layerRun(layer)) run->weight = std::clamp(weight, 0.0f, 1.0f);
}

void AnimationController::play(std::string_view stateName, int layer, float normalizedTime) {
    LayerRun* run = layerRun(layer);
    if (!run) return;
    const AnimatorLayer& desc = animator->layers[layer];
    int state = desc.stateIndex(stateName);
    if (state < 0) {
        warnOnce("@" + std::to_string(layer) + std::string(stateName),
                 "no state \"" + std::string(stateName) + "\" on layer \"" + desc.name + "\" of " +
                     animator->source);
        return;
    }
    // kKeepTime is NaN, which compares unequal even to itself, so it has to be detected with
    // isnan.
    bool keep = std::isnan(normalizedTime);
    if (keep && run->next == state) {  // already fading into it: finish the fade now
        run->state = state;
        run->time = run->nextTime;
    } else if (!keep || run->state != state || run->next >= 0) {
        run->state = state;
        run->time = keep ? 0.0f : normalizedTime;
    }
    // Any fade ends here, so the state chosen above shows at full strength from the next pose.
    run->next = -1;
}

void AnimationController::forceNormalizedTime(float normalizedTime, int layer) {
    // Moves only the current state, not the one being faded in. The next step measures from the
    // new time, so events between the old and new positions do not fire.
    if (LayerRun* run = layerRun(layer)) run->time = normalizedTime;
}

float AnimationController::normalizedTime(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run ? run->time : 0.0f;
}

// During a fade this is still the outgoing state, since run->state changes only when the fade
// completes. The same holds for the tag, length and time getters.
std::string AnimationController::currentStateName(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run ? animator->layers[layer].states[run->state].name : std::string();
}

std::string AnimationController::currentStateTag(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run ? animator->layers[layer].states[run->state].tag : std::string();
}

bool AnimationController::hasTag(std::string_view tag, int layer) const {
    const LayerRun* run = layerRun(layer);
    return run && animator->layers[layer].states[run->state].tag == tag;
}

float AnimationController::currentStateLength(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run ? animator->layers[layer].states[run->state].length : 0.0f;
}

bool AnimationController::isInTransition(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run && run->next >= 0;
}

std::string AnimationController::nextStateName(int layer) const {
    const LayerRun* run = layerRun(layer);
    return run && run->next >= 0 ? animator->layers[layer].states[run->next].name : std::string();
}

Transform* AnimationController::boneTransform(HumanBone bone) const {
    const HumanoidRig* rig = getComponent<HumanoidRig>();
    return rig ? rig->boneTransform(bone) : nullptr;
}

// ---- stepping ----------------------------------------------------------------------------------

void AnimationController::update(float deltaTime) {
    // The pose comes second so that it already shows transitions taken in this step and changes
    // made by event handlers.
    advance(deltaTime);
    applyPose();
}

float AnimationController::rate(const AnimatorState& state) const {
    float speed = state.speed * (state.speedParameter >= 0 ? values_[state.speedParameter].f : 1.0f);
    return std::max(0.0f, speed) / state.length;
}

// Events at e + k (k = 0, 1, ... for looping states, k = 0 otherwise) inside [from, to).
static void collectEvents(const AnimatorState& state, float from, float to,
                          std::vector<const AnimationEventDesc*>& out) {
    // The range includes from and excludes to, and each step begins where the last one ended, so
    // an event exactly on a boundary fires once, in the later step. A state that did not move
    // fires nothing.
    if (!(to > from)) return;
    for (const AnimationEventDesc& e : state.events) {
        if (!state.loop) {
            if (from <= e.time && e.time < to) out.push_back(&e);
            continue;
        }
        // The first pass in which the event can lie at or after from. For an event at 0.25 and a
        // step from 1.5 to 2.5, ceil(1.25) gives pass 2, so it fires at 2.25 and the next
        // candidate, 3.25, is outside. Repeats are added event by event, so out follows the
        // asset's event order, not time order.
        float pass = std::max(0.0f, std::ceil(from - e.time));
        for (int n = 0; e.time + pass < to && n < kMaxPassesPerStep; ++n, pass += 1.0f)
            if (e.time + pass >= from) out.push_back(&e);
    }
}

static bool exitReached(const AnimatorState& state, float exitTime, float from, float to) {
    // Once a non-looping state has passed its exit time this stays true, so the transition can
    // still fire later when its conditions come to hold.
    if (!state.loop) return to >= exitTime;
    // An exit time of 1 or more on a looping state is one point in total time, crossed once: 2.5
    // means halfway through the third pass.
    if (exitTime >= 1.0f) return from <= exitTime && exitTime < to;
    if (!(to > from)) return false;
    // Below 1 the exit point returns in every pass. With exit time 0.8, a step from 2.7 to 2.9
    // finds 2.8 and succeeds, while one from 2.85 to 2.95 would have to reach 3.8 and fails. The
    // conditions must hold in the very step that crosses the point.
    float pass = std::max(0.0f, std::ceil(from - exitTime));
    return exitTime + pass < to;
}

// All conditions must hold together, and a transition without any passes at once. Nothing is
// changed here; triggers are cleared only in begin, so a trigger tested by a transition that is
// not taken stays set.
bool AnimationController::conditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = animator->parameters[c.parameter].type == ParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v.b;
                break;
            case ConditionMode::IfNot:
                holds = !v.b;
                break;
            case ConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = number < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case ConditionMode::NotEquals:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void AnimationController::begin(const AnimatorTransition& t, LayerRun& run) {
    // Clears the triggers before the fade starts, so one setTrigger call cannot start a second
    // transition. Layers are stepped in order, so a higher layer testing the same trigger in this
    // step already sees it cleared.
    for (const TransitionCondition& c : t.conditions)
        if (animator->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter].b = false;
    // An instant switch never sets next, so a layer with next >= 0 has a positive fadeDuration.
    // applyPose divides by it.
    if (t.duration <= 0.0f) {
        run.state = t.to;
        run.time = t.offset;
        run.next = -1;
        return;
    }
    run.next = t.to;
    run.nextTime = t.offset;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = t.duration;
}

void AnimationController::advanceLayer(const AnimatorLayer& layer, LayerRun& run, float dt,
                                       std::vector<PendingEvent>& out) {
    std::vector<const AnimationEventDesc*> events;
    // Moves one state's time, queues the events passed on the way and returns the time before the
    // move, which the exit time test needs. The events buffer is shared between calls and must be
    // emptied first, as collectEvents only appends.
    auto step = [&](int stateIndex, float& time) {
        const AnimatorState& state = layer.states[stateIndex];
        float from = time;
        time += rate(state) * dt;
        events.clear();
        collectEvents(state, from, time, events);
        for (const AnimationEventDesc* e : events) out.push_back({e, &state});
        return from;
    };

    if (run.next >= 0) {  // cross-fading: both states run, both fire their events
        step(run.state, run.time);
        step(run.next, run.nextTime);
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeDuration) {
            run.state = run.next;
            run.time = run.nextTime;
            run.next = -1;
        }
        // No transition is tested while a fade runs, not even in the step that completes it, so a
        // fade can be cut short only through play or a change of animator.
        return;
    }
    const AnimatorState& state = layer.states[run.state];
    float from = step(run.state, run.time);
    // List order is priority: the first transition that passes wins and the loop ends. It has to
    // end there, since begin may have changed run.state while state and from still describe the
    // old one.
    for (const AnimatorTransition& t : layer.transitions) {
        // A negative from means the transition can leave any state. Such a transition skips its
        // own destination unless canTransitionToSelf is set, otherwise a condition that stays true
        // would restart the state again and again.
        if (t.from >= 0 ? t.from != run.state : (t.to == run.state && !t.canTransitionToSelf)) continue;
        if (t.hasExitTime && !exitReached(state, t.exitTime, from, run.time)) continue;
        if (!conditionsHold(t)) continue;
        begin(t, run);
        break;
    }
}

void AnimationController::advance(float deltaTime) {
    const AnimatorAsset* asset = ready();
    if (!asset) return;
    Asset<AnimatorAsset> keep = animator;  // an event may swap the animator
    // Events are collected first and sent after the layer loop, because a handler may call play or
    // swap the animator, which would alter layers_ while it is being walked. The entries point
    // into the asset, so it has to outlive the sending.
    std::vector<PendingEvent> pending;
    for (size_t i = 0; i < layers_.size(); ++i)
        advanceLayer(asset->layers[i], layers_[i], deltaTime, pending);
    for (const PendingEvent& p : pending) {
        // Tested before each event, since a handler may disable or destroy this component; the
        // remaining events are then dropped.
        if (!isActiveAndEnabled() || destroyed()) break;
        fire(p);
    }
}

void AnimationController::fire(const PendingEvent& p) {
    const std::string& method = p.event->method;
    // Looks for a live component with the method before sending, so that a misspelled event name
    // leaves one log line.
    bool received = std::any_of(entity().components().begin(), entity().components().end(),
                                [&](const auto& c) { return !c->destroyed() && c->type().method(method); });
    if (!received) {
        warnOnce("=" + method, "event \"" + method + "\" of state \"" + p.state->name + "\" in " +
                                   animator->source + ": no component on the entity has that method");
        return;
    }
    engine().sendMessage(entity(), method, p.event->argument);
}

// ---- pose --------------------------------------------------------------------------------------

void AnimationController::applyPose() {
    const AnimatorAsset* asset = ready();
    const HumanoidRig* rig = getComponent<HumanoidRig>();
    if (asset && rig && !asset->clips.empty()) {
        std::array<Quat, kHumanBoneCount> pose;
        // Starting from the rest rotations on each call keeps results from piling up between
        // frames and returns bones that no layer animates to rest.
        for (int b = 0; b < kHumanBoneCount; ++b) pose[b] = rig->restRotation(static_cast<HumanBone>(b));
        for (size_t li = 0; li < layers_.size(); ++li) {
            const AnimatorLayer& layer = asset->layers[li];
            const LayerRun& run = layers_[li];
            float weight = li == 0 ? 1.0f : run.weight;
            if (weight <= 0.0f) continue;
            // An empty result means the state has no track for the bone, which differs from a
            // track that holds the rest rotation: the first lets lower layers show through, the
            // second covers them.
            auto sample = [&](int stateIndex, float time, HumanBone bone) -> std::optional<Quat> {
                const AnimatorState& s = layer.states[stateIndex];
                const BoneTrack* track = s.clip >= 0 ? asset->clips[s.clip].track(bone) : nullptr;
                if (!track) return std::nullopt;
                // A looping state at 2.3 samples at 0.3, while a non-looping one stays at 1 and so
                // holds its last pose.
                float t = s.loop ? time - std::floor(time) : std::min(time, 1.0f);
                // The key is multiplied on the right of the rest rotation, so it turns the bone
                // about its own axes at rest, and an identity key gives exactly the rest pose.
                return rig->restRotation(bone) * track->sample(t);
            };
            for (int b = 0; b < kHumanBoneCount; ++b) {
                HumanBone bone = static_cast<HumanBone>(b);
                if (!layer.affects(bone)) continue;
                const Quat below = pose[b];
                std::optional<Quat> from = sample(run.state, run.time, bone);
                std::optional<Quat> to = run.next >= 0 ? sample(run.next, run.nextTime, bone) : std::nullopt;
                if (!from && !to) continue;  // this layer leaves the bone to the layers below
                // When only one side of a fade animates the bone, the result of the lower layers
                // stands in for the other, so the bone eases in or out of this layer without a
                // jump.
                Quat value = from.value_or(below);
                if (run.next >= 0) {
                    // With 0.1 of 0.4 seconds elapsed f is 0.25, a quarter of the way to the next
                    // state. Right after begin it is 0, so the pose still matches the outgoing
                    // state.
                    float f = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
                    value = glm::slerp(value, to.value_or(below), f);
                }
                // The layer weight is applied after the fade: 0.25 moves the bone a quarter of the
                // way from the lower layers' result to this layer's.
                pose[b] = glm::slerp(below, value, weight);
            }
        }
        // Written only once all layers are blended, and bones for which the rig has no transform
        // are skipped.
        for (int b = 0; b < kHumanBoneCount; ++b)
            if (Transform* t = rig->boneTransform(static_cast<HumanBone>(b))) t->localRotation(pose[b]);
    }
    // Invoked even when there is no rig or no clip and nothing was written, so listeners cannot
    // take it as proof of a new pose.
    poseApplied.invoke(*this);
}

}  // namespace vb

/*
 * Turns an animator's JSON document into an AnimatorAsset whose parts refer to each other by index
 * instead of by name. The load functions lead to parse, which runs a Parser over the document and
 * returns either a finished asset or null with a message. Parameters and clips are read before
 * layers, and a layer's states before its transitions, because each later part looks up names in
 * the earlier ones. The first problem ends the reading, and each level it passes on the way out
 * adds its place in front of the message.
 */
#include "platform/animation/AnimatorAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace vb {

using json = nlohmann::json;

// The words match the type names accepted in the document, so messages speak the author's
// language. The question mark covers a value outside the enum.
const char* parameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "int";
        case ParameterType::Float:
            return "float";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Exact, case-sensitive search that gives -1 when nothing matches. The parser also uses it to spot
// duplicates, by asking before it adds the new state.
int AnimatorLayer::stateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// An empty mask means no restriction, so a layer without one moves the whole body.
bool AnimatorLayer::affects(HumanBone bone) const {
    return mask.empty() || std::find(mask.begin(), mask.end(), bone) != mask.end();
}

// Gives -1 for an unknown name. While a document is being read it sees only the parameters added
// so far.
int AnimatorAsset::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorAsset::layerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads one animator document; the first problem stops it with a message naming where it is.
class Parser {
public:
    // Fills the given asset in place and keeps a reference to it, so the asset must outlive the
    // parser. After a failure the asset is half filled and has to be dropped.
    explicit Parser(AnimatorAsset& out) : out_(out) {}
    // Meaningful only after a method has returned false.
    std::string error;

    // The order of these steps is fixed, whatever the order of keys in the document: states hold
    // clip and parameter indices, and conditions hold parameter indices. Parameters and clips may
    // be left out, but at least one layer is required.
    bool document(const json& j) {
        if (!j.is_object()) return fail("expected an object");
        if (!onlyKeys(j, {"parameters", "clips", "layers"})) return false;
        if (j.contains("parameters") && !parameters(j["parameters"])) return false;
        if (j.contains("clips") && !clips(j["clips"])) return false;
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
            return fail("needs a list of \"layers\"");
        for (const auto& l : j["layers"]) {
            AnimatorLayer layer;
            // The local variable hides the method of the same name, hence the explicit this. The
            // layer joins the asset only once it is complete, so its duplicate check does not find
            // itself.
            if (!this->layer(l, layer)) return false;
            out_.layers.push_back(std::move(layer));
        }
        return true;
    }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
    // Puts the place in front of an error already set, and does nothing on success. A bad length
    // in Walk becomes: layer "Base": state "Walk": "length" must be above 0. The parse function
    // adds the document's name in front of that.
    bool within(const std::string& where, bool ok) {
        if (!ok) error = where + ": " + error;
        return ok;
    }
    // Rejects keys it does not know, so a misspelt optional key is reported instead of quietly
    // leaving the default in force. The value must already be known to be an object, because other
    // JSON values have no keys to iterate.
    bool onlyKeys(const json& j, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
                return fail("unknown key \"" + key + "\"");
        }
        return true;
    }
    // A missing key counts as success and leaves the variable alone, so the defaults set by the
    // caller or the struct stay in force. The flag and text readers work the same way.
    bool number(const json& j, const char* key, float& v) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>()))
            return fail(std::string("\"") + key + "\" must be a number");
        v = j[key].get<float>();
        return true;
    }
    // Being required means the key must be present; an empty string still passes, and callers that
    // need more check it themselves.
    bool text(const json& j, const char* key, std::string& v, bool required = false) {
        if (!j.contains(key)) return required ? fail(std::string("needs \"") + key + "\"") : true;
        if (!j[key].is_string()) return fail(std::string("\"") + key + "\" must be a string");
        v = j[key].get<std::string>();
        return true;
    }
    bool flag(const json& j, const char* key, bool& v) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return fail(std::string("\"") + key + "\" must be true or false");
        v = j[key].get<bool>();
        return true;
    }

    bool parameters(const json& list) {
        if (!list.is_array()) return fail("\"parameters\" must be a list");
        for (const auto& p : list) {
            AnimatorParameter param;
            std::string type;
            if (!p.is_object()) return fail("a parameter must be an object");
            if (!onlyKeys(p, {"name", "type", "default"}) || !text(p, "name", param.name, true) ||
                !text(p, "type", type, true))
                return within("parameter", false);
            const std::string where = "parameter \"" + param.name + "\"";
            // Names must be unique, since conditions and speed parameters find a parameter by name
            // alone.
            if (out_.parameterIndex(param.name) >= 0) return fail(where + " is listed twice");
            if (type == "bool")
                param.type = ParameterType::Bool;
            else if (type == "int")
                param.type = ParameterType::Int;
            else if (type == "float")
                param.type = ParameterType::Float;
            else if (type == "trigger")
                param.type = ParameterType::Trigger;
            else
                return fail(where + ": unknown type \"" + type + "\" (bool, int, float or trigger)");
            // Read last, because the accepted JSON type depends on the parameter type settled just
            // above.
            if (p.contains("default") && !defaultValue(p["default"], param)) return within(where, false);
            out_.parameters.push_back(std::move(param));
        }
        return true;
    }
    // Defaults of all types share one float field: true is stored as 1, false as 0 and the integer
    // 3 as 3. An int parameter takes only a JSON integer, so 3.0 is refused.
    bool defaultValue(const json& v, AnimatorParameter& param) {
        switch (param.type) {
            case ParameterType::Bool:
            case ParameterType::Trigger:
                if (!v.is_boolean()) return fail("\"default\" must be true or false");
                param.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
                return true;
            case ParameterType::Int:
                if (!v.is_number_integer()) return fail("\"default\" must be an integer");
                param.defaultValue = static_cast<float>(v.get<int>());
                return true;
            case ParameterType::Float:
                if (!v.is_number() || !std::isfinite(v.get<double>()))
                    return fail("\"default\" must be a number");
                param.defaultValue = v.get<float>();
                return true;
        }
        return false;
    }

    bool clips(const json& map) {
        if (!map.is_object()) return fail("\"clips\" must be an object of named clips");
        // The keys of a JSON object are unique, so there is no check for duplicates. This JSON
        // type keeps them sorted, so clip indices follow the alphabet and not the document: Wave
        // written before Squat still gets index 1.
        for (const auto& [name, body] : map.items()) {
            AnimationClip clip;
            clip.name = name;
            // The clip parser writes its message straight into this parser's error, so only the
            // clip's name has to be added.
            if (!AnimationClip::parse(body, clip, error)) return within("clip \"" + name + "\"", false);
            out_.clips.push_back(std::move(clip));
        }
        return true;
    }

    bool layer(const json& j, AnimatorLayer& layer) {
        if (!j.is_object()) return fail("a layer must be an object");
        // The name is read before the other keys are checked, so that later messages can say which
        // layer they mean.
        if (!text(j, "name", layer.name, true)) return within("layer", false);
        const std::string where = "layer \"" + layer.name + "\"";
        if (out_.layerIndex(layer.name) >= 0) return fail(where + " is listed twice");
        // The chain stops at the first failure, which keeps that message from being overwritten.
        // States must come before transitions, which turn state names into indices of this layer.
        if (!onlyKeys(j, {"name", "weight", "defaultState", "mask", "states", "transitions"}) ||
            !number(j, "weight", layer.weight) || !mask(j, layer) || !states(j, layer) ||
            !transitions(j, layer))
            return within(where, false);
        std::string first;
        if (!text(j, "defaultState", first)) return within(where, false);
        // A missing or empty name leaves the layer's built-in starting state.
        if (!first.empty()) {
            layer.defaultState = layer.stateIndex(first);
            if (layer.defaultState < 0) return fail(where + ": no state \"" + first + "\" to start in");
        }
        return true;
    }
    bool mask(const json& j, AnimatorLayer& layer) {
        // No mask and an empty list come to the same thing: the layer affects all bones.
        if (!j.contains("mask")) return true;
        if (!j["mask"].is_array()) return fail("\"mask\" must be a list of bone names");
        for (const auto& b : j["mask"]) {
            // An entry that is not a string takes the same path as an unknown name, and the
            // message prints it as it stood in the JSON.
            auto bone = b.is_string() ? humanBoneFromName(b.get<std::string>()) : std::nullopt;
            if (!bone) return fail("\"mask\": unknown bone " + b.dump());
            layer.mask.push_back(*bone);
        }
        return true;
    }
    bool states(const json& j, AnimatorLayer& layer) {
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            return fail("needs a list of \"states\"");
        for (const auto& s : j["states"]) {
            AnimatorState state;
            if (!this->state(s, state)) return false;
            // Asked before the new state is added, so any match is an earlier state with the same
            // name.
            if (layer.stateIndex(state.name) >= 0)
                return fail("state \"" + state.name + "\" is listed twice");
            layer.states.push_back(std::move(state));
        }
        return true;
    }
    // Reads the plain values first and resolves names afterwards. Each later check runs only while
    // ok still holds, so the first message is the one that gets reported.
    bool state(const json& j, AnimatorState& state) {
        if (!j.is_object()) return fail("a state must be an object");
        if (!text(j, "name", state.name, true)) return within("state", false);
        std::string clipName, speedParameter;
        bool ok =
            onlyKeys(j, {"name", "tag", "length", "speed", "speedParameter", "loop", "clip", "events"}) &&
            text(j, "tag", state.tag) && number(j, "length", state.length) &&
            number(j, "speed", state.speed) && flag(j, "loop", state.loop) && text(j, "clip", clipName) &&
            text(j, "speedParameter", speedParameter) && events(j, state);
        // Normalised time is elapsed time divided by this length, so zero cannot be allowed.
        if (ok && !(state.length > 0.0f)) ok = fail("\"length\" must be above 0");
        // A negative speed only makes sense against a parameter that runs negative too (backing off,
        // stepping left); the product never plays below 0.
        if (ok && state.speed < 0.0f && speedParameter.empty())
            ok = fail("\"speed\" may not be negative without a \"speedParameter\"");
        // A state may do without a clip; it then still has a length, a clock and events.
        if (ok && !clipName.empty()) {
            state.clip = clipIndex(clipName);
            if (state.clip < 0) ok = fail("no clip \"" + clipName + "\"");
        }
        // The parameter multiplies the state's speed, so it has to be a float one. The type is
        // looked at only after the index is known to be valid.
        if (ok && !speedParameter.empty()) {
            state.speedParameter = out_.parameterIndex(speedParameter);
            if (state.speedParameter < 0 ||
                out_.parameters[state.speedParameter].type != ParameterType::Float)
                ok = fail("\"speedParameter\" must name a float parameter");
        }
        return within("state \"" + state.name + "\"", ok);
    }
    // Finds only clips already stored in the asset, which is why the clips are read before any
    // layer.
    int clipIndex(const std::string& name) const {
        for (size_t i = 0; i < out_.clips.size(); ++i)
            if (out_.clips[i].name == name) return static_cast<int>(i);
        return -1;
    }
    bool events(const json& j, AnimatorState& state) {
        if (!j.contains("events")) return true;
        if (!j["events"].is_array()) return fail("\"events\" must be a list");
        for (const auto& e : j["events"]) {
            AnimationEventDesc event;
            if (!e.is_object()) return fail("an event must be an object");
            if (!onlyKeys(e, {"time", "method", "argument"}) || !number(e, "time", event.time) ||
                !text(e, "method", event.method, true))
                return within("event", false);
            // The text reader accepts an empty string, but an event without a method name could
            // reach no receiver.
            if (event.method.empty()) return fail("event: \"method\" may not be empty");
            if (e.contains("argument") && !argument(e["argument"], event.argument))
                return within("event \"" + event.method + "\"", false);
            state.events.push_back(std::move(event));
        }
        // Puts the events in time order whatever their order in the document. The sort is stable,
        // so events at the same time keep the order in which they were written.
        std::stable_sort(
            state.events.begin(), state.events.end(),
            [](const AnimationEventDesc& a, const AnimationEventDesc& b) { return a.time < b.time; });
        return true;
    }
    // The integer test must come before the general number test, which is also true for integers.
    // So 2 is passed on as an int and 2.0 as a float.
    bool argument(const json& v, Arg& arg) {
        if (v.is_boolean())
            arg = v.get<bool>();
        else if (v.is_number_integer())
            arg = v.get<int>();
        else if (v.is_number())
            arg = v.get<float>();
        else if (v.is_string())
            arg = v.get<std::string>();
        else
            return fail("\"argument\" must be a bool, a number or a string");
        return true;
    }

    bool transitions(const json& j, AnimatorLayer& layer) {
        if (!j.contains("transitions")) return true;
        if (!j["transitions"].is_array()) return fail("\"transitions\" must be a list");
        // Two lists are filled and then joined, so each group keeps its document order. Idle to
        // Walk, any to Dead, Walk to Idle ends up as any to Dead, Idle to Walk, Walk to Idle.
        std::vector<AnimatorTransition> any, fromState;
        for (const auto& t : j["transitions"]) {
            AnimatorTransition transition;
            if (!this->transition(t, layer, transition)) return false;
            (transition.from < 0 ? any : fromState).push_back(std::move(transition));
        }
        // Transitions from any state are looked at first, as the state machine reads them.
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        return true;
    }
    bool transition(const json& j, const AnimatorLayer& layer, AnimatorTransition& t) {
        if (!j.is_object()) return fail("a transition must be an object");
        std::string from, to;
        bool any = false;
        // Marks the exit time as not given, since the number reader leaves the value alone when
        // the key is missing. An exit time of 0 is therefore a real one.
        t.exitTime = -1.0f;
        bool ok = onlyKeys(j, {"from", "any", "to", "conditions", "exitTime", "duration", "offset",
                               "canTransitionToSelf"}) &&
                  text(j, "from", from) && flag(j, "any", any) && text(j, "to", to, true) &&
                  number(j, "exitTime", t.exitTime) && number(j, "duration", t.duration) &&
                  number(j, "offset", t.offset) && flag(j, "canTransitionToSelf", t.canTransitionToSelf);
        const std::string where = "transition " +
                                  (any ? std::string("from any state") : "from \"" + from + "\"") + " to \"" +
                                  to + "\"";
        if (!ok) return within(where, false);
        // True when both are given (true == true) and when neither is (false == false), so exactly
        // one of the two must be present.
        if (any == !from.empty()) return fail(where + ": give either \"from\" or \"any\": true");
        // A source of -1 stands for any state, and the grouping of transitions relies on that. An
        // unknown name gives -1 as well, so it has to be rejected below before it could pass for
        // one.
        t.from = any ? -1 : layer.stateIndex(from);
        t.to = layer.stateIndex(to);
        if (!any && t.from < 0) return fail(where + ": no state \"" + from + "\"");
        if (t.to < 0) return fail(where + ": no state \"" + to + "\"");
        if (t.duration < 0.0f) return fail(where + ": \"duration\" may not be negative");
        t.hasExitTime = t.exitTime >= 0.0f;
        // Read after the exit time is settled, because the check that follows needs to know about
        // both.
        if (j.contains("conditions") && !conditions(j["conditions"], t)) return within(where, false);
        // Without either it would fire on every frame.
        if (!t.hasExitTime && t.conditions.empty()) return fail(where + ": needs conditions or an exit time");
        return true;
    }
    // Appends in document order. Each condition stores the parameter's index, so the parameter
    // must be declared in the same document.
    bool conditions(const json& list, AnimatorTransition& t) {
        if (!list.is_array()) return fail("\"conditions\" must be a list");
        for (const auto& c : list) {
            TransitionCondition condition;
            std::string parameter, mode;
            if (!c.is_object()) return fail("a condition must be an object");
            if (!onlyKeys(c, {"parameter", "mode", "threshold"}) || !text(c, "parameter", parameter, true) ||
                !text(c, "mode", mode, true) || !number(c, "threshold", condition.threshold))
                return within("condition", false);
            condition.parameter = out_.parameterIndex(parameter);
            if (condition.parameter < 0) return fail("condition: no parameter \"" + parameter + "\"");
            // The index has to be checked first, as the parameter's type decides which modes are
            // allowed.
            if (!conditionMode(mode, out_.parameters[condition.parameter], condition))
                return within("condition on \"" + parameter + "\"", false);
            t.conditions.push_back(condition);
        }
        return true;
    }
    // If and IfNot belong to bools and triggers, the comparing modes to ints and floats. Greater
    // on a bool gives true != false and If on a float gives false != true, so both are refused.
    bool conditionMode(const std::string& mode, const AnimatorParameter& p, TransitionCondition& c) {
        bool boolean = p.type == ParameterType::Bool || p.type == ParameterType::Trigger;
        if (mode == "If")
            c.mode = ConditionMode::If;
        else if (mode == "IfNot")
            c.mode = ConditionMode::IfNot;
        else if (mode == "Greater")
            c.mode = ConditionMode::Greater;
        else if (mode == "Less")
            c.mode = ConditionMode::Less;
        else if (mode == "Equals")
            c.mode = ConditionMode::Equals;
        else if (mode == "NotEquals")
            c.mode = ConditionMode::NotEquals;
        else
            return fail("unknown mode \"" + mode + "\"");
        bool truthMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
        if (boolean != truthMode)
            return fail("mode \"" + mode + "\" does not apply to a " + parameterTypeName(p.type) +
                        " parameter");
        return true;
    }

    AnimatorAsset& out_;
};

}  // namespace

// On success the error text is left untouched, so callers should test the returned pointer and not
// the string.
std::shared_ptr<const AnimatorAsset> AnimatorAsset::parse(const json& j, const std::string& displayName,
                                                          std::string& error) {
    auto asset = std::make_shared<AnimatorAsset>();
    asset->source = displayName;
    // The parser writes through a reference while the asset is still mutable; callers receive it
    // as const and can share it.
    Parser parser(*asset);
    if (!parser.document(j)) {
        error = displayName + ": " + parser.error;
        return nullptr;
    }
    return asset;
}

// The path is used only to open the file. Messages and the asset's source carry the display name
// instead.
std::shared_ptr<const AnimatorAsset> AnimatorAsset::loadFile(const std::filesystem::path& file,
                                                             const std::string& displayName,
                                                             std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = displayName + ": cannot be read";
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which is tested next.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = displayName + ": not valid JSON";
        return nullptr;
    }
    return parse(j, displayName, error);
}

// Opens the request's file but passes its path on as the display name, so that is what messages
// show.
std::shared_ptr<const AnimatorAsset> AnimatorAsset::loadAsset(const AssetRequest& request,
                                                              std::string& error) {
    return loadFile(request.file, request.path, error);
}

}  // namespace vb

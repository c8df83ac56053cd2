/*
 * Builds per-bone key tracks from JSON and samples them at a normalised time. Loading goes bone by
 * bone: each key is checked and converted, then the bone's keys are sorted by time before the
 * track is stored. Both samplers share one key search, which needs that order and at least one
 * key. Tracks filled by other means have to keep the same two rules.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace vb {

// The two keys around a time and how far along from the first to the second.
static void bracket(const std::vector<BoneKey>& keys, float time, const BoneKey*& a, const BoneKey*& b,
                    float& t) {
    // Outside the keyed range both pointers get the same key and t stays 0, so the pose holds at
    // the first or last key instead of extrapolating.
    t = 0.0f;
    if (keys.size() == 1 || time <= keys.front().time) {
        a = b = &keys.front();
        return;
    }
    if (time >= keys.back().time) {
        a = b = &keys.back();
        return;
    }
    // The early returns guarantee a key on each side of time here, so neither next - 1 nor next
    // leaves the vector. With keys at 0, 0.5 and 1, time 0.6 gives the keys at 0.5 and 1 and t =
    // 0.2.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float s, const BoneKey& k) { return s < k.time; });
    a = &*(next - 1);
    b = &*next;
    float span = b->time - a->time;
    t = span > 0.0f ? (time - a->time) / span : 1.0f;
}

Quat BoneTrack::sample(float time) const {
    const BoneKey *a, *b;
    float t;
    bracket(keys, time, a, b, t);
    return glm::slerp(a->rotation, b->rotation, t);
}

Vec3 BoneTrack::sampleOffset(float time) const {
    const BoneKey *a, *b;
    float t;
    bracket(keys, time, a, b, t);
    return glm::mix(a->offset, b->offset, t);
}

const BoneTrack* AnimationClip::track(HumanBone bone) const {
    for (const BoneTrack& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

static bool isVector3(const nlohmann::json& v) {
    return v.is_array() && v.size() == 3 &&
           std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); });
}

static bool readKey(const nlohmann::json& j, BoneKey& key, std::string& error) {
    if (!j.is_object() || !j.contains("time") || !j.contains("rotation")) {
        error = "a key needs \"time\" and \"rotation\"";
        return false;
    }
    const auto& time = j["time"];
    const auto& rotation = j["rotation"];
    if (!time.is_number() || !std::isfinite(time.get<double>())) {
        error = "\"time\" must be a number";
        return false;
    }
    if (!isVector3(rotation)) {
        error = "\"rotation\" must be three numbers (Euler degrees)";
        return false;
    }
    // Position is optional. A key without one keeps a zero offset, so in a moving track the bone
    // blends back to its rest position there.
    if (j.contains("position")) {
        if (!isVector3(j["position"])) {
            error = "\"position\" must be three numbers (an offset from the rest position)";
            return false;
        }
        const auto& p = j["position"];
        key.offset = Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    key.time = time.get<float>();
    key.rotation = math::euler(rotation[0].get<float>(), rotation[1].get<float>(), rotation[2].get<float>());
    return true;
}

// Stops at the first bad bone or key and puts its message in error. Tracks of bones read before
// that stay in out, so use out only when this returns true.
bool AnimationClip::parse(const nlohmann::json& j, AnimationClip& out, std::string& error) {
    if (!j.is_object() || !j.contains("bones") || !j["bones"].is_object()) {
        error = "a clip needs a \"bones\" object";
        return false;
    }
    for (const auto& [name, keys] : j["bones"].items()) {
        auto bone = humanBoneFromName(name);
        if (!bone) {
            error = "unknown bone \"" + name + "\"";
            return false;
        }
        if (!keys.is_array() || keys.empty()) {
            error = "bone \"" + name + "\": expected a list of keys";
            return false;
        }
        BoneTrack track;
        track.bone = *bone;
        for (const auto& k : keys) {
            BoneKey key;
            if (!readKey(k, key, error)) {
                error = "bone \"" + name + "\": " + error;
                return false;
            }
            track.moves = track.moves || k.contains("position");
            track.keys.push_back(key);
        }
        // Stable, so keys with equal times keep their listed order. With two keys at 0.5 between
        // others, sampling blends toward the first before 0.5 and starts from the second at 0.5,
        // which makes a jump.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
        out.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace vb

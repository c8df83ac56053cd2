#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace vb {

Quat BoneTrack::sample(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().rotation;
    if (time >= keys.back().time) return keys.back().rotation;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const BoneKey& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return glm::slerp(prev->rotation, next->rotation, t);
}

const BoneTrack* AnimationClip::track(HumanBone bone) const {
    for (const BoneTrack& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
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
    if (!rotation.is_array() || rotation.size() != 3 ||
        !std::all_of(rotation.begin(), rotation.end(), [](const auto& v) { return v.is_number(); })) {
        error = "\"rotation\" must be three numbers (Euler degrees)";
        return false;
    }
    key.time = time.get<float>();
    key.rotation = math::euler(rotation[0].get<float>(), rotation[1].get<float>(), rotation[2].get<float>());
    return true;
}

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
            track.keys.push_back(key);
        }
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
        out.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace vb

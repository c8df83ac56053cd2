/*
 * Builds an AdConfig from JSON in two stages: load reads the file and parses its text, then parse
 * walks the resulting tree. The walk is driven by tables that map each known key to a handler,
 * which writes straight into the config or appends a line to the shared error list. A dotted path
 * is passed down through the nested handlers so that each message can name its entry. No error
 * stops the walk, so one pass reports them all.
 */
#include "platform/adnetworks/AdConfig.h"

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

namespace vb {

namespace {

using json = nlohmann::json;

// Walks one JSON object, reporting entries that are unknown or of the wrong type.
class Reader {
public:
    // Keeps a reference to the caller's error list, which must outlive the reader.
    Reader(std::string shownName, std::vector<std::string>& errors)
        : shown_(std::move(shownName)), errors_(errors) {}

    using Fields = std::map<std::string, std::function<void(const json&, const std::string&)>>;

    // Loops over the keys present in the JSON, not over the table, so an absent setting calls no
    // handler and keeps its default. Paths grow by one key a level, as in
    // "chartboost.interstitial.loadFails"; the root passes an empty path, which avoids a leading
    // dot.
    void object(const json& j, const std::string& path, const Fields& fields) {
        if (!j.is_object()) return fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string at = path.empty() ? it.key() : path + "." + it.key();
            auto f = fields.find(it.key());
            if (f == fields.end())
                fail(at, "unknown setting");
            else
                f->second(it.value(), at);
        }
    }
    void string(const json& j, const std::string& path, std::string& out) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            fail(path, "expected a string");
    }
    void boolean(const json& j, const std::string& path, bool& out) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            fail(path, "expected true or false");
    }
    // Accepts whole and fractional numbers from 0 up to but not including 1e6. Anything else
    // leaves out untouched.
    void seconds(const json& j, const std::string& path, float& out) {
        if (j.is_number() && j.get<double>() >= 0.0 && j.get<double>() < 1e6)
            out = j.get<float>();
        else
            fail(path, "expected a number of seconds from 0");
    }
    void behaviour(const json& j, const std::string& path, AdBehaviour& out) {
        object(j, path,
               {{"loadSeconds", [&](const json& v, const std::string& p) { seconds(v, p, out.loadSeconds); }},
                {"loadFails", [&](const json& v, const std::string& p) { boolean(v, p, out.loadFails); }},
                {"showable", [&](const json& v, const std::string& p) { boolean(v, p, out.showable); }},
                {"result", [&](const json& v, const std::string& p) {
                     // The type test must come first: get<std::string>() throws on a value that is
                     // not a string, and the || skips it in that case.
                     if (!v.is_string() || !adShowResultFromName(v.get<std::string>(), out.result))
                         fail(p, "expected \"Failed\", \"Skipped\" or \"Finished\"");
                 }}});
    }
    // A bad entry reads like "assets/config/ads.json: show.headlessSeconds: expected a number of
    // seconds from 0". With an empty path, when the root itself is not an object, the middle part
    // is dropped.
    void fail(const std::string& path, const std::string& why) {
        errors_.push_back(shown_ + ": " + (path.empty() ? "" : path + ": ") + why);
    }

private:
    std::string shown_;
    std::vector<std::string>& errors_;
};

}  // namespace

AdConfig AdConfig::parse(const json& root, const std::string& shownName, std::vector<std::string>& errors) {
    AdConfig c;
    Reader r(shownName, errors);
    using P = const std::string&;
    // The handlers capture r and c by reference, which works because they run inside the r.object
    // call on the root, before parse returns.
    auto accounts = [&](const json& j, P path) {
        r.object(
            j, path,
            {{"kavell",
              [&](const json& v, P p) {
                  r.object(
                      v, p,
                      {{"gameId", [&](const json& x, P q) { r.string(x, q, c.accounts.kavellGameId); }}});
              }},
             {"appLovin",
              [&](const json& v, P p) {
                  r.object(
                      v, p,
                      {{"sdkKey", [&](const json& x, P q) { r.string(x, q, c.accounts.appLovinSdkKey); }}});
              }},
             {"chartboost", [&](const json& v, P p) {
                  r.object(
                      v, p,
                      {{"appId", [&](const json& x, P q) { r.string(x, q, c.accounts.chartboostAppId); }},
                       {"appSignature",
                        [&](const json& x, P q) { r.string(x, q, c.accounts.chartboostAppSignature); }}});
              }}});
    };
    auto kavell = [&](const json& j, P path) {
        r.object(j, path,
                 {{"defaultPlacement", [&](const json& v, P p) { r.string(v, p, c.kavellDefaultPlacement); }},
                  {"placements", [&](const json& v, P p) {
                       if (!v.is_object()) return r.fail(p, "expected an object");
                       // Placement names are free, so no table of known keys can be used here.
                       // Indexing the map creates the entry with default behaviour first, so a
                       // placement whose body is wrong still exists with its defaults.
                       for (auto it = v.begin(); it != v.end(); ++it)
                           r.behaviour(it.value(), p + "." + it.key(), c.kavellPlacements[it.key()]);
                   }}});
    };
    auto appLovin = [&](const json& j, P path) {
        r.object(j, path,
                 {{"interstitial", [&](const json& v, P p) { r.behaviour(v, p, c.appLovinInterstitial); }},
                  {"rewarded", [&](const json& v, P p) { r.behaviour(v, p, c.appLovinRewarded); }},
                  {"rewardAmount", [&](const json& v, P p) { r.seconds(v, p, c.appLovinRewardAmount); }}});
    };
    auto chartboost = [&](const json& j, P path) {
        r.object(
            j, path,
            {{"interstitial", [&](const json& v, P p) { r.behaviour(v, p, c.chartboostInterstitial); }}});
    };
    // nlohmann's default object type keeps its keys sorted, so errors come in key order, not in
    // the order of the file.
    r.object(root, "",
             {{"accounts", accounts},
              {"show",
               [&](const json& v, P p) {
                   r.object(v, p, {{"headlessSeconds", [&](const json& x, P q) {
                                        r.seconds(x, q, c.headlessShowSeconds);
                                    }}});
               }},
              {"kavell", kavell},
              {"appLovin", appLovin},
              {"chartboost", chartboost}});
    return c;
}

AdConfig AdConfig::load(const std::filesystem::path& file, const std::string& shownName,
                        std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(shownName + ": cannot be read; the ad networks have no accounts");
        return {};
    }
    // The false turns exceptions off; malformed or empty text then gives a discarded value, tested
    // below, instead of a throw.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(shownName + ": not valid JSON; the ad networks have no accounts");
        return {};
    }
    return parse(root, shownName, errors);
}

}  // namespace vb

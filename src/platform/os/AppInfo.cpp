/*
 * Turns a JSON settings file into an AppInfo and gathers every problem as a line of text instead
 * of throwing. load opens and parses the file, then hands the root to parse, which copies the
 * known string entries and checks the two that make up the store page address. A file that cannot
 * be read or parsed gives one message and an AppInfo with empty fields.
 */
#include "platform/os/AppInfo.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace vb {

namespace {
struct Entry {
    const char* key;
    std::string AppInfo::*member;
};
// Both passes of parse walk this table, so a key added here is at once accepted as known and
// reported when it is absent.
constexpr Entry kEntries[] = {
    {"productName", &AppInfo::productName}, {"packageId", &AppInfo::packageId},
    {"storePage", &AppInfo::storePage},     {"privacyPolicy", &AppInfo::privacyPolicy},
    {"moreGames", &AppInfo::moreGames},
};
}  // namespace

AppInfo AppInfo::parse(const nlohmann::json& root, const std::string& shownName,
                       std::vector<std::string>& errors) {
    AppInfo info;
    if (!root.is_object()) {
        errors.push_back(shownName + ": expected an object of application settings");
        return info;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const Entry& e : kEntries) known |= it.key() == e.key;
        if (!known) errors.push_back(shownName + ": unknown key \"" + it.key() + "\"");
    }
    for (const Entry& e : kEntries) {
        auto it = root.find(e.key);
        if (it == root.end()) {
            errors.push_back(shownName + ": \"" + e.key + "\" is missing");
        } else if (!it->is_string()) {
            errors.push_back(shownName + ": \"" + e.key + "\" must be a string");
        } else {
            info.*e.member = it->get<std::string>();
        }
    }
    if (!info.packageId.empty() && !isValidPackageId(info.packageId)) {
        errors.push_back(shownName + ": \"packageId\" must be dot-separated letters, digits and underscores");
        info.packageId.clear();
    }
    if (!info.storePage.empty() && info.storePage.find(kPackageIdSlot) == std::string::npos)
        errors.push_back(shownName + ": \"storePage\" has no " + kPackageIdSlot + " in it");
    return info;
}

AppInfo AppInfo::load(const std::filesystem::path& file, const std::string& shownName,
                      std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(shownName + ": cannot be read");
        return {};
    }
    // The false turns exceptions off: a syntax error comes back as a discarded value, which the
    // next line tests.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(shownName + ": not valid JSON");
        return {};
    }
    return parse(root, shownName, errors);
}

bool AppInfo::isValidPackageId(const std::string& id) {
    // With a dot at either end ruled out here, the loop only has to catch doubled dots: "com..x"
    // fails at its second dot, because previous still holds the first.
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    char previous = 0;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.';
        if (!ok || (c == '.' && previous == '.')) return false;
        previous = c;
    }
    return true;
}

}  // namespace vb

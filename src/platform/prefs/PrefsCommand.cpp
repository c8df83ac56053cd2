/*
 * Turns command words into one operation on a store opened just for that command. The words and,
 * for set, the value are checked before the store is opened, so a usage error leaves the data
 * folder untouched. Values and listings go to out, messages to err, and set and delete report
 * success only when commit() returns true.
 */
#include "platform/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/prefs/PreferenceStore.h"

namespace vb {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

// Keeps one key to a line whatever its text holds.
std::string escaped(const std::string& text) {
    // Two digits per byte: 0x1b becomes \x1b, its high four bits picking '1' and its low four 'b'.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so UTF-8 bytes from 0x80 up pass through unchanged. As negative chars they would
    // count as below 0x20 and index kHex out of range.
    for (unsigned char c : text) {
        // The backslash is escaped too, which keeps a real tab distinct from a backslash followed
        // by a t.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out;
}

template <class T>
bool parseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Reaching the end is required because from_chars stops quietly at the first character it
    // cannot use: 12abc gives 12 and no error.
    return ec == std::errc() && ptr == end && !text.empty();
}

// For int and float an empty why means success, so the caller must pass it in empty. value is
// assigned only on success.
bool parseValue(const std::string& type, const std::string& text, PrefValue& value, std::string& why) {
    if (type == "string") {
        value = text;
        return true;
    }
    if (type == "int") {
        int32_t i = 0;
        if (parseWhole(text, i))
            value = i;
        else
            why = "\"" + text + "\" is not a 32-bit integer";
        return why.empty();
    }
    if (type == "float") {
        float f = 0.0f;
        if (!parseWhole(text, f))
            why = "\"" + text + "\" is not a 32-bit float";
        else if (std::isnan(f))
            why = "NaN cannot be stored";
        else
            value = f;
        return why.empty();
    }
    why = "unknown type \"" + type + "\" (int, float or string)";
    return false;
}

PreferenceStore::Options storeOptions(const std::filesystem::path& dataDir, std::ostream& err) {
    PreferenceStore::Options options;
    options.dir = dataDir;
    options.retries = false;
    // A tester's command may wait a little for the running game's save.
    options.db.busyTimeoutMs = 2000;
    options.log = [&err](std::string_view line) { err << line << '\n'; };
    return options;
}

int list(const PreferenceStore& store, std::ostream& out) {
    for (const auto& [key, value] : store.values())
        out << escaped(key) << '\t' << prefTypeName(value) << '\t' << escaped(prefValueText(value)) << '\n';
    return kDone;
}

int get(const PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    const PrefValue* value = store.find(key);
    if (!value) {
        err << "prefs: no key \"" << key << "\" in " << store.file() << '\n';
        return kFailed;
    }
    out << prefValueText(*value) << '\n';
    return kDone;
}

int saved(PreferenceStore& store) {
    return store.commit() ? kDone : kFailed;
}

int set(PreferenceStore& store, const std::string& key, const PrefValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
        store.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.setFloat(key, *f);
    else
        store.setString(key, std::get<std::string>(value));
    // The setters' work counts as done only once the commit succeeds, so its outcome becomes the
    // exit code.
    return saved(store);
}

int erase(PreferenceStore& store, const std::string& key, std::ostream& err) {
    // Checked first, so that deleting an absent key is reported as a failure and nothing is
    // committed.
    if (!store.hasKey(key)) {
        err << "prefs: no key \"" << key << "\" in " << store.file() << '\n';
        return kFailed;
    }
    store.deleteKey(key);
    return saved(store);
}

bool wellFormed(const std::vector<std::string>& w) {
    // The sizes include the leading prefs word, so set with key, type and value makes five. The
    // size test must come first, since w[0] and w[1] are read after it.
    if (w.size() < 2 || w[0] != "prefs") return false;
    const std::string& verb = w[1];
    return (verb == "list" && w.size() == 2) || ((verb == "get" || verb == "delete") && w.size() == 3) ||
           (verb == "set" && w.size() == 5);
}

}  // namespace

const char* prefsUsage() {
    return "usage: velbrook [--data-dir DIR] prefs list\n"
           "       velbrook [--data-dir DIR] prefs get KEY\n"
           "       velbrook [--data-dir DIR] prefs set KEY int|float|string VALUE\n"
           "       velbrook [--data-dir DIR] prefs delete KEY\n";
}

int runPrefsCommand(const std::vector<std::string>& words, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    if (!wellFormed(words)) {
        err << prefsUsage();
        return kUsage;
    }
    if (dataDir.empty()) {
        err << "prefs: no data folder\n";
        return kFailed;
    }
    const std::string& verb = words[1];
    PrefValue value;
    std::string why;
    if (verb == "set" && !parseValue(words[3], words[4], value, why)) {
        err << "prefs: " << why << '\n' << prefsUsage();
        return kUsage;
    }
    PreferenceStore store(storeOptions(dataDir, err));
    // The other verbs depend on what was read from the store; set goes on without it and leaves
    // the verdict to commit().
    if (verb != "set" && !store.readable()) return kFailed;
    if (verb == "list") return list(store, out);
    if (verb == "get") return get(store, words[2], out, err);
    if (verb == "set") return set(store, words[2], value);
    // Only delete can get here, because wellFormed() lets no other verb through.
    return erase(store, words[2], err);
}

}  // namespace vb

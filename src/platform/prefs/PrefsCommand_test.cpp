/*
 * Runs whole commands against a temporary folder and checks exit codes, output and messages. Each
 * call of prefs() opens and closes a store of its own, so a value that a later command sees has
 * come from the disk. readRaw() then looks at the file without going through the store.
 */
#include "platform/prefs/PrefsCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/prefs/testkit/PrefsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Puts the leading word in front, so an empty list still reaches the command as one word and tries
// the case of a missing verb.
Result prefs(const TempDir& dir, std::vector<std::string> words) {
    words.insert(words.begin(), "prefs");
    std::ostringstream out, err;
    int code = runPrefsCommand(words, dir.path(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(PrefsCommand, SetsGetsListsAndDeletesKeys) {
    TempDir dir;
    EXPECT_EQ(prefs(dir, {"set", "dollars", "int", "-250"}).code, 0);
    EXPECT_EQ(prefs(dir, {"set", "Sensitivity", "float", "0.35"}).code, 0);
    EXPECT_EQ(prefs(dir, {"set", "playerName", "string", "Zed\tthe\nsecond"}).code, 0);
    // An empty string is a stored value, not an absent key: list shows the row with nothing after
    // its last tab.
    EXPECT_EQ(prefs(dir, {"set", "VehicleControl", "string", ""}).code, 0);

    EXPECT_EQ(prefs(dir, {"get", "dollars"}).out, "-250\n");
    EXPECT_EQ(prefs(dir, {"get", "Sensitivity"}).out, "0.35\n");
    // One line per key, sorted, with tabs and line breaks inside values written out.
    EXPECT_EQ(prefs(dir, {"list"}).out,
              "Sensitivity\tfloat\t0.35\n"
              "VehicleControl\tstring\t\n"
              "dollars\tint\t-250\n"
              "playerName\tstring\tZed\\tthe\\nsecond\n");

    EXPECT_EQ(prefs(dir, {"set", "dollars", "string", "lots"}).code, 0);  // a key holds one value
    EXPECT_EQ(prefs(dir, {"get", "dollars"}).out, "lots\n");
    EXPECT_EQ(prefs(dir, {"delete", "dollars"}).code, 0);
    Result gone = prefs(dir, {"get", "dollars"});
    EXPECT_EQ(gone.code, 1);
    EXPECT_NE(gone.err.find("no key \"dollars\""), std::string::npos) << gone.err;
    // The key is already gone, so this second delete fails where the first succeeded.
    EXPECT_EQ(prefs(dir, {"delete", "dollars"}).code, 1);
    EXPECT_EQ(readRaw(dir.path()).rows.count("dollars"), 0u);
}

TEST(PrefsCommand, RefusesWordsThatMakeNoCommandAndStoresNothing) {
    TempDir dir;
    // The first five fail in wellFormed() by verb or word count, the rest in parseValue().
    // 2147483648 is one above the largest int32_t, and 1e39 is beyond the largest float, about
    // 3.4e38.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "usage"},
        {{"frobnicate"}, "usage"},
        {{"get"}, "usage"},
        {{"set", "k", "int"}, "usage"},
        {{"list", "extra"}, "usage"},
        {{"set", "k", "bool", "1"}, "unknown type \"bool\""},
        {{"set", "k", "int", "12abc"}, "\"12abc\" is not a 32-bit integer"},
        {{"set", "k", "int", "2147483648"}, "\"2147483648\" is not a 32-bit integer"},
        {{"set", "k", "int", ""}, "\"\" is not a 32-bit integer"},
        {{"set", "k", "float", "1e39"}, "\"1e39\" is not a 32-bit float"},
        {{"set", "k", "float", "nan"}, "NaN cannot be stored"},
    };
    for (const auto& [words, message] : cases) {
        Result r = prefs(dir, words);
        EXPECT_EQ(r.code, 2) << words.size();
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // Rows also stay empty when there is no file to open, as here: these commands return before a
    // store is made.
    EXPECT_TRUE(readRaw(dir.path()).rows.empty());
    // The lowest int32_t is still accepted, so the range check does not cut in too early.
    EXPECT_EQ(prefs(dir, {"set", "limit", "int", "-2147483648"}).code, 0);
    EXPECT_EQ(prefs(dir, {"get", "limit"}).out, "-2147483648\n");
}

TEST(PrefsCommand, SaysWhenItSetsADamagedStoreAside) {
    TempDir dir;
    {
        std::ofstream garbage(dir / "prefs.db", std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    Result r = prefs(dir, {"list"});
    // Damage does not fail the command: the list is empty, the code is 0, and err alone tells of
    // the move.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("was damaged (file is not a database); moved it to"), std::string::npos) << r.err;
    EXPECT_EQ(prefs(dir, {"set", "gold", "int", "10"}).code, 0);
    EXPECT_EQ(prefs(dir, {"get", "gold"}).out, "10\n");
}

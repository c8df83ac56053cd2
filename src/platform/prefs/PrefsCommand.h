#pragma once
// `velbrook prefs list|get|set|delete` for players and testers.
//
//   prefs list                              one "key<TAB>type<TAB>value" line per key, sorted
//   prefs get KEY                           the value
//   prefs set KEY int|float|string VALUE
//   prefs delete KEY
//
// Exit codes: 0 done, 1 the key is absent or the store cannot be read or saved (the reason goes to
// err), 2 the words make no command.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vb {

// `words` starts with "prefs".
int runPrefsCommand(const std::vector<std::string>& words, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

const char* prefsUsage();

}  // namespace vb

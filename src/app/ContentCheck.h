#pragma once
// velbrook --check FILE... and --list-types, for content authors.
#include <filesystem>
#include <iosfwd>

namespace vb {

struct CommandLine;

// One line per error; 0 when every file is good.
int checkFiles(const CommandLine& cl, const std::filesystem::path& assetsDir);
// Every component type with its fields and their kinds.
int listTypes(std::ostream& out);

}  // namespace vb

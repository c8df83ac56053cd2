#pragma once
// A run of the game, in a window or headless, with its scripted input and run report.
#include <filesystem>

namespace vb {

struct CommandLine;

// The exit status: 0 when the run went as asked, 1 when it could not start or finish, 2 for a bad
// input script.
int playRun(const CommandLine& cl, const std::filesystem::path& assetsDir);

}  // namespace vb

#pragma once
// Which build of the program is running: the linker's build id of the executable (a hash of its
// contents), so two builds that could play a session differently never share one.
#include <string>

namespace vb {

// Hex digits; the version and "unknown" when the executable carries no build id.
std::string buildId();

}  // namespace vb

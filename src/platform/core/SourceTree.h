#pragma once
// Where the source checkout was at build time. Kept in one object file so that the rest of the build
// does not depend on the checkout's path and compiled objects can be shared between checkouts.
#include <filesystem>

namespace vb {

std::filesystem::path sourceTree();

}  // namespace vb

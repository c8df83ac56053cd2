/*
 * Turns the build-time macro VB_SOURCE_DIR into a filesystem path.
 */
#include "platform/core/SourceTree.h"

namespace vb {

std::filesystem::path sourceTree() {
    return VB_SOURCE_DIR;
}

}  // namespace vb

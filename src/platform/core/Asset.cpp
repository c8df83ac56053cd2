/*
 * Judges from its text alone, without touching the disk, whether an asset path stays below the
 * asset root, and fills why only when it refuses.
 */
#include "platform/core/Asset.h"

namespace vb {

bool AssetCache::isSafePath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "empty asset path";
        return false;
    }
    // The colon test catches drive prefixes such as "C:x", which have no leading slash.
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':')) {
        why = "asset path \"" + std::string(path) + "\" must be relative to assets/";
        return false;
    }
    size_t start = 0;
    // Splits at both separators and compares whole components, so "a/../b" fails at its second
    // part while "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") {
            why = "asset path \"" + std::string(path) + "\" may not contain \"..\"";
            return false;
        }
        start = end + 1;
    }
    if (path.find('\0') != std::string_view::npos) {
        why = "asset path holds a NUL character";
        return false;
    }
    return true;
}

}  // namespace vb

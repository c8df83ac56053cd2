// Whatever bytes stand where the store's file should be: the store reads what it can, sets a damaged
// file aside, and goes on saving; it never crashes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace {

const std::filesystem::path& folder() {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("velbrook-prefs-fuzz-" + std::to_string(::getpid()));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / vb::PreferenceStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    vb::PreferenceStore::Options options;
    options.dir = folder();
    options.log = [](std::string_view) {};
    {
        vb::PreferenceStore store(options);
        (void)store.getInt("TotalCash", 0);
        (void)store.getString("Player", "");
        store.setInt("TotalCash", store.getInt("TotalCash", 0) + 1);
    }
    return 0;
}

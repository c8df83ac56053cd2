// Replays the fuzz corpus and every saved crash through the loader as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/testing/TestWorld.h"

// Defined by the fuzz target linked into this test, so saved inputs go through the fuzzer's own
// entry point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(SceneLoaderFuzz, CorpusAndCrashesLoadWithoutFault) {
    auto root = vb::TestWorld::sourceDir() / "tests" / "fuzz";
    int files = 0;
    for (const char* dir : {"corpus", "crashes"}) {
        // With no error_code passed, a missing folder throws and fails the test. Files in
        // subfolders are not visited.
        for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
            ++files;
        }
    }
    // Without this check, two empty folders would pass with nothing replayed.
    EXPECT_GT(files, 0);
}

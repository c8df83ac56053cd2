// Replays a fuzz target's seed corpus and every crash it found so far as an ordinary test, so the
// normal test run keeps each of them fixed. VB_FUZZ_TARGET names the target's folders.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/SourceTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzReplay, CorpusAndCrashesRunWithoutFault) {
    auto root = vb::sourceTree() / "tests" / "fuzz";
    int files = 0;
    for (const char* dir : {"corpus", "crashes"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / dir / VB_FUZZ_TARGET, ec)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no seed corpus for " << VB_FUZZ_TARGET;
}

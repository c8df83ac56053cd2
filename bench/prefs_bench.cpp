// What a saved preference write costs: one committed write to the store (WAL, synchronous FULL) against
// replacing a whole settings file the classic way (temporary file, fsync, rename, fsync of the folder),
// on the same disk. Disk writes swing widely, so each case also reports its median and 99th percentile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velbrook-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Times each iteration's body and reports the median and the 99th percentile.
class Percentiles {
public:
    template <class Body>
    void time(Body body) {
        auto start = std::chrono::steady_clock::now();
        body();
        samples_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [&](double q) {
            return samples_[std::min(samples_.size() - 1, size_t(q * double(samples_.size())))];
        };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
    }

private:
    std::vector<double> samples_;
};

// About as many keys as a player's store holds.
constexpr int kKeys = 40;

std::unique_ptr<vb::PreferenceStore> filledStore(const BenchDir& dir, bool background = false) {
    vb::PreferenceStore::Options o;
    o.dir = dir.path();
    o.background = background;
    o.log = [](std::string_view) {};
    auto store = std::make_unique<vb::PreferenceStore>(o);
    vb::PreferenceStore::Batch batch(*store);
    for (int i = 0; i < kKeys; ++i) store->setInt("key" + std::to_string(i), i);
    store->setString("playerName", "Your Name");
    return store;
}

void committedWrite(benchmark::State& state) {
    BenchDir dir;
    auto store = filledStore(dir);
    store->holdWritesWhile([] { return true; });
    int i = 0;
    Percentiles times;
    for (auto _ : state)
        times.time([&] {
            store->setInt("dollars", ++i);
            if (!store->commit()) state.SkipWithError("save failed");
        });
    times.report(state);
}
BENCHMARK(committedWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A purchase: four keys in one frame's save.
void committedPurchase(benchmark::State& state) {
    BenchDir dir;
    auto store = filledStore(dir);
    store->holdWritesWhile([] { return true; });
    int i = 0;
    Percentiles times;
    for (auto _ : state)
        times.time([&] {
            ++i;
            store->setInt("dollars", i);
            store->setInt("Rifle", 1);
            store->setString("Rifle_Status", "Purchased");
            store->setInt("selectedWeapon", i % 5);
            if (!store->commit()) state.SkipWithError("save failed");
        });
    times.report(state);
}
BENCHMARK(committedPurchase)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the frame itself pays for that purchase when the writer thread saves it.
void frameHandOff(benchmark::State& state) {
    BenchDir dir;
    auto store = filledStore(dir, true);
    store->holdWritesWhile([] { return true; });
    int i = 0;
    Percentiles times;
    for (auto _ : state) {
        state.PauseTiming();
        store->waitForSaves();  // the previous frame's save, done long before a real frame ends
        state.ResumeTiming();
        times.time([&] {
            ++i;
            store->setInt("dollars", i);
            store->setInt("Rifle", 1);
            store->setString("Rifle_Status", "Purchased");
            store->setInt("selectedWeapon", i % 5);
            store->commitIfDue();
        });
    }
    times.report(state);
    store->waitForSaves();
    if (store->pendingCount() != 0) state.SkipWithError("save failed");
}
BENCHMARK(frameHandOff)->Iterations(300)->UseRealTime()->Unit(benchmark::kMicrosecond);

void wholeFileReplace(benchmark::State& state) {
    BenchDir dir;
    std::string body;
    for (int i = 0; i < kKeys; ++i) body += "key" + std::to_string(i) + "\tint\t" + std::to_string(i) + "\n";
    body += "playerName\tstring\tYour Name\n";
    const std::string target = (dir.path() / "prefs.txt").string(), temp = target + ".tmp";
    const std::string folder = dir.path().string();
    int i = 0;
    Percentiles times;
    for (auto _ : state)
        times.time([&] {
            std::string text = body + "dollars\tint\t" + std::to_string(++i) + "\n";
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                      ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
            // The rename itself is only safe once the folder's entry is on disk.
            int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
            if (dirFd >= 0) ::close(dirFd);
            if (!ok) state.SkipWithError("replace failed");
        });
    times.report(state);
}
BENCHMARK(wholeFileReplace)->UseRealTime()->Unit(benchmark::kMicrosecond);

void readFromMemory(benchmark::State& state) {
    BenchDir dir;
    auto store = filledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("key17"));
}
BENCHMARK(readFromMemory);

}  // namespace

/*
 * Sends each text line to up to three places: stdout when echo is on, a mirror file when one is
 * set, and a captured list that can be searched. One process-wide state holds the switches and the
 * list, and a mutex keeps lines from different threads from mixing.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace vb {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = false;
    std::FILE* mirror = nullptr;
};
// Built on first use, so logging works even during static initialisation.
LogState& state() {
    static LogState s;
    return s;
}
constexpr size_t kMaxCaptured = 100000;
}  // namespace

void Log::line(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.mirror) {
        std::fwrite(text.data(), 1, text.size(), s.mirror);
        std::fputc('\n', s.mirror);
        std::fflush(s.mirror);
    }
    // At 100000 lines the oldest 50000 go at once, so the costly shift comes once per 50000 lines
    // rather than with every one.
    if (s.lines.size() >= kMaxCaptured) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxCaptured / 2);
    s.lines.emplace_back(text);
}

void Log::echo(bool toStdout) {
    std::lock_guard lock(state().mutex);
    state().echo = toStdout;
}

void Log::mirror(std::FILE* file) {
    std::lock_guard lock(state().mutex);
    state().mirror = file;
}

const std::vector<std::string>& Log::captured() {
    return state().lines;
}

void Log::clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}

bool Log::contains(std::string_view fragment) {
    std::lock_guard lock(state().mutex);
    for (const auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace vb

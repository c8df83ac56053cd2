/*
 * Turns a number of seconds into text in two stages: split rounds to milliseconds and cuts the
 * result into hours, minutes and seconds, then format walks the pattern and puts those parts in
 * place of its placeholders. Both stages work on signed integers, so a negative time needs no path
 * of its own.
 */
#include "state/ClockText.h"

#include <cmath>
#include <limits>

namespace {

// Float clocks drift by a few millionths; whole milliseconds first, so 2.9999998 s still reads 3 s.
int64_t wholeMilliseconds(double seconds) {
    // NaN passes both limit checks below, and converting it to an integer is undefined.
    if (std::isnan(seconds)) return 0;
    constexpr double kLimit = 9.0e15;  // far beyond any clock, well inside int64
    double ms = std::round(seconds * 1000.0);
    if (ms > kLimit) ms = kLimit;
    if (ms < -kLimit) ms = -kLimit;
    return static_cast<int64_t>(ms);
}

std::string padded(int64_t value, size_t width) {
    // Negating in unsigned arithmetic also works for the lowest int64, whose positive value does
    // not fit the signed type. The sign goes on after padding, so -1 at width 2 gives "-01".
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Reads "N" or "N:Dw" between braces; false for anything else, which is then copied as written.
bool readPlaceholder(std::string_view inside, size_t& index, size_t& width) {
    if (inside.empty() || inside[0] < '0' || inside[0] > '2') return false;
    index = size_t(inside[0] - '0');
    width = 0;
    if (inside.size() == 1) return true;
    if (inside.size() < 3 || inside[1] != ':' || (inside[2] != 'D' && inside[2] != 'd')) return false;
    for (char c : inside.substr(3)) {
        // The width is tested before it grows, so it can reach 999 at most and a long run of
        // digits cannot overflow it.
        if (c < '0' || c > '9' || width > 99) return false;
        width = width * 10 + size_t(c - '0');
    }
    return true;
}

}  // namespace

ClockText::Parts ClockText::split(double seconds) {
    int64_t whole = wholeMilliseconds(seconds) / 1000;  // toward zero, sign kept
    // For 3725: 3725 / 3600 = 1, 62 % 60 = 2, 3725 % 60 = 5. For -90 the minutes are -1 and the
    // seconds -30.
    return {(whole / 3600) % 24, (whole / 60) % 60, whole % 60};
}

std::string ClockText::format(double seconds, std::string_view pattern) {
    return format(split(seconds), pattern);
}

std::string ClockText::format(const Parts& parts, std::string_view pattern) {
    const int64_t values[3] = {parts.hours, parts.minutes, parts.seconds};
    std::string out;
    out.reserve(pattern.size() + 8);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        size_t close = c == '{' ? pattern.find('}', i + 1) : std::string_view::npos;
        size_t index = 0, width = 0;
        if (close != std::string_view::npos &&
            readPlaceholder(pattern.substr(i + 1, close - i - 1), index, width)) {
            out += padded(values[index], width);
            i = close;
            continue;
        }
        // Only this one character is copied when a brace starts no placeholder, so a valid one
        // later in the text is still found.
        out += c;
    }
    return out;
}

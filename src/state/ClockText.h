#pragma once
// Durations as the game shows them: seconds split into hours (0..23, whole days dropped), minutes and
// whole seconds, written into a pattern such as "{0:D2}h {1:D2}m {2:D2}s" where {0}, {1} and {2} are the
// hours, minutes and seconds and Dn pads to n digits. Negative durations keep the minus sign on every
// part that is not zero ("-01"), so a clock running past its end reads as such.
#include <cstdint>
#include <string>
#include <string_view>

class ClockText {
public:
    static constexpr const char* kHoursMinutesSeconds = "{0:D2}h {1:D2}m {2:D2}s";
    static constexpr const char* kColons = "{0:D2}: {1:D2}: {2:D2}";
    static constexpr const char* kColonsTrailing = "{0:D2}: {1:D2}: {2:D2}:";

    struct Parts {
        int64_t hours = 0;    // -23..23
        int64_t minutes = 0;  // -59..59
        int64_t seconds = 0;  // -59..59
        bool operator==(const Parts&) const = default;
    };

    static Parts split(double seconds);
    static std::string format(double seconds, std::string_view pattern);
    // Fills {0}, {1}, {2} (with an optional :Dn) of the pattern; "{{" and "}}" stand for braces, and
    // anything else is copied as written.
    static std::string format(const Parts& parts, std::string_view pattern);
};

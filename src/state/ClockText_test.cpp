/*
 * Runs times through split and format and compares the exact text, from ordinary durations to
 * negative, NaN and huge ones. A second test feeds parts in directly, to check padding and
 * malformed placeholders apart from the time arithmetic.
 */
#include "state/ClockText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ClockCase {
    double seconds;
    const char* pattern;
    const char* expected;
};

// 360000 s is 100 hours, and 100 % 24 leaves 4. 59.99 s becomes 59990 ms and is cut to 59, while
// 2.9999998 s rounds to 3000 ms first.
TEST(ClockText, FormatsEveryPatternThroughTheDay) {
    const ClockCase cases[] = {
        {0, ClockText::kHoursMinutesSeconds, "00h 00m 00s"},
        {3725, ClockText::kHoursMinutesSeconds, "01h 02m 05s"},
        {90, ClockText::kColons, "00: 01: 30"},
        {90, ClockText::kColonsTrailing, "00: 01: 30:"},
        {59.99, ClockText::kHoursMinutesSeconds, "00h 00m 59s"},      // whole seconds, not rounded up
        {2.9999998, ClockText::kHoursMinutesSeconds, "00h 00m 03s"},  // float noise below a millisecond
        {86399, ClockText::kColons, "23: 59: 59"},
        {86400 + 3725, ClockText::kHoursMinutesSeconds, "01h 02m 05s"},  // whole days are dropped
        {360000, ClockText::kHoursMinutesSeconds, "04h 00m 00s"},
        {-90, ClockText::kHoursMinutesSeconds, "00h -01m -30s"},
        {-3725, ClockText::kColons, "-01: -02: -05"},
        {-0.4, ClockText::kHoursMinutesSeconds, "00h 00m 00s"},
        {-59, ClockText::kColonsTrailing, "00: 00: -59:"},
        {std::numeric_limits<double>::quiet_NaN(), ClockText::kColons, "00: 00: 00"},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(ClockText::format(c.seconds, c.pattern), c.expected) << c.seconds << " in " << c.pattern;
}

TEST(ClockText, PatternsPadAndKeepWhatIsNotAPlaceholder) {
    ClockText::Parts parts{7, -3, 123};
    // The width counts digits only, so -3 at width 3 takes four characters.
    EXPECT_EQ(ClockText::format(parts, "{0}|{1:D3}|{2:D2}|{2:d4}"), "7|-003|123|0123");
    // Index 3 is out of range, X is no known format and the last brace never closes, so all three
    // stay as text.
    EXPECT_EQ(ClockText::format(parts, "{{0}} {3} {0:X2} {0"), "{0} {3} {0:X2} {0");
    EXPECT_EQ(ClockText::split(3725.5), (ClockText::Parts{1, 2, 5}));
    EXPECT_EQ(ClockText::split(1e300), ClockText::split(9.0e12));  // clamped, never overflowing
}

}  // namespace

#include "autoplay/Watchdog.h"

#include <gtest/gtest.h>

namespace {

using vb::Watchdog;

TEST(Watchdog, ExpiresAMinuteAfterTheLastProgressOnly) {
    Watchdog dog;
    dog.progress(10.0, "walking to the call point");
    dog.distance(10.0, 40.0f);
    dog.distance(30.0, 39.5f);  // closer, but by less than a metre: not progress
    EXPECT_FALSE(dog.expired(69.9));
    EXPECT_TRUE(dog.expired(70.0));

    dog.distance(50.0, 38.9f);  // a metre and more below the best: progress
    EXPECT_FALSE(dog.expired(109.9));
    EXPECT_TRUE(dog.expired(110.0));

    dog.distance(60.0, 45.0f);  // walking away and back to the best is not progress either
    dog.distance(80.0, 38.5f);
    EXPECT_TRUE(dog.expired(110.0));

    dog.progress(100.0, "pressing Accept");  // a new target starts its distance afresh
    dog.distance(100.0, 90.0f);
    dog.distance(120.0, 88.0f);
    EXPECT_FALSE(dog.expired(179.0));
    EXPECT_EQ(dog.stage(), "pressing Accept");
}

}  // namespace

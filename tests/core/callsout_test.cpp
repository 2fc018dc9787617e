#include "core/callsout.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// A screen is busy while any of its calls is out, and never after the last has answered or was dropped.
TEST(CallsOut, BusyUntilEveryCallHasAnsweredOrBeenDropped) {
    core::CallsOut calls;
    bool busyInAnswer = true;
    std::function<void(bool)> first = calls.track([&](bool) { busyInAnswer = calls.any(); });
    auto second = std::make_unique<std::function<void()>>(calls.track([] {}));
    EXPECT_TRUE(calls.any());
    second.reset(); // its call was deleted before it answered
    EXPECT_TRUE(calls.any()) << "the first call is still out";
    first(true);
    EXPECT_FALSE(busyInAnswer) << "what the last answer does sees the screen idle";
    EXPECT_FALSE(calls.any());
    first(false); // a second answer to one call counts nothing twice
    EXPECT_FALSE(calls.any());
    std::function<void(bool)> third = calls.track([](bool) {});
    EXPECT_TRUE(calls.any());
}

/*
 * Checks that InlineAction runs, moves and releases its callable, using the use_count of a
 * captured shared_ptr to see how many captures are alive.
 */
#include "services/inline_action.h"

#include <gtest/gtest.h>

#include <memory>

namespace dg {
namespace {

TEST(InlineAction, AnEmptyOneDoesNothing) {
    InlineAction none;
    InlineAction null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    none();  // harmless
}

TEST(InlineAction, MovingCarriesTheCaptureAndEndsItExactlyOnce) {
    auto life = std::make_shared<int>(0);
    {
        InlineAction a = [life] { ++*life; };
        EXPECT_EQ(life.use_count(), 2);
        InlineAction b = std::move(a);
        EXPECT_FALSE(a);
        // Still 2, the local plus one capture: the move handed the capture over instead of copying
        // it.
        EXPECT_EQ(life.use_count(), 2);
        b();
        b();
        EXPECT_EQ(*life, 2);

        InlineAction c = [life] { *life += 10; };
        EXPECT_EQ(life.use_count(), 3);
        c = std::move(b);  // c's own capture ends here
        EXPECT_EQ(life.use_count(), 2);
        // Runs the callable that came from b, so the value goes from 2 to 3 and not to 12.
        c();
        EXPECT_EQ(*life, 3);
        c = nullptr;
        EXPECT_FALSE(c);
        EXPECT_EQ(life.use_count(), 1);
    }
    EXPECT_EQ(life.use_count(), 1);
}

}  // namespace
}  // namespace dg

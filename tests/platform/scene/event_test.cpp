#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/event.h"

namespace dg {
namespace {

TEST(Event, CallsInSubscriptionOrderAndSurvivesRemovalDuringARaise) {
    Event<int> event;
    std::vector<int> calls;
    EventToken self = 0, later = 0;
    event.Add([&](int v) { calls.push_back(v); });
    self = event.Add([&](int v) {
        calls.push_back(v * 10);
        event.Remove(self);   // a listener removing itself mid-raise
        event.Remove(later);  // and one that has not run yet
        event.Add([&](int v2) { calls.push_back(v2 * 1000); });  // waits for the next raise
    });
    later = event.Add([&](int v) { calls.push_back(v * 100); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 2000}));
}

TEST(Event, CopiesListenersFromAnotherList) {
    Event<> a, b;
    int count = 0;
    a.Add([&] { ++count; });
    b.CopyListenersFrom(a);
    b.Invoke();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(b.Count(), 1u);
}

}  // namespace
}  // namespace dg

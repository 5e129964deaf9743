#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// Short lists are raised from a copy on the stack, long ones from a copy on the heap: both
// keep the rules, about the size where one gives way to the other. The listener removing
// itself captures state that only its list entry keeps alive (ASan sees a use after free).
TEST(Event, RaisesAnyNumberOfListenersFromASnapshot) {
    for (int count : {3, 7, 8, 9, 20}) {
        SCOPED_TRACE(count);
        Event<> event;
        std::vector<int> calls;
        std::vector<EventToken> tokens;
        const int middle = count / 2;
        for (int i = 0; i < count; ++i) {
            if (i != middle) {
                tokens.push_back(event.Add([&calls, i] { calls.push_back(i); }));
                continue;
            }
            auto own = std::make_shared<int>(i);
            tokens.push_back(event.Add([&, own] {
                event.Remove(tokens[static_cast<size_t>(middle)]);
                event.Remove(tokens.back());  // the last one, not run yet
                event.Add([&calls] { calls.push_back(-1); });
                calls.push_back(*own);
            }));
        }
        event.Invoke();
        std::vector<int> expected;
        for (int i = 0; i < count - 1; ++i)
            expected.push_back(i);
        EXPECT_EQ(calls, expected);
        calls.clear();
        event.Invoke();
        expected.erase(std::find(expected.begin(), expected.end(), middle));
        expected.push_back(-1);
        EXPECT_EQ(calls, expected);
    }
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

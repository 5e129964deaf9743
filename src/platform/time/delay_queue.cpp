/*
 * Stamps each delay with an absolute due time from the injected clock; RunDue later takes out the
 * ripe entries, sorts them and runs them.
 */
#include "platform/time/delay_queue.h"

#include <algorithm>

namespace dg {

void DelayQueue::After(int64_t milliseconds, std::function<void()> continuation) {
    if (!continuation) return;
    pending_.push_back(
        {clock_() + std::max<int64_t>(0, milliseconds), ++lastOrder_, std::move(continuation)});
}

void DelayQueue::RunDue() {
    if (pending_.empty()) return;
    const int64_t now = clock_();
    // Ripe entries move to a local list first: a continuation may call After, whose push_back
    // could invalidate iterators into pending_.
    std::vector<Entry> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& e : due)
        e.fn();
}

}  // namespace dg

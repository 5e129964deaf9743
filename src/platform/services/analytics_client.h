#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dg {

class Log;

// An event parameter keeps its type: integer, boolean or text. A string literal becomes text
// (never bool), an int literal an integer.
using AnalyticsValue = std::variant<int32_t, bool, std::string>;
// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where game events go. Implementations may fail in any way, including by throwing: callers
// in the game reach them through SafeAnalytics (or catch everything themselves).
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void Report(std::string_view event, const AnalyticsParams& params) = 0;
    // Sends (or makes durable) every buffered event now.
    virtual void Flush() = 0;
};

// Forwards to another client and swallows every failure: analytics never reach the game.
// The first failure is written to the log (when one is given), the rest are dropped quietly.
class SafeAnalytics final : public AnalyticsClient {
public:
    // Both must outlive this object; either may be null.
    SafeAnalytics(AnalyticsClient* client, Log* log) : client_(client), log_(log) {}

    void Report(std::string_view event, const AnalyticsParams& params) override;
    void Flush() override;

private:
    void Failed(std::string_view what, const char* why);

    AnalyticsClient* client_;
    Log* log_;
    bool reported_ = false;
};

// Keeps every event in order; for tests. Can be told to throw, to check that callers
// swallow analytics failures.
class RecordingAnalytics final : public AnalyticsClient {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        bool flushed = false;  // a Flush came after it
    };

    void Report(std::string_view event, const AnalyticsParams& params) override;
    void Flush() override;

    std::vector<Event> events;
    int flushCount = 0;
    bool throwOnReport = false;
    bool throwOnFlush = false;
};

}  // namespace dg

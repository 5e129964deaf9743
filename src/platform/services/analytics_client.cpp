/*
 * Puts a barrier between the game and a client that may throw, and provides a recording client
 * that can throw on demand. Both SafeAnalytics calls send caught exceptions to Failed, which logs
 * one warning per object.
 */
#include "platform/services/analytics_client.h"

#include <stdexcept>

#include "platform/services/log.h"

namespace dg {

void SafeAnalytics::Report(std::string_view event, const AnalyticsParams& params) {
    if (!client_) return;
    try {
        client_->Report(event, params);
    } catch (const std::exception& e) {
        Failed(event, e.what());
    } catch (...) {
        Failed(event, "unknown error");
    }
}

void SafeAnalytics::Flush() {
    if (!client_) return;
    try {
        client_->Flush();
    } catch (const std::exception& e) {
        Failed("flush", e.what());
    } catch (...) {
        Failed("flush", "unknown error");
    }
}

void SafeAnalytics::Failed(std::string_view what, const char* why) {
    if (reported_ || !log_) return;
    // Set before the write, so a log that throws is not tried again on the next failure.
    reported_ = true;
    try {
        log_->Warning("analytics: " + std::string(what) + " failed (" + why +
                      "); further failures are ignored");
    } catch (...) {
    }
}

void RecordingAnalytics::Report(std::string_view event, const AnalyticsParams& params) {
    if (throwOnReport) throw std::runtime_error("analytics report failed");
    events.push_back({std::string(event), params});
}

void RecordingAnalytics::Flush() {
    // Throwing first leaves flushCount and the flushed marks untouched, so a failed flush never
    // looks like a completed one.
    if (throwOnFlush) throw std::runtime_error("analytics flush failed");
    ++flushCount;
    for (Event& event : events)
        event.flushed = true;
}

}  // namespace dg

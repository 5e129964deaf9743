#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/services/analytics_client.h"

namespace dg {

class Log;

// Writes each event as one JSON line to "<dir>/analytics-outbox.jsonl", for a sender to pick
// up later:
//   {"seq":12,"time_ms":1734890000000,"event":"level_start","params":[["level_number",1],...]}
// Parameters stay in order with their JSON types (number, true/false, string). Every line is
// handed to the OS as it is reported, so a crash of the game loses nothing; Flush() also
// syncs the file to disk. seq continues from the last line already in the file.
// Nothing throws: a file that cannot be written is reported once to the log and events are
// dropped (opening is retried at each event).
class OutboxAnalytics final : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics-outbox.jsonl";

    // log must outlive this object; null means stderr.
    explicit OutboxAnalytics(std::filesystem::path dir, Log* log = nullptr);
    ~OutboxAnalytics() override;

    OutboxAnalytics(const OutboxAnalytics&) = delete;
    OutboxAnalytics& operator=(const OutboxAnalytics&) = delete;

    void Report(std::string_view event, const AnalyticsParams& params) override;
    void Flush() override;

private:
    bool EnsureOpen();
    bool WriteAll(const std::string& bytes);
    void Failed(const std::string& what);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    Log* log_;
    int fd_ = -1;
    int64_t nextSequence_ = 1;
    bool reported_ = false;
};

}  // namespace dg

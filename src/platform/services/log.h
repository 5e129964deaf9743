#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

// The engine's log: plain lines, no levels. The base class writes to stderr; the sinks below
// send the lines elsewhere. Main thread only.
class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    virtual ~Log() = default;

    // Writes one line; a trailing newline is added here, callers pass the bare text.
    virtual void Line(std::string_view line);
};

// Appends lines to a file, flushed after each line so a crash keeps everything written.
// When the file cannot be opened the lines go to stderr (said once there).
class FileLog : public Log {
public:
    explicit FileLog(const std::filesystem::path& file);
    ~FileLog() override;

    void Line(std::string_view line) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Keeps the lines in memory; for tests.
class MemoryLog : public Log {
public:
    void Line(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

}  // namespace dg

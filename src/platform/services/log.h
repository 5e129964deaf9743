#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

// How much a line matters. A log writes the lines at or above its threshold: Debug traces
// what the game does (events sent, minutes passed) and is off in normal play; Warning is a
// problem the game works around (a settings file set aside); Error is one it cannot.
enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: plain lines with a level, filtered by a threshold (Info unless told).
// The base class writes to stderr; the sinks below send the lines elsewhere. Main thread
// only.
class Log {
public:
    explicit Log(LogLevel threshold = LogLevel::Info) : threshold_(threshold) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    virtual ~Log() = default;

    // Callers pass the bare text; the sink ends the line.
    void Write(LogLevel level, std::string_view line) {
        if (Enabled(level)) Emit(level, line);
    }
    void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    // A line without a stated level counts as Info.
    void Line(std::string_view line) { Write(LogLevel::Info, line); }

    bool Enabled(LogLevel level) const { return level >= threshold_; }
    LogLevel Threshold() const { return threshold_; }
    void SetThreshold(LogLevel threshold) { threshold_ = threshold; }

protected:
    // One line at or above the threshold.
    virtual void Emit(LogLevel level, std::string_view line);

private:
    LogLevel threshold_;
};

// Appends lines to a file, flushed after each line so a crash keeps everything written.
// When the file cannot be opened the lines go to stderr (said once there).
class FileLog : public Log {
public:
    explicit FileLog(const std::filesystem::path& file, LogLevel threshold = LogLevel::Info);
    ~FileLog() override;

    bool IsOpen() const { return file_ != nullptr; }

protected:
    void Emit(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps the lines in memory, every level unless told otherwise; for tests.
class MemoryLog : public Log {
public:
    explicit MemoryLog(LogLevel threshold = LogLevel::Debug) : Log(threshold) {}

    std::vector<std::string> lines;
    std::vector<LogLevel> levels;  // levels[i] is the level of lines[i]

protected:
    void Emit(LogLevel level, std::string_view line) override {
        lines.emplace_back(line);
        levels.push_back(level);
    }
};

}  // namespace dg

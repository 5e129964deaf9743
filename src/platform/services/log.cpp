/*
 * Writes log lines to stderr or to an appended file, falling back to stderr when the file cannot
 * be opened.
 */
#include "platform/services/log.h"

namespace dg {

namespace {

void WriteLine(std::FILE* out, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    // Flushing each line hands it to the system at once, so lines already written survive a crash
    // of the process.
    std::fflush(out);
}

}  // namespace

void Log::Emit(LogLevel /*level*/, std::string_view line) {
    WriteLine(stderr, line);
}

FileLog::FileLog(const std::filesystem::path& file, LogLevel threshold)
    : Log(threshold), file_(std::fopen(file.c_str(), "a")) {
    if (!file_) WriteLine(stderr, "log: cannot open " + file.string() + ", logging to stderr");
}

FileLog::~FileLog() {
    if (file_) std::fclose(file_);
}

void FileLog::Emit(LogLevel /*level*/, std::string_view line) {
    WriteLine(file_ ? file_ : stderr, line);
}

}  // namespace dg

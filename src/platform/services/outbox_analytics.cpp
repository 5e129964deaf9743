#include "platform/services/outbox_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/services/log.h"

namespace dg {

namespace {

namespace fs = std::filesystem;

// How much of an existing outbox is read back to find the last sequence number.
constexpr std::streamoff TAIL_BYTES = 64 * 1024;

struct Tail {
    int64_t lastSequence = 0;
    bool endsInNewline = true;
};

Tail ReadTail(const fs::path& file) {
    Tail tail;
    std::ifstream in(file, std::ios::binary);
    if (!in) return tail;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return tail;
    std::streamoff start = size > TAIL_BYTES ? size - TAIL_BYTES : 0;
    in.seekg(start);
    std::string text(static_cast<size_t>(size - start), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    tail.endsInNewline = !text.empty() && text.back() == '\n';

    // The last line that parses; a torn line from a crash is skipped, and so is the first
    // line of the chunk when the chunk starts inside it.
    std::string_view rest(text);
    if (start > 0) {
        size_t firstBreak = rest.find('\n');
        rest = firstBreak == rest.npos ? std::string_view() : rest.substr(firstBreak + 1);
    }
    while (!rest.empty()) {
        while (!rest.empty() && rest.back() == '\n')
            rest.remove_suffix(1);
        size_t lineBreak = rest.rfind('\n');
        std::string_view last = lineBreak == rest.npos ? rest : rest.substr(lineBreak + 1);
        nlohmann::json line = nlohmann::json::parse(last, nullptr, false);
        if (line.is_object() && line.contains("seq") && line["seq"].is_number_integer()) {
            tail.lastSequence = line["seq"].get<int64_t>();
            break;
        }
        rest = lineBreak == rest.npos ? std::string_view() : rest.substr(0, lineBreak);
    }
    return tail;
}

int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

OutboxAnalytics::OutboxAnalytics(fs::path dir, Log* log)
    : dir_(std::move(dir)), file_(dir_ / FILE_NAME), log_(log) {
    EnsureOpen();
}

OutboxAnalytics::~OutboxAnalytics() {
    if (fd_ >= 0) {
        fsync(fd_);
        close(fd_);
    }
}

bool OutboxAnalytics::EnsureOpen() {
    if (fd_ >= 0) return true;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // Non-blocking: a named pipe in the outbox's place would otherwise hold the game until
    // something read from it. Only a regular file is an outbox.
    int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        Failed(std::string("cannot open ") + file_.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Failed(file_.string() + " is not a regular file");
        return false;
    }
    fd_ = fd;
    Tail tail = ReadTail(file_);
    nextSequence_ = std::max(nextSequence_, tail.lastSequence + 1);
    // A line torn by a crash must not swallow the next event.
    if (!tail.endsInNewline) WriteAll("\n");
    return true;
}

bool OutboxAnalytics::WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Failed(std::string("cannot write ") + file_.string() + " (" + std::strerror(errno) +
                   ")");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void OutboxAnalytics::Report(std::string_view event, const AnalyticsParams& params) {
    try {
        if (!EnsureOpen()) return;
        nlohmann::json line = nlohmann::json::object();
        line["seq"] = nextSequence_;
        line["time_ms"] = NowMilliseconds();
        line["event"] = std::string(event);
        nlohmann::json& list = line["params"] = nlohmann::json::array();
        for (const auto& param : params) {
            std::visit(
                [&](const auto& v) {
                    list.push_back(nlohmann::json::array({param.first, v}));
                },
                param.second);
        }
        // Bad UTF-8 in a name or text is replaced rather than failing the whole event.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        // One write per line: O_APPEND keeps it whole and the OS has it on return.
        if (WriteAll(text)) ++nextSequence_;
    } catch (const std::exception& e) {
        Failed(std::string("cannot record '") + std::string(event) + "' (" + e.what() + ")");
    }
}

void OutboxAnalytics::Flush() {
    if (fd_ >= 0 && fsync(fd_) != 0) {
        Failed(std::string("cannot sync ") + file_.string() + " (" + std::strerror(errno) + ")");
    }
}

void OutboxAnalytics::Failed(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    try {
        std::string line = "analytics outbox: " + what + "; events are dropped until it works";
        if (log_) {
            log_->Warning(line);
        } else {
            Log().Warning(line);
        }
    } catch (...) {
    }
}

}  // namespace dg

#include "platform/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace dg {

namespace {

// The process id a holder wrote, or 0 when there is none yet (it may be between taking the
// lock and writing its id) or the text is not one.
long ReadPid(int fd) {
    char text[32];
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(text, text + n, pid);
    const bool whole = end == text + n || *end == '\n';
    return ec == std::errc() && whole && pid > 0 ? pid : 0;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir,
                                                  Refusal& refusal) {
    refusal = {};
    const std::filesystem::path file = dir / FILE_NAME;
    const std::string cannot = "cannot lock the data directory " + dir.string() + ": ";
    // Non-blocking open: a named pipe put where the file belongs must not hang the start.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        refusal.message = cannot + file.string() + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refusal.message = cannot + file.string() + " is not a regular file";
        close(fd);
        return nullptr;
    }
    int rc = 0;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            refusal.inUse = true;
            refusal.holderPid = ReadPid(fd);
            refusal.message =
                "the data directory " + dir.string() + " is in use by another copy of the game (" +
                (refusal.holderPid > 0 ? "process " + std::to_string(refusal.holderPid)
                                       : std::string("a process that has not written its id yet")) +
                ")";
        } else {
            refusal.message = cannot + file.string() + " (" + std::strerror(error) + ")";
        }
        close(fd);
        return nullptr;
    }
    // The id only helps the message of a refused process; the lock holds without it.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(file, fd));
}

DataDirLock::~DataDirLock() {
    // Emptied before the lock goes, so the next holder's id is never mixed with ours.
    [[maybe_unused]] const int emptied = ftruncate(fd_, 0);
    close(fd_);
}

}  // namespace dg

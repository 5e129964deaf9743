/*
 * Reads a regular file whole through POSIX calls and puts any failure into words. The path is
 * checked by name, opened, checked again through the descriptor, then read in chunks until the
 * end. Each way out after a successful open closes the descriptor.
 */
#include "platform/assets/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dg {

namespace {

std::string Reason(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

// Expects a mode already known to be neither a regular file nor a directory.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

// A regular file, or why not.
bool IsRegular(const struct stat& info, std::string& problem) {
    if (S_ISREG(info.st_mode)) return true;
    problem = S_ISDIR(info.st_mode)
                  ? std::string("is a directory, not a file")
                  : std::string("is not a regular file (") + KindOf(info.st_mode) + ")";
    return false;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& problem) {
    // Cleared because an empty problem is later taken to mean that fstat succeeded.
    problem.clear();
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        problem = Reason("cannot open the file", errno);
        return std::nullopt;
    }
    if (!IsRegular(info, problem)) return std::nullopt;
    // Non-blocking, and looked at again once open, in case the name changed hands meanwhile.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = Reason("cannot open the file", errno);
        return std::nullopt;
    }
    if (fstat(fd, &info) != 0) problem = Reason("cannot read the file", errno);
    if (!problem.empty() || !IsRegular(info, problem)) {
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    // Reading until 0 does not rely on the size from stat. An empty file gives an empty string,
    // not nullopt.
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            // The reason is taken before close, which may overwrite errno.
            problem = Reason("cannot read the file", errno);
            close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return text;
}

}  // namespace dg

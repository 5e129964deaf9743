#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dg {

// One process at a time owns a data directory. Two copies of the game on one directory would
// each keep their own view of the progress and overwrite each other's, so the second one is
// refused instead.
//
// The lock is an advisory flock on "<dir>/lock", held while this object lives; the owner's
// process id is written in the file so that a refused process can say who has the directory.
// The kernel drops the lock with the process however it ends, so a crash never leaves the
// directory locked (the file stays behind, harmless).
class DataDirLock {
public:
    static constexpr const char* FILE_NAME = "lock";

    // Why the lock was not taken.
    struct Refusal {
        bool inUse = false;   // another process holds it; otherwise the file was unusable
        long holderPid = 0;   // the holder's process id as written in the file; 0: unknown
        std::string message;  // names the directory and the holder, or the reason
    };

    // Takes the lock on dir (which must exist); null, with refusal filled in, when not.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir, Refusal& refusal);
    ~DataDirLock();

    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& File() const { return file_; }

private:
    DataDirLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}

    std::filesystem::path file_;
    int fd_;
};

}  // namespace dg

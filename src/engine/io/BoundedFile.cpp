/*
 * Opens a path once, checks the type and size of what was opened, then reads it in chunks under
 * the same limit. Failures leave through one helper that empties the text, so a partly read file
 * is never handed back.
 */
#include "engine/io/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vex {

BoundedFile::Result BoundedFile::Read(const std::string& path, std::size_t maxBytes) {
    Result result;
    auto fail = [&](Outcome outcome, std::string reason) {
        result.outcome = outcome;
        result.reason = std::move(reason);
        result.text.clear();
        return result;
    };
    // Non-blocking, so opening a FIFO nobody writes to returns at once; the type check
    // below then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return fail(Outcome::Absent, "no such file");
        return fail(Outcome::Failed, std::strerror(errno));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so a file swapped in under the same name
    // cannot slip past the checks.
    if (::fstat(fd, &info) != 0) {
        // Copied before close, which may change errno.
        std::string reason = std::strerror(errno);
        ::close(fd);
        return fail(Outcome::Failed, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(Outcome::NotRegular, "not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(Outcome::TooLarge, tooLarge);
    }
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(Outcome::Failed, reason);
        }
        // End of file ends the loop, not the measured size, so a file that shrank meanwhile is
        // returned as it now stands.
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(Outcome::TooLarge, tooLarge);
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.outcome = Outcome::Read;
    return result;
}

}  // namespace vex

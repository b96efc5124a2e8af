#pragma once
// BoundedFile: the one way the game reads a whole file from disk (records, the kept remote
// tuning, settings, content, level tables). Only a regular file is read, symbolic links
// followed; anything else (a FIFO, a device such as the endless zero device, a folder) is
// refused without blocking, and so is a file larger than the caller's bound, so a hostile
// or broken data folder can neither hang the game nor fill its memory.
#include <cstddef>
#include <optional>
#include <string>

namespace vex {

class BoundedFile {
public:
    enum class Outcome { Read, Absent, NotRegular, TooLarge, Failed };

    struct Result {
        Outcome outcome = Outcome::Absent;
        std::string text;    // the whole file when outcome is Read
        std::string reason;  // one line for the log otherwise ("not a regular file", ...)
    };

    // Largest record or asset any reader accepts unless it says otherwise.
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    // Reads path whole when it is a regular file of at most maxBytes.
    static Result Read(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace vex

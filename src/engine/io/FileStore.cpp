/*
 * Stores named records as files in the data folder. Reads go through BoundedFile and treat
 * unusable files as missing. Writes go to a temporary file that is flushed and then renamed over
 * the record, so a reader finds either the old text or the new one, whole. JSON calls are thin
 * layers over the text ones. Successful writes and removals tell SaveWatch, and the outcome of the
 * last write is kept in an atomic flag. The data folder must be set first.
 */
#include "engine/io/FileStore.h"

#include "engine/core/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/io/SaveWatch.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vex {
namespace {

// Whether the last WriteAtomic failed; read by the game to warn the player.
std::atomic<bool> g_lastWriteFailed{false};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The full path of a record, or empty (logged) when the name or the folder is unusable.
std::string TargetPath(std::string_view name, std::string_view action) {
    if (!FileStore::IsValidName(name)) {
        Log::Error("FileStore: refused to " + std::string(action) + " " + Quoted(name) +
                   ": a record name is a plain file name inside the data folder");
        return {};
    }
    if (DataDir::Get().empty()) {
        Log::Error("FileStore: cannot " + std::string(action) + " " + Quoted(name) + ": no data folder is set");
        return {};
    }
    return DataDir::PathOf(name);
}

// One write may take only part of the text: if 4 of 10 bytes go out, p moves on by 4 and the loop
// sends the other 6. On false, errno still tells the caller why.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename or unlink in the data folder itself durable.
bool SyncFolder(const std::string& folder) {
    // The new directory entry lives in the folder, so flushing the file alone would not cover it.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// A write refused for its name or for want of a folder does not change this flag, and neither does
// Remove.
bool FileStore::LastWriteFailed() { return g_lastWriteFailed.load(); }

bool FileStore::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given explicitly so that the NUL counts as a forbidden character; a plain
    // literal would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// An absent file returns nullopt silently, as on a first run; the other failures are also logged.
std::optional<std::string> FileStore::ReadText(std::string_view name) {
    std::string path = TargetPath(name, "read");
    if (path.empty()) return std::nullopt;
    BoundedFile::Result read = BoundedFile::Read(path, kMaxRecordBytes);
    switch (read.outcome) {
        // The explicit move avoids a copy, since a member of a local is not moved by itself on
        // return.
        case BoundedFile::Outcome::Read: return std::move(read.text);
        case BoundedFile::Outcome::Absent: return std::nullopt;
        case BoundedFile::Outcome::NotRegular:
        case BoundedFile::Outcome::TooLarge:
            Log::Error("FileStore: " + path + " is " + read.reason + ", treated as missing");
            return std::nullopt;
        case BoundedFile::Outcome::Failed: break;
    }
    Log::Error("FileStore: cannot read " + path + ": " + read.reason);
    return std::nullopt;
}

// Logs nothing and answers false whenever it cannot tell. An empty text matches an existing empty
// file but not an absent one.
bool FileStore::Holds(std::string_view name, std::string_view text) {
    if (!IsValidName(name) || DataDir::Get().empty()) return false;
    // Bounded by the text itself: a longer file differs without being read.
    BoundedFile::Result read = BoundedFile::Read(DataDir::PathOf(name), text.size());
    return read.outcome == BoundedFile::Outcome::Read && read.text == text;
}

int FileStore::RemoveStaleTemporaries() {
    const std::string& folder = DataDir::Get();
    if (folder.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view file = entry->d_name;
        // ".<record>.tmp-<pid>", as WriteAtomic names them.
        std::size_t mark = file.rfind(".tmp-");
        // mark < 2 means that no record name stands between the leading dot and the mark, as in
        // ".tmp-12".
        if (file.size() < 2 || file.front() != '.' || mark == std::string_view::npos || mark < 2) continue;
        // Skips the five characters of the mark: in ".save.json.tmp-123" the mark is at 10 and the
        // digits start at 15.
        std::string_view digits = file.substr(mark + 5);
        // Nine digits at most keep the number within int range, so neither stol nor the cast to
        // pid_t can overflow.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it
        // does but belongs to another user. The pid > 0 test matters because kill treats zero as
        // the caller's whole process group.
        long pid = std::stol(std::string(digits));
        // A writer still alive may be between its write and its rename.
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))) continue;
        std::string path = DataDir::PathOf(file);
        struct stat info {};
        // lstat does not follow links, so a link or folder with such a name is left alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) {
        Log::Info("FileStore: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                  " left by interrupted writes in " + folder);
        SyncFolder(folder);
    }
    return removed;
}

bool FileStore::WriteAtomic(std::string_view name, std::string_view text) {
    std::string path = TargetPath(name, "write");
    if (path.empty()) return false;
    // A hidden temporary beside the target: same file system, so the rename is atomic; the
    // process id keeps two writers of one folder from sharing it.
    std::string temp = DataDir::PathOf("." + std::string(name) + ".tmp-" + std::to_string(::getpid()));
    // Call it while errno still belongs to the failed step: it copies the reason before unlink can
    // change it.
    auto fail = [&](const char* step) {
        std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        Log::Error("FileStore: cannot write " + path + " (" + step + "): " + reason);
        g_lastWriteFailed.store(true);
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create temporary");
    if (!WriteAll(fd, text)) {
        // Keeps the error of the write across close, so that fail reports the real cause.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write");
    }
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // record's name on an incomplete file.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("flush");
    }
    // Close can report a delayed write error, so it is checked before the old record is replaced.
    if (::close(fd) != 0) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // The write counts as done from here on: a failed folder flush below is only logged and the
    // call still returns true.
    g_lastWriteFailed.store(false);
    SaveWatch::Saved();
    // The new text is in place now; a folder that cannot be flushed only weakens durability.
    if (!SyncFolder(DataDir::Get()))
        Log::Warning("FileStore: could not flush the data folder after writing " + path + ": " + std::strerror(errno));
    return true;
}

bool FileStore::Remove(std::string_view name) {
    std::string path = TargetPath(name, "remove");
    if (path.empty()) return false;
    if (::unlink(path.c_str()) != 0) {
        // A record that is already gone counts as removed, without a flush or a SaveWatch call.
        if (errno == ENOENT) return true;
        Log::Error("FileStore: cannot remove " + path + ": " + std::strerror(errno));
        return false;
    }
    // The result is ignored because the file is already unlinked.
    SyncFolder(DataDir::Get());
    SaveWatch::Saved();
    return true;
}

// Callers cannot tell an absent record from a malformed one by the result; only the log shows the
// difference.
std::optional<nlohmann::ordered_json> FileStore::ReadJson(std::string_view name) {
    std::optional<std::string> text = ReadText(name);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<nlohmann::ordered_json> value = Json::Parse(*text, &error);
    if (!value) Log::Error("FileStore: " + DataDir::PathOf(name) + " is not valid JSON, treated as missing (" + error + ")");
    return value;
}

bool FileStore::WriteJson(std::string_view name, const nlohmann::ordered_json& value) {
    return WriteAtomic(name, Json::Dump(value));
}

}  // namespace vex

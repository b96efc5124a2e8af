/*
 * Picks the data folder from an override, the environment or the home folder, proves that it can
 * be written, and keeps it as one process-wide string. Setup runs the whole chain and stores the
 * path only on success; after that, PathOf builds file paths from it. The stored string has no
 * lock, so set it before other threads read it.
 */
#include "engine/io/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace vex {
namespace {

namespace fs = std::filesystem;

std::string& Current() {
    static std::string current;
    return current;
}

// Unset and empty variables look the same to callers. The view points into the environment, so use
// it before anything changes that variable.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string HomeFolder() {
    std::string_view home = Env("HOME");
    if (!home.empty()) return std::string(home);
    // Falls back to the user database when HOME is unset or empty.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// Relative paths are taken from the working directory, and the result has no trailing slash: from
// /home/u, "saves/../data/" becomes "/home/u/data". The root "/" keeps its slash. Dot-dot parts
// are resolved by text alone, without following links.
std::string Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    std::string out = (ec ? p : abs).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::string DataDir::ResolvePath(std::string_view overridePath) {
    if (!overridePath.empty()) return Absolute(fs::path(overridePath));
    if (std::string_view dir = Env("VEXMOOR_DATA_DIR"); !dir.empty()) return Absolute(fs::path(dir));
    // A relative XDG_DATA_HOME is invalid by the base-directory convention and is ignored.
    if (std::string_view xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return Absolute(fs::path(xdg) / "vexmoor");
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return Absolute(fs::path(home) / ".local" / "share" / "vexmoor");
}

std::optional<std::string> DataDir::Prepare(const std::string& path) {
    if (path.empty()) return "no data folder: HOME is not set and no --data-dir or VEXMOOR_DATA_DIR was given";
    std::error_code ec;
    // An existing folder is no error here, so ec is tested and not the returned bool.
    fs::create_directories(path, ec);
    if (ec) return "cannot create data folder " + path + ": " + ec.message();
    if (!fs::is_directory(path, ec)) return "data folder " + path + " is not a folder";
    // A real write is the only honest test (read-only mounts, permissions, full disks).
    std::string probe = (fs::path(path) / (".write-check-" + std::to_string(getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write in data folder " + path + ": " + std::strerror(errno);
    bool wrote = ::write(fd, "ok", 2) == 2;
    // Saved now because close and unlink below may overwrite errno.
    int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return "cannot write in data folder " + path + ": " + std::strerror(writeErrno);
    return std::nullopt;
}

// The path is filled in even when error is set, so test error before using it.
DataDirResult DataDir::Resolve(std::string_view overridePath) {
    DataDirResult result;
    result.path = ResolvePath(overridePath);
    result.error = Prepare(result.path);
    return result;
}

std::optional<std::string> DataDir::Setup(std::string_view overridePath) {
    DataDirResult result = Resolve(overridePath);
    // On failure the folder that was current before stays current.
    if (!result.error) Set(result.path);
    return result.error;
}

void DataDir::Set(std::string path) { Current() = std::move(path); }

const std::string& DataDir::Get() { return Current(); }

std::string DataDir::PathOf(std::string_view fileName) {
    const std::string& dir = Current();
    if (dir.empty()) return {};
    // An absolute fileName would replace the folder in this join, so callers pass plain names.
    return (fs::path(dir) / fs::path(fileName)).string();
}

}  // namespace vex

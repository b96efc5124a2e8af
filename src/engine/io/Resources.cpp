/*
 * Picks one assets folder from a list of candidates and turns relative asset names into paths or
 * text below it. The search runs on first need through Resolve, and its outcome, found or not,
 * stays in one static state until Reset. LoadText goes through PathOf, which checks the name
 * before it asks for the folder, so a refused name never reaches the file system.
 */
#include "engine/io/Resources.h"

#include "engine/core/Log.h"
#include "engine/io/BoundedFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef VEXMOOR_SOURCE_ASSETS_DIR
#define VEXMOOR_SOURCE_ASSETS_DIR ""
#endif

namespace vex {
namespace {

namespace fs = std::filesystem;

// An empty root with resolved set means the search ran and found nothing.
struct RootState {
    bool resolved = false;
    std::string root;
    std::vector<std::string> searched;
};

RootState& State() {
    static RootState state;
    return state;
}

std::vector<std::string> Candidates() {
    std::vector<std::string> out;
    // A variable that is set but empty counts as unset. Otherwise it is the sole candidate, so a
    // wrong value ends in not found instead of falling back to another folder.
    if (const char* env = std::getenv("VEXMOOR_ASSETS_DIR"); env && *env) {
        out.emplace_back(env);
        return out;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, as on systems without /proc, the folders near the program are
    // left out.
    if (!ec) {
        fs::path dir = exe.parent_path();
        out.push_back((dir / "assets").string());
        out.push_back((dir / ".." / "assets").lexically_normal().string());
        out.push_back((dir / ".." / "share" / "vexmoor" / "assets").lexically_normal().string());
    }
    if (*VEXMOOR_SOURCE_ASSETS_DIR) out.emplace_back(VEXMOOR_SOURCE_ASSETS_DIR);
    return out;
}

void Resolve() {
    RootState& state = State();
    if (state.resolved) return;
    // Set before the search, so a failed search is not repeated on each call either.
    state.resolved = true;
    state.searched = Candidates();
    for (const std::string& candidate : state.searched) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) {
            state.root = fs::absolute(candidate, ec).lexically_normal().string();
            // On error absolute gives an empty path, and an empty root would read as not found.
            if (ec) state.root = candidate;
            return;
        }
    }
}

// The text of an asset file; nothing for an absent one, and nothing with a logged line for
// one that is not a regular file or is too large to be an asset of ours.
std::optional<std::string> ReadAssetFile(const std::string& path) {
    BoundedFile::Result read = BoundedFile::Read(path, BoundedFile::kDefaultMaxBytes);
    if (read.outcome == BoundedFile::Outcome::Read) return std::move(read.text);
    // Absence stays silent here because LoadText probes up to four names and expects misses among
    // them.
    if (read.outcome != BoundedFile::Outcome::Absent)
        Log::Error("Resources: " + path + " is " + (read.outcome == BoundedFile::Outcome::Failed ? "unreadable: " : "") +
                   read.reason + ", treated as missing");
    return std::nullopt;
}

}  // namespace

const std::string& Resources::Root() {
    Resolve();
    return State().root;
}

bool Resources::Found() { return !Root().empty(); }

std::string Resources::NotFoundMessage() {
    Resolve();
    std::string message = "assets folder not found (set VEXMOOR_ASSETS_DIR; looked in:";
    const auto& searched = State().searched;
    for (std::size_t i = 0; i < searched.size(); ++i) message += (i ? ", " : " ") + searched[i];
    return message + ")";
}

void Resources::Reset() { State() = RootState{}; }

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Segments end at either kind of slash, so a\..\b is refused too, while a..b passes
        // because the whole segment must equal the two dots.
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::string base = PathOf(name);
    if (base.empty()) return std::nullopt;
    for (const char* extension : {".xml", ".json", ".txt", ""}) {
        // A candidate that is unreadable or too large does not end the search; the next extension
        // is tried.
        if (auto text = ReadAssetFile(base + extension)) return text;
    }
    Log::Warning("Resources: no text asset \"" + std::string(name) + "\" in " + Root() +
                 " (tried .xml, .json, .txt and the bare name)");
    return std::nullopt;
}

std::string Resources::PathOf(std::string_view relative) {
    if (!IsValidName(relative)) {
        Log::Error("Resources: refused asset name \"" + std::string(relative) +
                   "\": names are relative and stay inside the assets folder");
        return {};
    }
    if (!Found()) {
        Log::Error("Resources: cannot find \"" + std::string(relative) + "\": " + NotFoundMessage());
        return {};
    }
    return (fs::path(Root()) / fs::path(relative)).string();
}

}  // namespace vex

#pragma once
// The game's fuzz targets: each one feeds a hostile input to one of the readers the game
// points at files, the network or authored text (records, remote tuning, level tables,
// headless scripts, interface markup). One source file per target, written once and built
// two ways:
//   - by scripts/fuzz with clang's libFuzzer, one program per target
//     (VEXFUZZ_LIBFUZZER defined: the target becomes LLVMFuzzerTestOneInput);
//   - into test_fuzz by the normal build, where every target registers itself by name and
//     the replay test feeds it each file of tests/fuzz/corpus/<name>/, so an input that
//     once crashed a reader keeps being tried.
// A target returns 0; a broken promise of the reader (an invariant the game relies on)
// stops the program with Violated, as a sanitizer report would.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"

namespace vexfuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    std::string name;
    Entry entry;
};

// Every target built into this program, in registration order.
inline std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

struct Registration {
    Registration(const char* name, Entry entry) { Targets().push_back({name, entry}); }
};

// The input as text (the readers all take text).
inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Stops at once with the reason: the fuzzer keeps the input as a crash, the replay fails.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// A private data folder for this process, made the game's current one, with the console
// quiet; removed at a normal exit. Every target that reads or writes files calls it. It lies
// in $VEXMOOR_FUZZ_SCRATCH when set (scripts/fuzz points it at memory: rewriting a file per
// input on a disk is what the run would measure otherwise), else in /tmp.
inline void UseScratchDataDir() {
    static const std::string folder = [] {
        const char* base = std::getenv("VEXMOOR_FUZZ_SCRATCH");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vexmoor-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made) Violated("no scratch folder could be made");
        std::string path = made;
        static std::string removeAtExit;
        removeAtExit = path;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return path;
    }();
    vex::Log::SetQuiet(true);
    if (vex::DataDir::Get() != folder) vex::DataDir::Set(folder);
}

}  // namespace vexfuzz

#ifdef VEXFUZZ_LIBFUZZER
#define VEXFUZZ_TARGET(Name)                                                                       \
    static int VexFuzz##Name(const uint8_t* data, size_t size);                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return VexFuzz##Name(data, size); } \
    static int VexFuzz##Name(const uint8_t* data, size_t size)
#else
#define VEXFUZZ_TARGET(Name)                                                                       \
    static int VexFuzz##Name(const uint8_t* data, size_t size);                                    \
    static const ::vexfuzz::Registration vexFuzzRegistration##Name(#Name, VexFuzz##Name);           \
    static int VexFuzz##Name(const uint8_t* data, size_t size)
#endif

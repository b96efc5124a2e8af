#include "engine/services/AddressOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#endif

#include <cctype>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab, or the phone's mail or store app; the opened page
// gets no handle back to the game's page (so the browser tells nothing of a pop-up blocker).
EM_JS(void, vexmoor_web_open_address, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
#else
extern char** environ;
#endif

namespace vex {
namespace {
std::unique_ptr<AddressOpener>& Slot() {
    static std::unique_ptr<AddressOpener> s = std::make_unique<SystemAddressOpener>();
    return s;
}
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool AddressOpener::IsAcceptable(std::string_view address) {
    if (address.empty() || address.size() > 4096 || address.front() == '-') return false;
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://") ||
           StartsWithNoCase(address, "mailto:") || StartsWithNoCase(address, "market://");
}

AddressOpener& AddressOpener::Get() { return *Slot(); }
void AddressOpener::Set(std::unique_ptr<AddressOpener> service) {
    Slot() = service ? std::move(service) : std::make_unique<SystemAddressOpener>();
}

bool SystemAddressOpener::Open(const std::string& address) {
    if (!IsAcceptable(address)) {
        Log::Warning("Refusing to open an address that is not a web, store or mail address.");
        return false;
    }
#ifdef __EMSCRIPTEN__
    vexmoor_web_open_address(address.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("Could not start xdg-open to open an address.");
        return false;
    }
    // Reap the helper when it ends so it does not linger as a zombie; a helper that found
    // no program for the address ends with a failure status.
    std::thread([pid, failures = lateFailures_] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failures->fetch_add(1);  // counted only: the log is the frame loop's
    }).detach();
    return true;
#endif
}

bool SystemAddressOpener::TakeLateFailure() {
    int n = lateFailures_->load();
    while (n > 0)
        if (lateFailures_->compare_exchange_weak(n, n - 1)) return true;
    return false;
}

bool RecordingAddressOpener::TakeLateFailure() {
    if (lateFailures <= 0) return false;
    --lateFailures;
    return true;
}

bool RecordingAddressOpener::Open(const std::string& address) {
    if (!IsAcceptable(address) || refuse) return false;
    opened.push_back(address);
    Log::Info("Open address: " + address);
    return true;
}

}  // namespace vex

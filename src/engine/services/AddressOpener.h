#pragma once
// AddressOpener: hands a web, store or mail address to the desktop (the privacy page, the
// store page of the rating prompt, the support mail). The system implementation starts
// `xdg-open` with the address as its only argument, never through a shell; addresses that
// are not a plain http(s), mailto or market address are refused. Headless runs and tests use
// the recording double so nothing opens on the machine. The desktop may take an address and
// then find no program for it (no browser, no mail program); that failure comes later and
// is handed out once through TakeLateFailure, so the game can say so on the screen.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // Returns false (and logs why) when the address is refused or cannot be handed over.
    virtual bool Open(const std::string& address) = 0;
    // True once for each address handed over that the desktop then could not open.
    virtual bool TakeLateFailure() { return false; }

    // True for an address of an allowed scheme with no control characters or leading dash.
    static bool IsAcceptable(std::string_view address);

    static AddressOpener& Get();
    static void Set(std::unique_ptr<AddressOpener> service);
};

class SystemAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
    bool TakeLateFailure() override;

private:
    // Shared with the helpers' reapers, which may outlive this opener.
    std::shared_ptr<std::atomic<int>> lateFailures_ = std::make_shared<std::atomic<int>>(0);
};

class RecordingAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
    bool TakeLateFailure() override;
    std::vector<std::string> opened;
    // Tests: refuse every address as a desktop without the helper program would, or
    // report failures that come after the hand-over.
    bool refuse = false;
    int lateFailures = 0;
};

}  // namespace vex

#pragma once
// AddressOpener: hands a web, store or mail address to the desktop (the privacy page, the
// store page of the rating prompt, the support mail). The system implementation starts
// `xdg-open` with the address as its only argument, never through a shell; addresses that
// are not a plain http(s), mailto or market address are refused. Headless runs and tests use
// the recording double so nothing opens on the machine.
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

    // True for an address of an allowed scheme with no control characters or leading dash.
    static bool IsAcceptable(std::string_view address);

    static AddressOpener& Get();
    static void Set(std::unique_ptr<AddressOpener> service);
};

class SystemAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
};

class RecordingAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
    std::vector<std::string> opened;
};

}  // namespace vex

/*
 * Holds the one current haptics service, a DesktopHaptics from first use and again whenever Set is
 * given null.
 */
#include "engine/services/Haptics.h"

namespace vex {
namespace {
std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> s = std::make_unique<DesktopHaptics>();
    return s;
}
}  // namespace

Haptics& Haptics::Get() { return *Slot(); }
void Haptics::Set(std::unique_ptr<Haptics> service) { Slot() = service ? std::move(service) : std::make_unique<DesktopHaptics>(); }

}  // namespace vex

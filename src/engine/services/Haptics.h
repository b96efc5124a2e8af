#pragma once
// Haptics: the phone's vibration feedback (light and medium taps, an error buzz). On the
// desktop there is no motor, so the local implementation only counts what was asked;
// tests swap in the recording double to check what the game asked for.
#include <memory>
#include <vector>

namespace vex {

class Haptics {
public:
    enum class Kind { LightImpact, MediumImpact, ErrorNotification };
    virtual ~Haptics() = default;
    virtual void Play(Kind kind) = 0;
    void LightImpact() { Play(Kind::LightImpact); }
    void MediumImpact() { Play(Kind::MediumImpact); }
    void ErrorNotification() { Play(Kind::ErrorNotification); }

    // The service the game uses; the desktop implementation until Set replaces it.
    static Haptics& Get();
    static void Set(std::unique_ptr<Haptics> service);
};

// Desktop: nothing to vibrate; keeps a count per kind.
class DesktopHaptics : public Haptics {
public:
    void Play(Kind kind) override { ++counts[static_cast<int>(kind)]; }
    int counts[3] = {0, 0, 0};
};

// Test double: remembers every request in order.
class RecordingHaptics : public Haptics {
public:
    void Play(Kind kind) override { played.push_back(kind); }
    std::vector<Kind> played;
};

}  // namespace vex

#pragma once
// WindowState: the desktop window's size and fullscreen choice, kept in the data folder
// ("window.json") so the next launch opens the window as the player left it. The frame
// loop reads it before the window opens and writes it whenever the player resizes the
// window or switches fullscreen, and on the way out.
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vex {

struct WindowState {
    static constexpr const char* kFileName = "window.json";
    // Sizes outside these are not a window the game can use.
    static constexpr int kMinWidth = 270, kMinHeight = 480, kMaxSide = 8192;

    // The size outside fullscreen, in window coordinates.
    int width = 540;
    int height = 960;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;

    // The record's shape: {"width": W, "height": H, "fullscreen": bool}. A size outside the
    // limits is held to them; a record of another shape reads as nothing.
    static std::optional<WindowState> FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;
    // The kept state, or nothing when there is none (or it is not ours).
    static std::optional<WindowState> Load();
    // Writes it to the data folder; false (logged) when the disk refused.
    bool Save() const;
};

}  // namespace vex

/*
 * Converts the window record to and from JSON and moves it through FileStore; reading gives a
 * complete state or nothing.
 */
#include "engine/app/WindowState.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/FileStore.h"

namespace vex {

std::optional<WindowState> WindowState::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto w = json.find("width"), h = json.find("height"), f = json.find("fullscreen");
    if (w == json.end() || h == json.end() || !w->is_number() || !h->is_number()) return std::nullopt;
    WindowState s;
    // Read as doubles first: a huge or fractional number must not overflow an int.
    const double wd = w->get<double>(), hd = h->get<double>();
    // NaN, the one value unequal to itself, would pass through the clamp, and casting it to int is
    // undefined.
    if (!(wd == wd) || !(hd == hd)) return std::nullopt;
    // Clamped before the cast, so a width of 100 becomes 270 and 1e12 becomes 8192.
    s.width = static_cast<int>(std::clamp(wd, static_cast<double>(kMinWidth), static_cast<double>(kMaxSide)));
    s.height = static_cast<int>(std::clamp(hd, static_cast<double>(kMinHeight), static_cast<double>(kMaxSide)));
    // A missing or non-boolean flag does not reject the record; it reads as windowed.
    s.fullscreen = f != json.end() && f->is_boolean() && f->get<bool>();
    return s;
}

nlohmann::ordered_json WindowState::ToJson() const {
    nlohmann::ordered_json j;
    j["width"] = width;
    j["height"] = height;
    j["fullscreen"] = fullscreen;
    return j;
}

std::optional<WindowState> WindowState::Load() {
    const auto json = FileStore::ReadJson(kFileName);
    if (!json) return std::nullopt;
    return FromJson(*json);
}

bool WindowState::Save() const { return FileStore::WriteJson(kFileName, ToJson()); }

}  // namespace vex

/*
 * Holds one process-wide callback that Saved runs synchronously, before it returns; an empty one
 * is skipped.
 */
#include "engine/io/SaveWatch.h"

namespace vex {
namespace {
std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void SaveWatch::Saved() {
    if (auto& l = Listener()) l();
}

void SaveWatch::SetListener(std::function<void()> listener) { Listener() = std::move(listener); }

}  // namespace vex

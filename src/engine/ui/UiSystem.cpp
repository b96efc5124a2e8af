/*
 * Ties the interface to the app's input hook and overlay drawing; Input advances before the
 * current event system reads it, and having no current event system is allowed.
 */
#include "engine/ui/UiSystem.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace vex {

void UiSystem::Install() {
    App::Get().AddInputHook([] { ProcessInput(); });
    UiRenderer::Install();
}

void UiSystem::ProcessInput() {
    Input::BeginFrame();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UiSystem::Reset() {
    Input::Reset();
    if (EventSystem* es = EventSystem::current()) es->ResetPointers();
}

}  // namespace vex

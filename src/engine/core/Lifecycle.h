#pragma once
// Lifecycle: the one place that decides when a component's Awake, OnEnable and OnDisable
// run, including the construction scopes that hold them back while a template is wired.
#include <vector>

#include "engine/core/Ref.h"

namespace vex {

class Component;

class Lifecycle {
public:
    // Awakes and enables the component if its object is active (queued inside a scope).
    static void Activate(Component* c);
    // Runs OnDisable if the component was running; stops its routines when the object went inactive.
    static void Deactivate(Component* c, bool objectWentInactive);
    static void BeginScope();
    static void EndScope();
    static bool InScope();

private:
    static void Wake(Component* c);
};

}  // namespace vex

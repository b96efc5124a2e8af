/*
 * Keeps the one shared Automation, created with empty callbacks on first use.
 */
#include "engine/app/Automation.h"

namespace vex {

Automation& Automation::Get() {
    static Automation a;
    return a;
}

}  // namespace vex

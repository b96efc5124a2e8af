/*
 * Gives each object a rising id, from 1, and its life cell.
 */
#include "engine/core/Object.h"

namespace vex {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : id_(++g_nextInstanceId), life_(std::make_shared<ObjectLife>()) { life_->ptr = this; }

Object::~Object() { Expire(); }

}  // namespace vex

/*
 * Gives each object its number and the life record that its destructor empties for every Ref.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life(std::make_shared<ObjectLife>()), instanceId(nextInstanceId++) { life->target = this; }

Object::~Object() { life->target = nullptr; }

}  // namespace Engine

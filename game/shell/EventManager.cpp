/*
 * Registers the component type; its inline static events need no definitions here.
 */
#include "game/shell/EventManager.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(EventManager)

/*
 * Registers a component type that has no fields to reflect.
 */
#include "game/modes/cooking/HeatCaculatorPanel.h"

ENGINE_REGISTER_TYPE(HeatCaculatorPanel)

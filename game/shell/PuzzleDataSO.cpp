/*
 * Registers the puzzle asset type and binds its list of steps by name.
 */
#include "game/shell/PuzzleDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PuzzleDataSO)

void PuzzleDataSO::Reflect(Engine::TypeBuilder<PuzzleDataSO>& b) { b.Field("items", &PuzzleDataSO::items); }

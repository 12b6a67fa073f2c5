// The two engine calls the readers' source files reach outside the readers; a fuzzing run has
// no world and drops log lines.
#include "engine/core/Log.h"
#include "engine/core/World.h"

Engine::World* Engine::World::Current() { return nullptr; }
void Engine::Log::Write(Engine::LogLevel, const std::string&) {}

#pragma once
// Parts of the engine whose libraries cost a start more than they are worth until first used
// (video over FFmpeg, the network over libcurl) are built as modules and opened on first use. An
// opened module stays open until the process ends: threads it started may run until then.

#include <string>
#include <vector>

namespace Engine {

// Where a module file is looked for: beside the running program first (an installed game), then
// `buildPath`, where the build put it (may be null).
std::vector<std::string> ModulePlaces(const char* fileName, const char* buildPath);

// Opens the first of `places` that exists and returns what its entry point `entryName` (a
// function taking nothing and returning a pointer) returns, with `place` set to the file opened.
// Null when none exists, it does not load or has no such entry, with `error` saying why and
// naming the module as `what` ("the video module").
const void* OpenModule(const std::vector<std::string>& places, const char* fileName, const std::string& what,
                       const char* entryName, std::string& place, std::string& error);

}  // namespace Engine

/*
 * Finds a shared library among candidate paths, loads it and calls its entry point. ModulePlaces
 * gives the order and OpenModule stops at the first readable file, so a file that fails to load is
 * reported instead of trying the next.
 */
#include "engine/core/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace Engine {

std::vector<std::string> ModulePlaces(const char* fileName, const char* buildPath) {
    std::vector<std::string> places;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the program's own path cannot be read, only the build path is left.
    if (!ec) places.push_back((self.parent_path() / fileName).string());
    if (buildPath) places.emplace_back(buildPath);
    return places;
}

const void* OpenModule(const std::vector<std::string>& places, const char* fileName, const std::string& what,
                       const char* entryName, std::string& place, std::string& error) {
    error.clear();
    place.clear();
    for (const std::string& candidate : places) {
        if (::access(candidate.c_str(), R_OK) != 0) continue;
        place = candidate;
        // RTLD_NOW makes unresolved symbols fail here, where they can be reported, rather than at
        // a later call.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);  // never closed: see the header
        if (!module) {
            const char* why = dlerror();
            error = what + " does not load: " + std::string(why ? why : candidate);
            return nullptr;
        }
        auto entry = reinterpret_cast<const void* (*)()>(dlsym(module, entryName));
        if (!entry) {
            error = what + " " + candidate + " is not of this build";
            return nullptr;
        }
        return entry();
    }
    error = what + " " + fileName + " is missing";
    return nullptr;
}

}  // namespace Engine

/*
 * Registers the test components by type and gives the core tests a shared call list, fresh
 * directories and a seeded world. SetUp() empties the list before building the world, so one
 * test's calls do not leak into the next.
 */
#include "CoreTestSupport.h"

#include "engine/core/Log.h"

namespace CoreTest {

ENGINE_REGISTER_TYPE(Probe)
ENGINE_REGISTER_TYPE(Linker)

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The process id keeps test runs going on at the same time apart.
std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("pomko-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WorldTest::SetUp() {
    Calls().clear();
    Engine::Log::SetEchoToStderr(false);
    world = std::make_unique<Engine::World>(
        Engine::WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .seed = 7, .logToFile = false});
}

}  // namespace CoreTest

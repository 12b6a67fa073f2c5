/*
 * Gathers facts about the device in Setup and tells registered listeners about pausing and
 * quitting. Both listener lists draw ids from one counter, so an id alone is enough to remove a
 * listener of either kind.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::string NewDeviceId() {
    std::random_device rd;
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    return id;
}

std::string LoadOrCreateDeviceId(const std::string& dataDir) {
    if (dataDir.empty()) return NewDeviceId();
    auto path = std::filesystem::path(dataDir) / "device_id";
    std::ifstream in(path);
    std::string id;
    // Only the length is checked. A missing file or a first line of any other length leads to a
    // new identifier, which replaces the file's content.
    if (in && std::getline(in, id) && id.size() == 32) return id;
    id = NewDeviceId();
    std::ofstream out(path, std::ios::trunc);
    out << id << "\n";
    // Failing to write is not fatal: the identifier still serves this run, but a later run may get
    // a different one.
    if (!out) Log::Warning("Could not keep the device identifier in " + path.string());
    return id;
}
}  // namespace

void Application::Setup(const std::string& dataDir, const std::string& assetsDir) {
    persistentDataPath = dataDir;
    dataPath = assetsDir;
    deviceUniqueIdentifier = LoadOrCreateDeviceId(dataDir);
    utsname u{};
    if (uname(&u) == 0) {
        operatingSystem = std::string(u.sysname) + " " + u.release;
        // For example "PC x86_64" on a 64-bit Intel machine.
        deviceModel = std::string("PC ") + u.machine;
    } else {
        operatingSystem = "Linux";
        deviceModel = "PC";
    }
}

void Application::OpenURL(const std::string& url) {
    if (openUrlHook) openUrlHook(url);
    else Log::Info("Open URL: " + url);
}

void Application::SetPaused(bool p) {
    if (p == paused) return;
    paused = p;
    // Calls go through a copy, so a listener may add or remove listeners without breaking the
    // loop. One removed during the round is still called in it, and one added waits for the next
    // change. The flag is set first, so listeners already see the new state.
    auto listeners = pauseListeners;
    for (auto& [id, fn] : listeners) fn(p);
}

void Application::Quit() {
    // Quitting is one-way: nothing here resets the flag, so quit listeners are told once at most.
    if (quitRequested) return;
    quitRequested = true;
    auto listeners = quitListeners;
    for (auto& [id, fn] : listeners) fn();
}

int Application::AddPauseListener(std::function<void(bool)> fn) {
    pauseListeners.emplace_back(nextListener, std::move(fn));
    return nextListener++;
}

int Application::AddQuitListener(std::function<void()> fn) {
    quitListeners.emplace_back(nextListener, std::move(fn));
    return nextListener++;
}

// An unknown id matches nothing, so removing twice is harmless.
void Application::RemoveListener(int id) {
    std::erase_if(pauseListeners, [id](auto& p) { return p.first == id; });
    std::erase_if(quitListeners, [id](auto& p) { return p.first == id; });
}

std::function<void()> Application::ConnectPause(std::function<void(bool)> fn) {
    int id = AddPauseListener(std::move(fn));
    // The returned call holds a plain pointer to this Application and must not run after it is
    // destroyed.
    return [this, id] { RemoveListener(id); };
}

std::function<void()> Application::ConnectQuit(std::function<void()> fn) {
    int id = AddQuitListener(std::move(fn));
    return [this, id] { RemoveListener(id); };
}

}  // namespace Engine

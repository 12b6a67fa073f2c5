#pragma once
// Facts about the application and the device, and the hooks the platform offers: open a URL,
// pause and quit notifications, network reachability (settable by tests), target frame rate and
// screen sleep (honoured by the window backend).

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Application {
public:
    // Fills the device facts; the device identifier is generated once and kept in dataDir.
    void Setup(const std::string& dataDir, const std::string& assetsDir);

    std::string platform = "Linux";
    std::string persistentDataPath;
    std::string dataPath;
    std::string deviceUniqueIdentifier;
    std::string deviceModel;
    std::string operatingSystem;
    int screenWidth = 1920;
    int screenHeight = 1080;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = -1;  // -1: the platform default
    int sleepTimeout = SleepTimeout::SystemSetting;

    // Opens a web or store address; the default hook writes it to the log.
    std::function<void(const std::string&)> openUrlHook;
    void OpenURL(const std::string& url);

    bool IsPaused() const { return paused; }
    void SetPaused(bool paused);
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    int AddPauseListener(std::function<void(bool)> fn);
    int AddQuitListener(std::function<void()> fn);
    void RemoveListener(int id);
    // The scoped forms: each returns the call that removes the listener (see Subscriptions).
    std::function<void()> ConnectPause(std::function<void(bool)> fn);
    std::function<void()> ConnectQuit(std::function<void()> fn);

private:
    bool paused = false;
    bool quitRequested = false;
    int nextListener = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners;
    std::vector<std::pair<int, std::function<void()>>> quitListeners;
};

}  // namespace Engine

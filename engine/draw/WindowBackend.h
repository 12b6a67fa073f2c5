#pragma once
// A resizable SDL window with an accelerated renderer (SDL_RENDER_DRIVER picks which), falling
// back to the software renderer. The drawing area keeps an aspect between 4:3 and 21:9: a window
// outside that range gets black bars. Mouse and touch events become pointer samples (the mouse
// is pointer 0, fingers 1, 2, ...; SDL's mouse events made from touches are skipped).
// Not implemented: high-DPI output scaling, the safe area of notched screens.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/draw/DisplayBackend.h"
#include "engine/draw/SdlRenderer.h"

namespace Engine {

class WindowBackend : public DisplayBackend {
public:
    // Null (and one log line) when no window can be opened.
    static std::unique_ptr<WindowBackend> Create(const std::string& title, int width, int height);
    ~WindowBackend() override;

    SdlRenderer& Renderer() override { return *renderer; }
    int Width() const override { return area.w; }
    int Height() const override { return area.h; }
    bool PumpEvents(Input& input, Application& app) override;
    void Show() override;
    const char* Name() const override { return rendererName.c_str(); }

    // Follows the application's screen-sleep setting (never sleep or the system's).
    void ApplySleepSetting(int sleepTimeout);

    static constexpr float kMinAspect = 4.0f / 3.0f;
    static constexpr float kMaxAspect = 21.0f / 9.0f;

private:
    WindowBackend() = default;
    void Layout();
    Vec2 ToArea(float windowX, float windowY) const;
    int FingerPointer(SDL_FingerID finger, bool create);

    SDL_Window* window = nullptr;
    SDL_Renderer* native = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::string rendererName;
    SDL_Rect area{0, 0, 1, 1};
    bool videoStarted = false;
    bool closed = false;
    int screenSaverState = 0;  // 0 unknown, 1 enabled, 2 disabled
    std::map<SDL_FingerID, int> fingers;
};

}  // namespace Engine

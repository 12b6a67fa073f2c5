/*
 * Opens the window and its renderer, and turns SDL's events into pointer samples and pause
 * changes. Layout fits the drawing area into the renderer's output and runs at creation and after
 * each size change; ToArea uses the same area to place mouse and touch positions, so drawing and
 * input agree. PumpEvents carries the events to the input and the application, and its result
 * tells the caller when the window was closed.
 */
#include "engine/draw/WindowBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

// Each early return destroys the half-built object, and the destructor releases only what was
// reached by then.
std::unique_ptr<WindowBackend> WindowBackend::Create(const std::string& title, int width, int height) {
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("No window can be opened: {}", SDL_GetError());
        return nullptr;
    }
    // Set only after SDL_InitSubSystem succeeded, so that the destructor's quit call pairs with
    // it.
    b->videoStarted = true;
    b->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                 std::max(1, height), SDL_WINDOW_RESIZABLE);
    if (!b->window) {
        Log::Errorf("No window can be opened: {}", SDL_GetError());
        return nullptr;
    }
    b->native = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_ACCELERATED);
    if (!b->native) {
        Log::Warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
        b->native = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->native) {
        Log::Errorf("The window has no renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    b->rendererName = SDL_GetRendererInfo(b->native, &info) == 0 ? info.name : "unknown";
    b->renderer = std::make_unique<SdlRenderer>(b->native);
    // Needs both `native` and `renderer`, as it measures the one and sets the viewport on the
    // other.
    b->Layout();
    Log::Infof("Window {}x{} drawn with the {} renderer", b->area.w, b->area.h, b->rendererName);
    return b;
}

// Released in the reverse order of creation: the wrapper before the SDL renderer it was built on,
// that before its window, and the video subsystem last.
WindowBackend::~WindowBackend() {
    renderer.reset();
    if (native) SDL_DestroyRenderer(native);
    if (window) SDL_DestroyWindow(window);
    if (screenSaverState == 2) SDL_EnableScreenSaver();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Cuts the longer direction and centres the rest. A 1000 x 1000 output is too narrow, so the area
// becomes 1000 x 750 at y 125; 2560 x 1080 is too wide and becomes 2520 x 1080 at x 20.
void WindowBackend::Layout() {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(native, &w, &h);
    float aspect = static_cast<float>(w) / static_cast<float>(std::max(1, h));
    area = {0, 0, w, h};
    if (aspect < kMinAspect) {
        area.h = static_cast<int>(std::lround(static_cast<float>(w) / kMinAspect));
        area.y = (h - area.h) / 2;
    } else if (aspect > kMaxAspect) {
        area.w = static_cast<int>(std::lround(static_cast<float>(h) * kMaxAspect));
        area.x = (w - area.w) / 2;
    }
    renderer->SetViewport(area);
}

// Scales window units to output pixels, then moves the origin to the area's corner. Points on the
// black bars are not clamped: with the area at y 125 and equal scales, a click at y 100 gives -25.
Vec2 WindowBackend::ToArea(float windowX, float windowY) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(native, &ow, &oh);
    float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    return {windowX * sx - static_cast<float>(area.x), windowY * sy - static_cast<float>(area.y)};
}

int WindowBackend::FingerPointer(SDL_FingerID finger, bool create) {
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest number not in use. With fingers 1 and 2 down, lifting the first and touching
    // again gives 1 once more.
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers[finger] = id;
    return id;
}

bool WindowBackend::PumpEvents(Input& input, Application& app) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Layout();
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.SetPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) app.SetPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.Push({0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                            ToArea(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Push(
                    {0, PointerPhase::Move, ToArea(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                // Only a touch going down gets a new number; a motion or lift of an unknown finger
                // is ignored.
                int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
                // SDL gives finger positions as fractions of the window, so they are brought to
                // window units first, which is what ToArea expects.
                input.Push(
                    {id, phase, ToArea(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh))});
                // Freed after the Up sample was pushed, which still carries the number.
                if (phase == PointerPhase::Up) fingers.erase(e.tfinger.fingerId);
                break;
            }
            default: break;
        }
    }
    // Stays false once a quit was seen, though the events queued behind it are still handled.
    return !closed;
}

void WindowBackend::Show() { SDL_RenderPresent(native); }

void WindowBackend::ApplySleepSetting(int sleepTimeout) {
    int wanted = sleepTimeout == SleepTimeout::NeverSleep ? 2 : 1;
    // The state starts at 0, which matches neither value, so the first call always reaches SDL and
    // later ones only on a change.
    if (wanted == screenSaverState) return;
    if (wanted == 2) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    screenSaverState = wanted;
}

}  // namespace Engine

#pragma once
// Where a Display draws: a window or an offscreen surface, each with its SdlRenderer.

#include <SDL.h>

namespace Engine {

class Application;
class Input;
class SdlRenderer;

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual SdlRenderer& Renderer() = 0;
    // The drawing area in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Hands the platform's events over (pointers to `input`); false once the window was closed.
    virtual bool PumpEvents(Input&, Application&) { return true; }
    // Shows what was drawn (a window presents; an offscreen surface keeps it).
    virtual void Show() {}
    // A new surface (the caller frees it) with what was drawn last; null on failure.
    virtual SDL_Surface* ReadPixels();
    // The surface drawn into, when the backend draws into one in memory (owned by the backend,
    // valid while it lives): a screenshot is written from it without copying; null otherwise.
    virtual SDL_Surface* DrawnSurface() { return nullptr; }
    virtual const char* Name() const = 0;
};

}  // namespace Engine

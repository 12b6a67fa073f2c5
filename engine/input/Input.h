#pragma once
// Pointer input. Mouse and touch are both pointers; a mouse button is also reported as a touch,
// so touch-only checks work with a mouse. Backends and scripted play push samples; they are
// taken in the Input phase of the next frame, where touches get their phases.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

// One report from a backend: screen pixels, origin at the top-left corner.
struct PointerSample {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input : public WorldSystem {
public:
    explicit Input(World& world);

    void Push(const PointerSample& sample);

    // Touches of this frame (the first one is the primary pointer).
    int TouchCount() const { return static_cast<int>(touches.size()); }
    Touch GetTouch(int index) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mousePosition; }

    // Samples taken this frame, in order, for the event system.
    const std::vector<PointerSample>& FrameSamples() const { return frameSamples; }

    void OnPhase(FramePhase phase) override;

private:
    World& world;
    std::vector<PointerSample> queued;
    std::vector<PointerSample> frameSamples;
    std::vector<Touch> touches;
    Vec2 mousePosition;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
};

}  // namespace Engine

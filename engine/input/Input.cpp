/*
 * Turns queued pointer samples into the touch and mouse state of one frame. Push only stores a
 * sample; OnPhase first ages the touches of the last frame, then replays the queue in order of
 * arrival, updating the touches and, for pointer 0, the mouse fields. The getters read what that
 * replay left, so their answers hold until the next Input phase.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

Input::Input(World& w) : world(w) {}

void Input::Push(const PointerSample& sample) { queued.push_back(sample); }

Touch Input::GetTouch(int index) const {
    // An index out of range gives a default Touch, whose phase is Began, so check TouchCount
    // before trusting the phase.
    return index >= 0 && index < TouchCount() ? touches[static_cast<size_t>(index)] : Touch{};
}

bool Input::GetMouseButton(int button) const { return button == 0 && mouseHeld; }
bool Input::GetMouseButtonDown(int button) const { return button == 0 && mouseDown; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && mouseUp; }

void Input::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Touches that ended last frame are gone; the rest hold still until a sample moves them.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // The down and up flags last one frame; mouseHeld carries over until an Up is replayed.
    mouseDown = mouseUp = false;
    frameSamples.clear();
    std::vector<PointerSample> incoming;
    // Emptied by the swap, so that samples held back below can be queued again without disturbing
    // this loop, ahead of any pushed later.
    incoming.swap(queued);
    std::vector<int> held;  // pointers whose later samples wait for the next frame
    for (const auto& s : incoming) {
        auto it =
            std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == s.pointerId; });
        // Once one sample of a pointer waits, its later ones must wait too, or they would overtake
        // it.
        bool wait = std::find(held.begin(), held.end(), s.pointerId) != held.end();
        // A touch that began this frame ends next frame at the earliest, so that every touch
        // is seen in its began phase once.
        if (!wait && s.phase == PointerPhase::Up && it != touches.end() && it->phase == TouchPhase::Began) {
            held.push_back(s.pointerId);
            wait = true;
        }
        if (wait) {
            queued.push_back(s);
            continue;
        }
        frameSamples.push_back(s);
        switch (s.phase) {
            case PointerPhase::Down:
                if (it == touches.end()) touches.push_back({s.pointerId, s.position, {}, TouchPhase::Began});
                else *it = {s.pointerId, s.position, {}, TouchPhase::Began};
                break;
            case PointerPhase::Move:
                if (it != touches.end()) {
                    // Adds up over the frame: moves from x 10 to 14 and then to 20 leave a delta
                    // of 10.
                    it->deltaPosition += s.position - it->position;
                    it->position = s.position;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case PointerPhase::Up:
                if (it != touches.end()) {
                    it->deltaPosition += s.position - it->position;
                    it->position = s.position;
                    it->phase = TouchPhase::Ended;
                }
                break;
        }
        // Held-back samples do not get this far, so a press and release within one frame shows the
        // button down now and up in the next frame.
        if (s.pointerId == 0) {
            mousePosition = s.position;
            if (s.phase == PointerPhase::Down) mouseHeld = mouseDown = true;
            if (s.phase == PointerPhase::Up) {
                mouseHeld = false;
                mouseUp = true;
            }
        }
    }
    (void)world;
}

}  // namespace Engine

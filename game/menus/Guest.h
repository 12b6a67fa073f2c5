#pragma once
// A character strolling on the home screen, added at run time to each character the home panel
// creates inside a slot. It walks between the slot's other children (its waypoints) in order,
// to the last and back again (0, 1, 2, 3, 2, 1, 0, 1, ...), at 130 units per second of the
// slot's local space, facing where it goes. A tap on a walking character makes it stand and
// laugh for 3 seconds; taps on a standing one are ignored. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

class CharacterAnimation;

class Guest : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // Walking speed in the slot's local units per second.
    static constexpr float kSpeed = 130;
    // Seconds a tapped character stands still.
    static constexpr float kStopTime = 3;

    int id = 0;
    Engine::Ref<CharacterAnimation> character;
    std::vector<Engine::Ref<Engine::GameObject>> listTrans;
    int totalPos = 0;
    int curIdx = -1;
    bool moveUp = true;
    bool isStop = false;
    // Local scale given to the character by AssignItem.
    float characterScale = 0.2f;

    // Stores both, scales the character to characterScale, collects the waypoints (every child
    // of the character's parent except the last, the character itself), puts the character on
    // the first waypoint's x at the slot's floor (local y 0) and starts walking.
    void AssignItem(int _id, CharacterAnimation* _character);
    // Goes on to the next waypoint in the back-and-forth order and walks there.
    void MoveRandom();
    // The tap on the character (reaches the Guest from the character's pictures).
    void OnPointerClick(Engine::PointerEventData& data) override;

    Engine::Tween TweenMove() const { return tweenMove; }

    static void Reflect(Engine::TypeBuilder<Guest>& b);

private:
    void WalkTo(int idx);

    Engine::Tween tweenMove;
    Engine::Tween stopTween;
};

#pragma once
// One snowball: the ball's picture and a splash shown where it lands. It flies to a point,
// bursts there, shows the splash for timeAnim seconds of real time, then hides and goes back to
// where it was assigned, ready to be thrown again. The player's balls (a pool owned by the
// snowball fight) fly in an arc and shrink as they go away; an enemy's ball flies straight and
// grows as it comes towards the player.
//
// A ball thrown again while still in flight starts new tweens over the old ones (the pool of
// the fight makes that need more than fifteen taps a second). Every tween and delayed call is
// bound to the ball, so none outlives it. Main thread only.
//
// Set in the template: anim (the splash object), timeAnim, snowImg (the ball's picture).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Image;
}

class Snow : public Engine::Component {
public:
    // Flight time of every throw, seconds.
    static constexpr float kDuration = 0.3f;

    Engine::Ref<Engine::GameObject> anim;
    float timeAnim = 1;
    Engine::Ref<Engine::Image> snowImg;

    // Index in the owner's pool (-1 for an enemy's ball); records the ball's world position and
    // local scale as its place of rest, then hides the splash and the picture and deactivates it.
    void AssignItem(int _id);
    // The player's throw to the world point endPos: in front of its siblings, shrinking to 0.2,
    // one arc 1 world unit high; on landing the ball-throwing sound and the splash; after
    // timeAnim OnCompleteThrow, then onComplete (may be empty).
    void Throwing(Engine::Vec2 endPos, std::function<void()> onComplete);
    // An enemy's throw at the player: straight to endPos, growing by 0.5 from the scale it has
    // now (which is also the scale it comes back to); on landing the splash, no sound; after
    // timeAnim OnCompleteThrow, then onComplete (may be empty).
    void ThrowingToPlayer(Engine::Vec2 endPos, std::function<void()> onComplete = {});
    // Back at rest: picture shown, splash hidden, inactive, at its start scale and position.
    void OnCompleteThrow();

    int Id() const { return id; }
    Engine::Vec2 StartPos() const { return startPos; }
    Engine::Vec3 StartScale() const { return startScale; }

    static void Reflect(Engine::TypeBuilder<Snow>& b);

private:
    void Launch();
    void Land(std::function<void()> onComplete);
    void ShowPicture(bool visible);
    void ShowSplash(bool visible);

    int id = -1;
    Engine::Vec2 startPos;
    Engine::Vec3 startScale{1, 1, 1};
};

#pragma once
// Gives its own rect the aspect ratio of `size` relative to a sample rect (a video area that
// takes the video's proportions). Resize() centres the anchors and sets the size by mode:
// FullWidth (the sample's width), FullHeight (the sample's height), FullSample (cover the
// sample) or FullObject (fit inside it). A size or sample with a side of 0 (a video not yet
// prepared, an empty sprite) leaves the rect as it is.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Brix::Common {

class KeepRatio : public Engine::Component {
public:
    enum class Mode { FullSample = 0, FullObject = 1, FullWidth = 2, FullHeight = 3 };

    Engine::Ref<Engine::GameObject> sampleRect;
    Mode mode = Mode::FullObject;
    Engine::Vec2 size{16, 9};
    bool playAwake = false;

    Engine::GameObject* SampleRect() const { return sampleRect.Get(); }
    Mode Mode1() const { return mode; }
    Engine::Vec2 Size() const { return size; }
    void SetSize(Engine::Vec2 s) { size = s; }
    bool PlayAwake() const { return playAwake; }

    void Resize();

    static void Reflect(Engine::TypeBuilder<KeepRatio>& b) {
        b.Field("sampleRect", &KeepRatio::sampleRect)
            .Field("mode", &KeepRatio::mode)
            .Field("size", &KeepRatio::size)
            .Field("playAwake", &KeepRatio::playAwake);
    }

protected:
    void Awake() override;
};

}  // namespace Brix::Common

#pragma once
// A UI graphic that shows a picture changing at run time (the frames of a VideoPlayer on the
// same object), stretched over its rect like an image without a sprite.

#include "engine/draw/FrameTexture.h"
#include "engine/draw/Mesh.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class VideoImage : public Graphic {
public:
    FrameTexture& Frame() { return frame; }
    const FrameTexture& Frame() const { return frame; }

    static void Reflect(TypeBuilder<VideoImage>& b) { b.Inherit<Graphic>(); }

    void Draw(DrawContext& context) override;

private:
    FrameTexture frame;
    Mesh scratch;
};

}  // namespace Engine

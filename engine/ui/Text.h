#pragma once
// A text on a canvas: a UTF-8 string set in a font (a font name from assets/fonts, or a file path;
// empty = the default rounded font of the UI settings), fontSize canvas units high, aligned left,
// centred or right inside its rect and centred vertically; lines wrap at the rect's width.
// It is rendered at the pixel size it is drawn at (rounded up by about 6 %) and cached.

#include <string>

#include "engine/draw/Mesh.h"
#include "engine/draw/TextRequest.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 60;
    TextAlignment alignment = TextAlignment::Center;
    std::string font;

    static void Reflect(TypeBuilder<Text>& b);

    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }
    // The font file used (one log line when the named font cannot be found; the default then).
    std::string FontPath() const;
    void Draw(DrawContext& context) override;

    // The pixel size a font of `pixels` pixels is rendered at.
    static int PixelBucket(float pixels);

private:
    mutable std::string resolvedName;
    mutable std::string resolvedPath;
    mutable bool resolved = false;
    Mesh scratch;
};

}  // namespace Engine

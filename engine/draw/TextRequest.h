#pragma once
// What a text draw asks the renderer for: a string set in a font at a pixel size.

#include <string>

namespace Engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextRequest {
    std::string fontPath;  // a TrueType file
    int pixelSize = 0;     // font size in screen pixels
    // Lines break to fit this many font sizes across (0: only at '\n'). In font sizes, not pixels,
    // so that a zooming text's layout, and so its cached texture, does not change with each pixel
    // size (a width in whole pixels gives a ratio that flickers with rounding).
    float wrapEm = 0;
    TextAlignment alignment = TextAlignment::Center;
    std::string text;  // UTF-8
};

}  // namespace Engine

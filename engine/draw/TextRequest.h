#pragma once
// What a text draw asks the renderer for: a string set in a font at a pixel size.

#include <string>

namespace Engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextRequest {
    std::string fontPath;  // a TrueType file
    int pixelSize = 0;     // font size in screen pixels
    int wrapWidth = 0;     // pixels; lines break to fit (0: only at '\n')
    TextAlignment alignment = TextAlignment::Center;
    std::string text;  // UTF-8
};

}  // namespace Engine

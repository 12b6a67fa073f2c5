/*
 * Draws a string as one textured quad centred vertically in the object's rect. Draw turns fontSize
 * into screen pixels, asks the context for an image at a rounded size, and scales the image's
 * measures back to canvas units. The font path is looked up on the first draw and kept until the
 * font name changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/ui/UiSettings.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Text)

void Text::Reflect(TypeBuilder<Text>& b) {
    b.Inherit<Graphic>();
    b.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
    b.Field("font", &Text::font);
}

std::string Text::FontPath() const {
    // Holds until `font` differs, so a missing font is searched for and logged once, not on every
    // draw.
    if (resolved && resolvedName == font) return resolvedPath;
    World& world = GetWorld();
    std::string path = font.empty() ? "" : world.GetResources().FindFile("fonts", font);
    if (path.empty() && !font.empty() && std::filesystem::is_regular_file(font)) path = font;
    if (path.empty()) {
        if (!font.empty()) Log::Warningf("Font \"{}\" not found; the default font is used", font);
        path = UiSettings::Load(world)->defaultFont;
    }
    resolved = true;
    resolvedName = font;
    resolvedPath = path;
    return path;
}

// Above 32 pixels the sizes grow in steps of a sixteenth, so slightly different scales share one
// rendered size: 100 gives step 6, 100 / 6 rounds up to 17, and the result is 102.
int Text::PixelBucket(float pixels) {
    // Written as a negation so that NaN ends here too.
    if (!(pixels > 1)) return 1;
    int step = std::max(1, static_cast<int>(pixels / 16));
    // The small subtraction keeps a rounding error just above a whole multiple from costing
    // another step.
    return static_cast<int>(std::ceil(pixels / static_cast<float>(step) - 1e-4f)) * step;
}

void Text::Draw(DrawContext& context) {
    Color c = DrawColor(context.GroupAlpha());
    if (text.empty() || fontSize <= 0 || c.a <= 0) return;
    Rect r = GetGameObject()->LocalRect();
    float pixelsPerUnit = context.PixelSize({1, 1}).y;
    if (pixelsPerUnit <= 0) return;
    TextRequest request;
    request.fontPath = FontPath();
    request.pixelSize = PixelBucket(static_cast<float>(fontSize) * pixelsPerUnit);
    request.alignment = alignment;
    request.text = text;
    // Divides by the rounded size, not the exact one, so the text keeps its size on the canvas:
    // fontSize 50 rendered at 102 pixels gives about 0.49 units per pixel.
    float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(request.pixelSize);
    // Measured in font sizes, so wrapping does not depend on the pixel size: a rect 300 wide at
    // fontSize 60 wraps at 5.
    request.wrapEm = r.width > 0 ? r.width / static_cast<float>(fontSize) : 0;
    TextImage image = context.RenderText(request);
    if (!image.texture) return;
    Vec2 size{static_cast<float>(image.boxWidth) * unitsPerPixel, static_cast<float>(image.boxHeight) * unitsPerPixel};
    float x = r.x + (r.width - size.x) * 0.5f;
    if (alignment == TextAlignment::Left) x = r.x;
    else if (alignment == TextAlignment::Right) x = r.x + r.width - size.x;
    float y = r.y + (r.height - size.y) * 0.5f;
    // The texture holds the ink only, placed where it sits in the line box (y up here, down there).
    Vec2 inkMin{x + static_cast<float>(image.left) * unitsPerPixel,
                y + size.y - static_cast<float>(image.top + image.height) * unitsPerPixel};
    Vec2 inkMax{inkMin.x + static_cast<float>(image.width) * unitsPerPixel,
                inkMin.y + static_cast<float>(image.height) * unitsPerPixel};
    scratch.Clear();
    scratch.AddQuad(inkMin, inkMax, {0, 1}, {1, 0});
    context.DrawMesh(scratch, image.texture, c);
}

}  // namespace Engine

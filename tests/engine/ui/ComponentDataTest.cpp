/*
 * Writes a sprite and a JSON template to a temporary directory, has a World instantiate the
 * template, and checks that the values arrive in the components of the copy. It covers plain
 * numbers and booleans, enums given as numbers, colours given as hex strings, a sprite and a
 * component given by name, and lists. The files must be on disk before the world looks for them,
 * and the log capture must be running before Instantiate.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A template using every UI field kind, loaded and instantiated as the game's data would be.
TEST(UiComponentData, LoadsFromTemplatesAndSurvivesInstantiate) {
    // The process id keeps test processes that run at the same time apart; remove_all clears what
    // an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("pomko-uidata-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sprites" / "demo");
    fs::create_directories(dir / "templates");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "sprites" / "demo" / "star.svg") << R"(<svg width="80" height="60"></svg>)";
    std::ofstream(dir / "templates" / "Panel.json") << R"({
      "name": "Panel", "rect": {"sizeDelta": [1920, 1080]},
      "components": [{"type": "Canvas", "fields": {"sortingLayer": 2, "sortingOrder": 5}},
                     {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false}}],
      "children": [
        {"name": "Play", "rect": {"sizeDelta": [200, 200]},
         "components": [{"type": "Image", "fields": {"sprite": "demo/star", "color": "#ff000080", "type": 1,
                                                     "fillMethod": 2, "fillOrigin": 3, "fillAmount": 0.25,
                                                     "fillClockwise": false, "preserveAspect": true}},
                        {"type": "Button", "fields": {"interactable": false, "pressedColor": "#808080",
                                                      "targetGraphic": "Play"}}]},
        {"name": "Label", "rect": {"sizeDelta": [400, 100]},
         "components": [{"type": "Text", "fields": {"text": "Hello", "fontSize": 80, "alignment": 0}}]},
        {"name": "Fx",
         "components": [{"type": "ParticleSystem", "fields": {"bursts": [{"time": 0.25, "count": 12}],
                                                              "palette": ["#ff0000", "#00ff00"], "scale": 0.45}}]}
      ]})";
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = dir.string(), .dataDir = "", .logToFile = false});
    LogCapture capture;
    GameObject* panel = world.Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    // The capture began just before Instantiate, so a warning logged while the template is turned
    // into objects fails the test.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

    auto* canvas = panel->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingLayer, 2);
    EXPECT_EQ(canvas->sortingOrder, 5);
    EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->blocksRaycasts);

    GameObject* play = panel->Find("Play");
    auto* image = play->GetComponent<Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    // A sprite is named by its path below the sprites directory, without the extension.
    EXPECT_EQ(image->GetSprite()->Name(), "demo/star");
    // The last two digits of #ff000080 are the alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(image->GetAlpha(), 128 / 255.0f, 1e-3);
    // Enums are stored as their numbers: 1 is Filled here, 2 is Radial360 on the next line, and
    // the label's 0 is Left.
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin, 3);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_TRUE(image->preserveAspect);
    auto* button = play->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->targetGraphic.Get(), image);  // remapped to the copy

    auto* text = panel->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_EQ(text->fontSize, 80);
    EXPECT_EQ(text->alignment, TextAlignment::Left);

    auto* fx = panel->Find("Fx")->GetComponent<ParticleSystem>();
    ASSERT_EQ(fx->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(fx->bursts[0].time, 0.25f);
    EXPECT_EQ(fx->bursts[0].count, 12);
    EXPECT_EQ(fx->palette.size(), 2u);
    EXPECT_FLOAT_EQ(fx->scale, 0.45f);

    // The 200 by 200 from the template gives way to the 80 by 60 that the SVG declares.
    image->SetNativeSize();
    EXPECT_EQ(play->Size(), Vec2(80, 60));
}

}  // namespace

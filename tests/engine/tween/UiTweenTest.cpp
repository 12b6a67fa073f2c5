/*
 * Checks tweens on UI components: that colour, alpha and fill reach their end values, and that
 * such a tween belongs to its component and not to the object carrying it.
 */
#include <functional>

#include "TweenTestSupport.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

using UiTween = TweenTest::TweenFixture;

TEST_F(UiTween, GraphicsAndGroupsReachTheirEndValues) {
    GameObject* go = world->CreateObject("panel", nullptr, true);
    auto* image = go->AddComponent<Image>();
    auto* text = world->CreateObject("label", go, true)->AddComponent<Text>();
    auto* group = go->AddComponent<CanvasGroup>();
    image->SetColor({0, 0, 0, 1});
    image->SetFillAmount(0);
    Tweens::Fade(image, 0.25f, 0.5f);
    Tweens::FillAmount(image, 1, 0.5f).SetEase(Ease::Linear);
    Tweens::Color(text, {1, 0.5f, 0, 0.5f}, 0.5f);
    Tweens::Fade(group, 0, 0.5f);
    // Half of the 30 frames, so the linear fill is at 0.5. The 16 frames that follow pass the end
    // by one.
    Frames(15);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-3);
    Frames(16);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0.25f));
    EXPECT_EQ(image->FillAmount(), 1);
    EXPECT_EQ(text->GetColor(), Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(group->GetAlpha(), 0);
}

TEST_F(UiTween, DiesWithItsComponentAndKillByComponentLeavesTheObjectAlone) {
    GameObject* go = world->CreateObject("panel", nullptr, true);
    auto* image = go->AddComponent<Image>();
    int completed = 0;
    Tween fade = Tweens::Fade(image, 0, 1).OnComplete([&] { ++completed; });
    Tween move = Tweens::AnchorPosX(go, 100, 1);
    // Only the move has the object itself as its target. The fade is bound to the image, so the
    // count is 1 and the fade goes on.
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_TRUE(fade.IsActive());
    // The object stays and only the component goes. The fade must end with it, without calling its
    // completion.
    world->Destroy(image);
    Frames(90);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completed, 0);
}

}  // namespace

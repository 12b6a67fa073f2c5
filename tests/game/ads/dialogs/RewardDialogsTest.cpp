/*
 * Checks the two dialogs that announce a reward video, count down from five and then run the
 * action they were given. The shared cases go through a table that hides how each dialog is
 * opened, by picture index or by picture name. Time moves only through Seconds, which steps the
 * world in frames of 1/60 s, so each expectation sits just before or just after a known moment of
 * the countdown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/dialogs/RewardInterstitialPopup.h"
#include "game/ads/dialogs/RewardedAdsDialog.h"

using namespace Brix::Ads;

namespace {

namespace fs = std::filesystem;

// Both dialogs behave alike; each case opens one of them by its own kind of picture choice.
struct Kind {
    const char* name;
    // Looked up on each call and not stored as a pointer, because a scene change replaces the
    // dialog.
    std::function<RewardDialogBase*()> instance;
    // Opens the dialog with the given action and a fixed picture, which the countdown cases do not
    // look at.
    std::function<void(std::function<void()>)> open;
};

const Kind kKinds[] = {
    {"RewardedAdsDialog", [] { return RewardedAdsDialog::Instance(); },
     [](std::function<void()> a) { RewardedAdsDialog::Instance()->OpenDialog(std::move(a), 1); }},
    {"RewardInterstitialPopup", [] { return RewardInterstitialPopup::Instance(); },
     [](std::function<void()> a) { RewardInterstitialPopup::Instance()->OpenDialog(std::move(a), "Stickers"); }},
};

class RewardDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        // The process id keeps test processes running side by side out of each other's folder.
        dataDir = fs::temp_directory_path() / ("pomko_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dataDir);
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .logToFile = false});
        // The countdown and the card run on real time: a paused game does not hold them up.
        world->GetTime().timeScale = 0;
    }
    void TearDown() override {
        // The world goes before its data folder, so nothing in it still uses the files being
        // removed.
        world.reset();
        fs::remove_all(dataDir);
    }
    // Rounds to whole frames: 0.25 s is 15 frames and 1.6 s is 96.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) world->Frame(1.0 / 60);
    }
    static std::string Line(const RewardDialogBase& d) { return d._runAdsText->GetText(); }
    static std::vector<std::string> ShownPictures(const RewardDialogBase& d) {
        std::vector<std::string> shown;
        // Active in the hierarchy, not just by its own flag, so a picture under a hidden parent
        // does not count as shown.
        for (const auto& p : d._bannerTrans->Children())
            if (p->ActiveInHierarchy()) shown.push_back(p->Name());
        return shown;
    }

    fs::path dataDir;
    std::unique_ptr<Engine::World> world;
};

TEST_F(RewardDialogsTest, UntouchedDialogCountsDownAndRunsItsActionOnceAtFiveSeconds) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        int runs = 0;
        k.open([&] { ++runs; });
        RewardDialogBase* d = k.instance();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsOpen());
        EXPECT_TRUE(d->_blockArea->ActiveSelf());
        // No frame has run yet, so opening itself must set the text and the small starting scale
        // of the pop animation.
        EXPECT_EQ(Line(*d), "Video starting in 5...");
        EXPECT_FLOAT_EQ(d->_dialog->LocalScale().x, RewardDialogBase::kPopFromScale);
        Seconds(0.25);
        EXPECT_FLOAT_EQ(d->_dialog->LocalScale().x, 1);
        // 3.25 s have passed and 1.75 s remain, which the line shows rounded up as 2.
        Seconds(3);
        EXPECT_EQ(Line(*d), "Video starting in 2...");
        // This reaches 4.85 s, just before the end; the next 0.3 s reach 5.15 s and cross it.
        Seconds(1.6);
        EXPECT_EQ(runs, 0);
        Seconds(0.3);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(Line(*d), "Video starting in 0...");
        EXPECT_FALSE(d->IsOpen());
        EXPECT_FALSE(d->_blockArea->ActiveSelf());
        // Longer than a whole countdown, so a second run of the action would show up here.
        Seconds(6);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(RewardDialogsTest, StartNowRunsTheActionAtOnceAndCancelNeverDoes) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        int started = 0, cancelled = 0;
        k.open([&] { ++started; });
        Seconds(2);
        k.instance()->_runAdsBtn->onClick.Invoke();
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(k.instance()->IsOpen());
        // Goes past the moment when the original countdown would have ended, to show that starting
        // early also stopped it.
        Seconds(5);
        EXPECT_EQ(started, 1);

        k.open([&] { ++cancelled; });
        Seconds(1);
        k.instance()->_closeBtn->onClick.Invoke();
        EXPECT_FALSE(k.instance()->IsOpen());
        Seconds(8);
        EXPECT_EQ(cancelled, 0);
    }
}

TEST_F(RewardDialogsTest, OpeningAgainWhileCountingRestartsFromFiveWithTheNewAction) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        int first = 0, second = 0;
        k.open([&] { ++first; });
        Seconds(3);
        k.open([&] { ++second; });
        EXPECT_EQ(Line(*k.instance()), "Video starting in 5...");
        // The first countdown would have ended 2 s after the second opening, so a first count of 0
        // below shows that it was replaced and not left running beside the new one.
        Seconds(4.9);
        EXPECT_EQ(second, 0);
        Seconds(0.2);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(first, 0);
        Seconds(5);
        EXPECT_EQ(first, 0);
    }
}

TEST_F(RewardDialogsTest, PictureIsChosenByIndexOrByNameAndAMissingOneShowsNone) {
    RewardedAdsDialog* dialog = RewardedAdsDialog::Instance();
    RewardInterstitialPopup* popup = RewardInterstitialPopup::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(popup, nullptr);
    struct Case {
        std::function<void()> open;
        const RewardDialogBase* shownBy;
        std::vector<std::string> pictures;
    } cases[] = {
        {[&] { dialog->Open(0); }, dialog, {"Gift"}},    {[&] { dialog->Open(2); }, dialog, {"Star"}},
        {[&] { dialog->Open(3); }, dialog, {}},          {[&] { dialog->Open(-1); }, dialog, {}},
        {[&] { popup->Open("Star"); }, popup, {"Star"}}, {[&] { popup->Open("Rocket"); }, popup, {}},
    };
    // The cases share dialogs that are not closed in between, so each opening must also hide the
    // earlier picture: index 3 shows none right after index 2 showed the star.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].open();
        EXPECT_EQ(ShownPictures(*cases[i].shownBy), cases[i].pictures);
    }
    // Without a picture the rest of the dialog still works.
    int runs = 0;
    dialog->OpenDialog([&] { ++runs; }, 9);
    dialog->_runAdsBtn->onClick.Invoke();
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardDialogsTest, AfterASceneChangeTheNextInstanceIsANewWorkingDialog) {
    ASSERT_TRUE(world->LoadSceneNow("Main"));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        int old = 0, fresh = 0;
        k.open([&] { ++old; });
        // The reference turns false once its object is destroyed, which a raw pointer could not
        // tell.
        Engine::Ref<RewardDialogBase> before(k.instance());
        ASSERT_TRUE(world->LoadScene("Main"));
        // The scene load is only requested above, so frames have to run before the old dialog is
        // gone.
        Seconds(0.1);
        EXPECT_FALSE(before) << "the dialog goes with its scene";
        RewardDialogBase* after = k.instance();
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(after->IsOpen());
        k.open([&] { ++fresh; });
        // By now 5.2 s have passed since the old dialog opened, so its action would have run if
        // its countdown had outlived the scene.
        Seconds(5.1);
        EXPECT_EQ(fresh, 1);
        EXPECT_EQ(old, 0);
    }
}

}  // namespace

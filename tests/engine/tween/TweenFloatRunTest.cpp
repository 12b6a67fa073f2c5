// Float tweens are moved on in runs: every value of a run first, then the sinks in order, setters
// of one kind in one batch. What a player sees must be what the one-tween-at-a-time general path
// gives (a tween with OnUpdate takes it), and a setter that changes a later tween of its run must
// be followed in the same frame, as it is when each tween is moved on in turn.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"

namespace {

using namespace Engine;
using TweenTest::TweenFixture;

class TweenFloatRun : public TweenFixture {};

enum class Sink { Pointer, InPlace, InPlaceWithGetter, Erased, BoundInPlace, LinkedPointer };

TEST_F(TweenFloatRun, MatchesTheGeneralPathForEverySinkLoopAndEase) {
    const Sink sinks[] = {Sink::Pointer, Sink::InPlace,      Sink::InPlaceWithGetter,
                          Sink::Erased,  Sink::BoundInPlace, Sink::LinkedPointer};
    const std::pair<int, LoopType> loops[] = {{3, LoopType::Restart}, {-1, LoopType::Yoyo}, {4, LoopType::Yoyo}};
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutBounce};
    // Several lengths per case, so that loop ends fall on different frames and the tweens are
    // more than one run long.
    const float durations[] = {0.3f, 0.45f, 0.2f};
    struct Case {
        std::string name;
        size_t at;
    };
    std::vector<Case> cases;
    for (Sink s : sinks)
        for (const auto& [count, type] : loops)
            for (Ease e : eases)
                for (float d : durations)
                    cases.push_back({std::to_string(static_cast<int>(s)) + "/" + std::to_string(count) + "/" +
                                         std::to_string(static_cast<int>(e)) + "/" + std::to_string(d),
                                     cases.size()});
    ASSERT_GT(cases.size(), size_t{128});
    std::vector<float> lane(cases.size(), -1), general(cases.size(), -1);
    GameObject* owner = Make("owner");
    std::vector<Tween> laneTweens, generalTweens;
    // All the lane tweens first, so that they make runs of mixed sinks; then their references.
    size_t i = 0;
    for (Sink s : sinks)
        for (const auto& [count, type] : loops)
            for (Ease e : eases)
                for (float d : durations) {
                    float* v = &lane[i++];
                    Tween t;
                    switch (s) {
                        case Sink::Pointer: t = Tweens::Float(2, -3, d, v); break;
                        case Sink::InPlace: t = Tweens::Float(2, -3, d, [v](float x) { *v = x; }); break;
                        case Sink::InPlaceWithGetter:
                            t = Tweens::To([] { return 2.0f; }, [v](float x) { *v = x; }, -3, d);
                            break;
                        case Sink::Erased:
                            t = Tweens::Float(2, -3, d, std::function<void(float)>([v](float x) { *v = x; }));
                            break;
                        case Sink::BoundInPlace:
                            t = Tweens::Float(
                                2, -3, d, [v](float x) { *v = x; }, owner);
                            break;
                        case Sink::LinkedPointer: t = Tweens::Float(2, -3, d, v).SetLink(owner); break;
                    }
                    t.SetEase(e).SetLoops(count, type);
                    laneTweens.push_back(t);
                }
    i = 0;
    for (Sink s : sinks)
        for (const auto& [count, type] : loops)
            for (Ease e : eases)
                for (float d : durations) {
                    (void)s;
                    generalTweens.push_back(
                        Tweens::Float(2, -3, d, &general[i++]).SetEase(e).SetLoops(count, type).OnUpdate([] {}));
                }
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        for (const Case& c : cases) {
            ASSERT_FLOAT_EQ(lane[c.at], general[c.at]) << c.name << " frame " << frame;
            ASSERT_EQ(laneTweens[c.at].IsActive(), generalTweens[c.at].IsActive()) << c.name << " frame " << frame;
            ASSERT_EQ(laneTweens[c.at].CompletedLoops(), generalTweens[c.at].CompletedLoops())
                << c.name << " frame " << frame;
        }
    }
}

// One setter kind for both tweens, so that they share a batch: the first one's action runs once
// from its setter, at the frame chosen.
struct Sinks {
    float value = 0;
    std::function<void()> action;
};

TEST_F(TweenFloatRun, ASetterThatChangesALaterTweenOfItsRunIsFollowedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Tween& later, int& updates)> change;
        float laterAt31;  // the later tween's value after frame 31 (it is 5 after frame 30)
        bool laterActive;
        int updates;
    } cases[] = {
        {"nothing", [](Tween&, int&) {}, 31.0f / 6, true, 0},
        {"killed", [](Tween& t, int&) { t.Kill(); }, 5, false, 0},
        {"completed", [](Tween& t, int&) { t.Kill(true); }, 10, false, 0},
        {"ease", [](Tween& t, int&) { t.SetEase(Ease::InQuad); }, 10 * (31.0f / 60) * (31.0f / 60), true, 0},
        {"on update", [](Tween& t, int& updates) { t.OnUpdate([&updates] { ++updates; }); }, 31.0f / 6, true, 1},
        {"yoyo loops", [](Tween& t, int&) { t.SetLoops(-1, LoopType::Yoyo); }, 31.0f / 6, true, 0},
        {"a new tween", [](Tween&, int&) { Tweens::DelayedCall(1, [] {}); }, 31.0f / 6, true, 0},
    };
    for (bool laterThroughPointer : {false, true}) {
        for (const auto& c : cases) {
            std::string name = std::string(c.name) + (laterThroughPointer ? " (pointer)" : " (setter)");
            Sinks first, later;
            auto sink = [](Sinks* s) {
                return [s](float x) {
                    s->value = x;
                    if (s->action) std::exchange(s->action, nullptr)();
                };
            };
            Tweens::Float(0, 10, 1, sink(&first)).SetEase(Ease::Linear);
            Tween t =
                laterThroughPointer ? Tweens::Float(0, 10, 1, &later.value) : Tweens::Float(0, 10, 1, sink(&later));
            t.SetEase(Ease::Linear);
            Frames(30);
            ASSERT_NEAR(later.value, 5, 1e-4) << name;
            int updates = 0;
            first.action = [&] { c.change(t, updates); };
            Frames(1);
            EXPECT_NEAR(later.value, c.laterAt31, 1e-4) << name;
            EXPECT_EQ(t.IsActive(), c.laterActive) << name;
            EXPECT_EQ(updates, c.updates) << name;
            Manager().KillAll();
            Frames(1);
        }
    }
}

}  // namespace

/*
 * Carries a puzzle through its steps, one strip for each. StartPuzzle builds the first,
 * GetNextItem sends the current one away, and OnStripParked finishes the game or brings in the
 * next, calling the derived mode's hooks on the way. While curScroll is empty a step change is
 * under way, and both GetNextItem and CountsForThisStep refuse to act. The sprites list must hold
 * the step's pictures before SpawnStrip runs, because it sets the item count and the pictures.
 */
#include "game/modes/puzzle/StripPuzzleMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/toolkit/ui/ScrollItemBase.h"

ENGINE_REGISTER_TYPE(StripPuzzleMode)

void StripPuzzleMode::Reflect(Engine::TypeBuilder<StripPuzzleMode>& b) {
    b.Inherit<ModeBase>()
        .Field("verticalRightScrollPb", &StripPuzzleMode::verticalRightScrollPb)
        .Field("destination", &StripPuzzleMode::destination)
        .Field("endScrollTrans", &StripPuzzleMode::endScrollTrans)
        .Field("startScrollTrans", &StripPuzzleMode::startScrollTrans)
        .Field("nextBtn", &StripPuzzleMode::nextBtn)
        .Field("data", &StripPuzzleMode::data)
        .Field("countEndgame", &StripPuzzleMode::countEndgame);
}

void StripPuzzleMode::StartPuzzle(std::shared_ptr<PuzzleDataSO> asset) {
    data = std::move(asset);
    // Later methods use data and destination without testing them again. Returning here leaves
    // curScroll empty, which keeps the step and release handling idle.
    if (!data || data->items.empty() || !startScrollTrans || !endScrollTrans || !destination) {
        Engine::Log::Error(TypeName() + " has no pieces or is missing its places; only the back button works");
        return;
    }
    sprites = data->items[0].sprites;
    Engine::Vec3 start = startScrollTrans->Position();
    // The first strip appears in its shown place without a slide. Only x comes from
    // startScrollTrans; keepOwnY makes the 0 passed for y irrelevant.
    curScroll = SpawnStrip({start.x, 0, 0}, true, kFirstStepScale);
    if (NextBtn* sign = nextBtn.Get()) sign->Init(true, kSignDelay);
    auto* tutorial = Brix::Tutorial::TutorialManager::Instance();
    if (tutorial) {
        tutorial->noReactTime = kHintQuietSeconds;
        tutorial->moveTime = kHintMoveTime;
        tutorial->StartPointer(startScrollTrans->Position(), destination->Position(), true);
    }
}

Brix::UIExtend::VerticalScrollInfinity* StripPuzzleMode::SpawnStrip(Engine::Vec3 worldPos, bool keepOwnY, float scale) {
    Engine::GameObject* prototype = verticalRightScrollPb.Get();
    if (!prototype) {
        Engine::Log::Error(TypeName() + " has no strip template");
        return nullptr;
    }
    Engine::GameObject* go = GetWorld().Instantiate(*prototype, GetGameObject());
    auto* strip = go->GetComponent<Brix::UIExtend::VerticalScrollInfinity>();
    if (!strip) {
        Engine::Log::Error(TypeName() + ": the strip template has no VerticalScrollInfinity");
        return nullptr;
    }
    go->SetPosition({worldPos.x, keepOwnY ? go->Position().y : worldPos.y, worldPos.z});
    strip->Setup(static_cast<int>(sprites.size()), this);
    Engine::Vec2 target = destination->Position().XY();
    Engine::GameObject* mask = strip->MaskTrans();
    // The child index becomes the piece's id and its index into the step's pictures. A child
    // without an ItemScroll is passed over and its picture is not shown.
    for (size_t i = 0; mask && i < sprites.size() && i < mask->ChildCount(); ++i)
        if (auto* piece = mask->Child(i)->GetComponent<ItemScroll>())
            piece->AssignItem(static_cast<int>(i), sprites[i], target, scale);
    // The pictures came after the strip was built: close the gaps to their real sizes.
    strip->LayOut();
    return strip;
}

std::vector<ItemScroll*> StripPuzzleMode::CurrentPieces() const {
    std::vector<ItemScroll*> pieces;
    auto* strip = curScroll.Get();
    if (!strip) return pieces;
    for (auto* piece : strip->GetGameObject()->GetComponentsInChildren<ItemScroll>(true)) pieces.push_back(piece);
    // Sorting by id gives the order of the step's picture list, whatever order the children have
    // in the strip.
    std::sort(pieces.begin(), pieces.end(), [](ItemScroll* a, ItemScroll* b) { return a->id < b->id; });
    return pieces;
}

// Accepts an event only from a piece of the current strip, so a piece still held on a leaving
// strip cannot act on the new step. The step bound is tested before data->items is indexed. With
// four pictures, idx 0 to 3 pass.
bool StripPuzzleMode::CountsForThisStep(int idx, ItemScroll* piece) const {
    if (!piece || !curScroll || countEndgame >= StepCount()) return false;
    auto* item = piece->GetComponent<Brix::UIExtend::ScrollItemBase>();
    if (!item || item->scrollInfinity.Get() != curScroll.Get()) return false;
    return idx >= 0 && idx < static_cast<int>(data->items[countEndgame].sprites.size());
}

void StripPuzzleMode::GetNextItem() {
    // A second call during the slide finds curScroll empty and returns, so a quick double press
    // cannot skip a step.
    if (Finished() || !curScroll || !endScrollTrans) return;
    // Logged before the increment, so the number is that of the step just ended.
    LogStepEnd(countEndgame);
    if (NextBtn* sign = nextBtn.Get()) sign->Down();
    countEndgame += 1;
    SetCurrentStep(countEndgame);
    Engine::GameObject* leaving = curScroll->GetGameObject();
    // Until the next strip is in, no release counts: the step has changed under the pieces.
    curScroll.Reset();
    // The callback holds a Ref and not a bare this, so it finds null if the mode is gone when the
    // slide ends.
    Engine::Ref<StripPuzzleMode> self(this);
    Engine::Tweens::MoveX(leaving, endScrollTrans->Position().x, kSlideOutSeconds).OnComplete([self] {
        if (StripPuzzleMode* mode = self.Get()) mode->OnStripParked();
    });
}

void StripPuzzleMode::OnStripParked() {
    // With three steps, leaving step 2 makes countEndgame 3, which equals StepCount, and the
    // puzzle ends before items[3] could be read.
    if (countEndgame >= StepCount()) {
        if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
        Finish(destination.Get());
        return;
    }
    OnStepBegins(countEndgame);
    sprites = data->items[countEndgame].sprites;
    auto* strip = SpawnStrip(endScrollTrans->Position(), false, StepScale(countEndgame));
    // If no strip could be made, curScroll stays empty and the mode accepts no more releases or
    // step changes.
    if (!strip) return;
    // Set before the slide in, so pieces already count while the strip is moving. MoveX changes
    // only x, so the strip keeps the height of endScrollTrans, where it was spawned.
    curScroll = strip;
    OnStepStrip(countEndgame);
    Engine::Tweens::MoveX(strip->GetGameObject(), startScrollTrans->Position().x, kSlideInSeconds);
}

/*
 * Keeps a character walking by a chain of tweens: AssignItem gathers the waypoints and starts it,
 * MoveRandom chooses the next index, and WalkTo starts a move whose completion calls MoveRandom
 * again. A tap breaks the chain by killing the move, and a delayed call takes it up again. isStop
 * marks the pause and is cleared by MoveRandom.
 */
#include "game/menus/Guest.h"

#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimation.h"

ENGINE_REGISTER_TYPE(Guest)

void Guest::Reflect(Engine::TypeBuilder<Guest>& b) {
    b.Field("id", &Guest::id)
        .Field("character", &Guest::character)
        .Field("listTrans", &Guest::listTrans)
        .Field("totalPos", &Guest::totalPos)
        .Field("curIdx", &Guest::curIdx)
        .Field("moveUp", &Guest::moveUp)
        .Field("isStop", &Guest::isStop)
        .Field("characterScale", &Guest::characterScale);
}

void Guest::AssignItem(int _id, CharacterAnimation* _character) {
    id = _id;
    character = _character;
    if (!character) return;
    Engine::GameObject* body = character->GetGameObject();
    body->SetLocalScale({characterScale, characterScale, characterScale});
    listTrans.clear();
    // Leaving out the last child works only while the character is the newest child of its slot: 5
    // children give 4 waypoints.
    if (Engine::GameObject* slot = body->Parent())
        for (size_t i = 0; i + 1 < slot->ChildCount(); ++i) listTrans.emplace_back(slot->Child(i));
    totalPos = static_cast<int>(listTrans.size());
    // The slot's origin is the floor line, so the character starts on it below the first waypoint.
    float startX = totalPos > 0 && listTrans[0] ? listTrans[0]->LocalPosition().x : 0;
    body->SetLocalPosition({startX, 0, 0});
    MoveRandom();
}

void Guest::MoveRandom() {
    isStop = false;
    // With fewer than two waypoints there is nowhere to walk to and back from.
    if (totalPos < 2) return;
    // With 4 waypoints, going up from 3 gives 4, which turns round to 2; going down from 0 gives
    // -1, which turns round to 1. The end points are therefore not visited twice in a row.
    if (moveUp) {
        ++curIdx;
        if (curIdx >= totalPos) {
            moveUp = false;
            curIdx = totalPos - 2;
        }
    } else {
        --curIdx;
        if (curIdx < 0) {
            moveUp = true;
            curIdx = 1;
        }
    }
    WalkTo(curIdx);
}

void Guest::WalkTo(int idx) {
    Engine::GameObject* target = listTrans[static_cast<size_t>(idx)].Get();
    if (!character || !target) return;
    Engine::GameObject* body = character->GetGameObject();
    Engine::Vec3 end = target->LocalPosition();
    character->PlayWalk(end.x >= body->LocalPosition().x);
    character->PlayWalk();
    tweenMove.Kill();
    // Speed based, so the time follows the distance: 260 units take 2 s.
    tweenMove = Engine::Tweens::LocalMove(body, end, kSpeed)
                    .SetSpeedBased()
                    .SetEase(Engine::Ease::Linear)
                    .SetLink(this)
                    .OnComplete([this] {
                        if (!isStop) MoveRandom();
                    });
}

void Guest::OnPointerClick(Engine::PointerEventData&) {
    if (isStop || !character) return;
    isStop = true;
    tweenMove.Kill();
    character->StopMove();
    // MoveRandom steps the index on, so a guest stopped on its way up to waypoint 1 of 4 next
    // heads for 2.
    stopTween = Engine::Tweens::DelayedCall(
        kStopTime, [this] { MoveRandom(); }, this);
}

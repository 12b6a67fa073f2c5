/*
 * Deals pictures from a shuffling picker to the row's children; each item then derives its own
 * address from the picture it gets.
 */
#include "game/ads/crosspromo/CrossPromo.h"

#include "game/ads/crosspromo/ItemCrossPromo.h"
#include "game/toolkit/RandomNoRepeat.h"

ENGINE_REGISTER_TYPE(CrossPromo)

void CrossPromo::Reflect(Engine::TypeBuilder<CrossPromo>& b) {
    b.Field("itemPre", &CrossPromo::itemPre).Field("content", &CrossPromo::content).Field("icons", &CrossPromo::icons);
}

void CrossPromo::Start() {
    Engine::GameObject* row = content.Get();
    if (!row) return;
    Brix::Common::RandomNoRepeat<std::shared_ptr<Engine::Sprite>> picker(icons);
    // A child without an ItemCrossPromo is skipped and uses up no picture.
    for (const auto& child : row->Children())
        if (auto* item = child->GetComponent<ItemCrossPromo>()) item->InitItem(picker.Random());
}

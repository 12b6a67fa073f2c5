/*
 * Sets the microwave going from Start and takes no further part; without a microwave it logs an
 * error and nothing bakes.
 */
#include "game/modes/cooking/SessionBaking.h"

#include "engine/core/Log.h"

ENGINE_REGISTER_TYPE(SessionBaking)

void SessionBaking::Reflect(Engine::TypeBuilder<SessionBaking>& b) {
    b.Field("microwaveItem", &SessionBaking::microwaveItem);
}

void SessionBaking::Start() {
    if (MicrowaveItem* oven = microwaveItem.Get()) oven->OnMoveToScreen();
    else Engine::Log::Error("SessionBaking: no microwave to bake in");
}

#include "game/modes/cooking/CookingMode.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/analytics/FirebaseManager.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(CookingMode)

void CookingMode::Reflect(Engine::TypeBuilder<CookingMode>& b) {
    b.Inherit<ModeBase>()
        .Field("sessionPbs", &CookingMode::sessionPbs)
        .Field("countEndMode", &CookingMode::countEndMode);
}

void CookingMode::Start() {
    forLifetime.Listen(EventManager::OnEndSession, this, &CookingMode::GetEndSession);
    Engine::GameObject* root = GetGameObject();
    for (size_t i = 0; i < sessionPbs.size(); ++i) {
        Engine::GameObject* prototype = sessionPbs[i].Get();
        if (!prototype) {
            Engine::Log::Errorf("CookingMode: session template \"{}\" is missing", sessionPbs[i].name);
            sessions.emplace_back(nullptr);
            continue;
        }
        // The session templates are inactive, so nothing of a later session runs before it shows.
        Engine::GameObject* session = GetWorld().Instantiate(*prototype, root);
        session->SetActive(i == 0);
        sessions.emplace_back(session);
    }
    // The sessions are drawn over the room; the back button stays above them all.
    if (Engine::Button* back = backBtn.Get()) back->GetGameObject()->SetAsLastSibling();
}

void CookingMode::GetEndSession() {
    // One end too many (a hidden session's late tween, a double raise) must not index past the
    // list or end the game twice.
    if (countEndMode >= static_cast<int>(sessions.size())) return;
    countEndMode += 1;
    Cooking::StopTutorial();
    if (countEndMode < static_cast<int>(sessions.size())) {
        if (Engine::GameObject* done = sessions[static_cast<size_t>(countEndMode - 1)].Get()) done->SetActive(false);
        if (Engine::GameObject* next = sessions[static_cast<size_t>(countEndMode)].Get()) next->SetActive(true);
        if (FirebaseManager* analytics = FirebaseManager::instance.Get())
            analytics->LogSessionCooking(std::to_string(countEndMode));
        return;
    }
    Finish();
}

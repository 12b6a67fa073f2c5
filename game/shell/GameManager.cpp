/*
 * Loads each mode's data asset on first request, records which mode asked last, and does the
 * pointer and picture-fitting work for drag-and-drop code. Reflect exposes the asset fields by
 * name so the scene can fill them, and GetDataSO goes through LoadOnce, which leaves a filled
 * field alone. Awake claims the shared instance and passes the child-directed settings to the ads
 * adapter.
 */
#include "game/shell/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/toolkit/Master.h"
#include "game/toolkit/SingleInstance.h"
#include "services/ads/MediationAdapter.h"

ENGINE_REGISTER_TYPE(GameManager)

Engine::Ref<GameManager> GameManager::instance;

namespace {

// The mediation network whose adapter takes the child-directed settings.
constexpr const char* kChildDirectedAdapter = "ironsource";

template <class T>
void LoadOnce(std::shared_ptr<T>& cache, const char* resourceName, Engine::World& world) {
    // A failed load leaves the cache empty, so the next request for the same type tries again.
    if (!cache) cache = world.GetResources().Load<T>(resourceName);
}

}  // namespace

void GameManager::Reflect(Engine::TypeBuilder<GameManager>& b) {
    b.Field("dataSO", &GameManager::dataSO)
        .Field("dataHangMockSO", &GameManager::dataHangMockSO)
        .Field("dataSockSO", &GameManager::dataSockSO)
        .Field("dataGlovesSO", &GameManager::dataGlovesSO)
        .Field("puzzleDataSO", &GameManager::puzzleDataSO)
        .Field("bearModeDataSO", &GameManager::bearModeDataSO);
}

void GameManager::Awake() {
    Brix::Common::SingleInstance::Claim(instance, this);
    // The game is for children: opt out of the advertising id and ask for child-directed ads.
    Services::Ads::MediationAdapter::SetAdapterMetadata(kChildDirectedAdapter, "is_deviceid_optout", "true");
    Services::Ads::MediationAdapter::SetAdapterMetadata(kChildDirectedAdapter, "is_child_directed", "true");
}

void GameManager::GetDataSO(DataSOType type) {
    Engine::World& world = GetWorld();
    switch (type) {
        case DataSOType::HangMock: LoadOnce(dataHangMockSO, "Hang Mock Data", world); break;
        case DataSOType::Cooking: LoadOnce(dataSO, "Cooking Data", world); break;
        case DataSOType::WreathMode: LoadOnce(puzzleDataSO, "Wreath Mode Data", world); break;
        case DataSOType::SockMode: LoadOnce(dataSockSO, "Sock Data", world); break;
        case DataSOType::GlovesMode: LoadOnce(dataGlovesSO, "Gloves Data", world); break;
        case DataSOType::BearMode: LoadOnce(bearModeDataSO, "Bear Mode Data", world); break;
        default: return;
    }
    // Reached only for a known type, so an unknown value keeps the previous mode; a failed load
    // still changes it.
    curModeType = type;
}

void GameManager::GetCurrentPosition(Engine::GameObject* _transform) {
    if (!_transform) return;
    Engine::World& world = GetWorld();
    auto& input = world.System<Engine::Input>();
    Engine::Vec2 screen = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    Engine::GameObject* parent = _transform->Parent();
    // The parent's depth puts the object in its parent's plane whatever z it had; without a parent
    // it goes to world z 0.
    float z = parent ? parent->Position().z : 0.0f;
    _transform->SetPosition(Engine::ScreenMapping::Of(world).ScreenToWorld(screen, z));
}

void GameManager::ScaleImage(Engine::Image* item, float width, float height) {
    // A result of 0 or less leaves ratio as the last fitted picture set it; a 400 x 200 picture
    // gives 2.
    if (float fitted = Brix::Common::Master::FitImage(item, width, height); fitted > 0) ratio = fitted;
}

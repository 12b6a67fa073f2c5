#include "game/save/DataManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/shell/GameManager.h"
#include "game/toolkit/SingleInstance.h"

ENGINE_REGISTER_TYPE(DataManager)

Engine::Ref<DataManager> DataManager::instance;

namespace {

std::vector<bool> FreeFlags(int totalItem, int totalFree) {
    std::vector<bool> flags;
    for (int i = 0; i < totalItem; ++i) flags.push_back(i < totalFree);
    return flags;
}

// Sets flag `id` of `flags`; an id outside the list is an error and changes nothing.
void Unlock(std::vector<bool>& flags, int id, const char* listName) {
    if (id < 0 || static_cast<size_t>(id) >= flags.size()) {
        Engine::Log::Errorf("UpdateData: item {} is outside the {} list ({} items); nothing changed", id, listName,
                            flags.size());
        return;
    }
    flags[static_cast<size_t>(id)] = true;
}

}  // namespace

void DataManager::Awake() { Brix::Common::SingleInstance::Claim(instance, this); }

void DataManager::Start() { GetItem(StorageKey::Data); }

std::string DataManager::KeyName(StorageKey key) {
    switch (key) {
        case StorageKey::Data: return "Data";
    }
    return std::to_string(static_cast<int>(key));
}

std::string DataManager::UnreadableKeyName(StorageKey key) { return KeyName(key) + "_unreadable"; }

void DataManager::InitItem() {
    DataStoragee.unlockItems.clear();
    InitGloves(8, 8);
    InitSock(8, 8);
    InitHangMock(6, 6);
    InitWreath(5, 5);
}

void DataManager::InitGloves(int totalItem, int totalFree) {
    DataStoragee.glovesData.decorItems = FreeFlags(totalItem, totalFree);
}

void DataManager::InitSock(int totalItem, int totalFree) {
    DataStoragee.sockData.decorItems = FreeFlags(totalItem, totalFree);
}

void DataManager::InitHangMock(int totalItem, int totalFree) {
    DataStoragee.hangMockData.decorItems = FreeFlags(totalItem, totalFree);
}

void DataManager::InitWreath(int, int) {
    DataStoragee.wreathData.items.clear();
    for (int pieces : {4, 2, 12, 16, 6}) DataStoragee.wreathData.items.push_back({FreeFlags(pieces, pieces)});
}

void DataManager::UpdateData(int id) {
    GameManager* game = GameManager::instance.Get();
    if (!game) {
        Engine::Log::Error("UpdateData: there is no GameManager to tell the running mode; nothing changed");
    } else {
        switch (game->curModeType) {
            case DataSOType::HangMock: Unlock(DataStoragee.hangMockData.decorItems, id, "hangMockData"); break;
            case DataSOType::SockMode: Unlock(DataStoragee.sockData.decorItems, id, "sockData"); break;
            case DataSOType::GlovesMode: Unlock(DataStoragee.glovesData.decorItems, id, "glovesData"); break;
            case DataSOType::WreathMode: {
                auto& steps = DataStoragee.wreathData.items;
                int step = game->curIdxSession;
                if (step < 0 || static_cast<size_t>(step) >= steps.size())
                    Engine::Log::Errorf("UpdateData: wreath step {} is outside the wreathData list ({} steps); nothing changed",
                                        step, steps.size());
                else Unlock(steps[static_cast<size_t>(step)].decorItems, id, "wreathData step");
                break;
            }
            case DataSOType::Cooking:
            case DataSOType::BearMode: break;
        }
    }
    SaveItem(StorageKey::Data);
}

void DataManager::SaveItem(StorageKey key) {
    std::string text = DataStoragee.ToJson();
    Engine::Log::Info("Save: " + text);
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    prefs.SetString(KeyName(key), text);
    prefs.Save();
}

std::string DataManager::ReadStored(StorageKey key) {
    std::string text = GetWorld().Prefs().GetString(KeyName(key), "");
    Engine::Log::Info(fmt::format("Get {0} : ", KeyName(key)) + text);
    return text;
}

void DataManager::SetAside(StorageKey key, const std::string& text, const std::string& reason) {
    GetWorld().Prefs().SetString(UnreadableKeyName(key), text);
    Engine::Log::Errorf("The stored {} record cannot be read ({}); it is kept under \"{}\" and the first-run "
                        "defaults are used",
                        KeyName(key), reason, UnreadableKeyName(key));
}

void DataManager::GetItem(StorageKey key) {
    // The second pass reads back the defaults just saved; a third is never needed.
    for (int pass = 0; pass < 2; ++pass) {
        std::string text = ReadStored(key);
        if (!text.empty()) {
            std::string reason;
            if (auto record = DataStorage::FromJson(text, &reason)) {
                DataStoragee = std::move(*record);
                return;
            }
            SetAside(key, text, reason);
        }
        InitItem();
        SaveItem(key);
    }
}

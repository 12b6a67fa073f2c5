/*
 * Keeps one save record in memory and moves it between DataStoragee and the preference store as
 * JSON text. Start runs GetItem, which loads and pads a readable record, or sets an unreadable one
 * aside and saves the first-run defaults in its place. From then on UpdateData sets flags in
 * DataStoragee and SaveItem writes the whole record back. UpdateData takes the running mode and
 * the wreath step from GameManager, so both must be right before an item is unlocked.
 */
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

// The first-run lists: how many items each mode has, and the pieces of each wreath step.
constexpr int kGlovesItems = 8;
constexpr int kSockItems = 8;
constexpr int kHangMockItems = 6;
constexpr int kWreathPieces[] = {4, 2, 12, 16, 6};
// Unreadable records kept at most: "Data_unreadable", then "Data_unreadable_2" ... this.
constexpr int kKeptUnreadable = 5;

// The first totalFree flags are true and the rest false: FreeFlags(8, 3) gives three true, then
// five false. A totalItem of zero or less gives an empty list.
std::vector<bool> FreeFlags(int totalItem, int totalFree) {
    std::vector<bool> flags;
    for (int i = 0; i < totalItem; ++i) flags.push_back(i < totalFree);
    return flags;
}

// Fills `flags` up to the length of `defaults` with the defaults' values; notes what it did.
void PadFlags(std::vector<bool>& flags, const std::vector<bool>& defaults, const std::string& name,
              std::vector<std::string>& padded) {
    // A list of 6 against 8 defaults gets defaults 6 and 7 appended and keeps its own 6 values.
    // For a longer list the range copied below would start past its end, hence the return.
    if (flags.size() >= defaults.size()) return;
    // Noted before the insert, so that it tells the stored length, as in "sockData.decorItems 6 of
    // 8".
    padded.push_back(fmt::format("{} {} of {}", name, flags.size(), defaults.size()));
    flags.insert(flags.end(), defaults.begin() + static_cast<std::ptrdiff_t>(flags.size()), defaults.end());
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Sets flag `id` of `flags`; an id outside the list is an error and changes nothing.
void Unlock(std::vector<bool>& flags, int id, const char* listName) {
    // Valid ids run from 0 to size - 1, so an empty list refuses every id.
    if (id < 0 || static_cast<size_t>(id) >= flags.size()) {
        Engine::Log::Errorf("UpdateData: item {} is outside the {} list ({} items); nothing changed", id, listName,
                            flags.size());
        return;
    }
    flags[static_cast<size_t>(id)] = true;
}

}  // namespace

void DataManager::Awake() { Brix::Common::SingleInstance::Claim(instance, this); }

// Must run before the first UpdateData: until then DataStoragee has only empty lists, and
// UpdateData saves whatever it holds.
void DataManager::Start() { GetItem(StorageKey::Data); }

// The name is the key in the preference store, so records saved under the old name are no longer
// found if it changes. A value without a case is named by its number.
std::string DataManager::KeyName(StorageKey key) {
    switch (key) {
        case StorageKey::Data: return "Data";
    }
    return std::to_string(static_cast<int>(key));
}

std::string DataManager::UnreadableKeyName(StorageKey key) { return KeyName(key) + "_unreadable"; }

void DataManager::InitItem() {
    DataStoragee.unlockItems.clear();
    InitGloves(kGlovesItems, kGlovesItems);
    InitSock(kSockItems, kSockItems);
    InitHangMock(kHangMockItems, kHangMockItems);
    InitWreath(5, 5);
}

// Uses the same constants as InitItem but separate code, so a change to one needs the same change
// in the other; otherwise padded and fresh records would differ.
DataStorage DataManager::FirstRunRecord() {
    DataStorage record;
    record.glovesData.decorItems = FreeFlags(kGlovesItems, kGlovesItems);
    record.sockData.decorItems = FreeFlags(kSockItems, kSockItems);
    record.hangMockData.decorItems = FreeFlags(kHangMockItems, kHangMockItems);
    // kWreathPieces alone sets the number of steps and the size of each: five steps with 40 flags
    // in all.
    for (int pieces : kWreathPieces) record.wreathData.items.push_back({FreeFlags(pieces, pieces)});
    return record;
}

void DataManager::PadToFirstRunLengths(DataStorage& record) {
    const DataStorage defaults = FirstRunRecord();
    std::vector<std::string> padded;
    PadFlags(record.hangMockData.decorItems, defaults.hangMockData.decorItems, "hangMockData.decorItems", padded);
    PadFlags(record.sockData.decorItems, defaults.sockData.decorItems, "sockData.decorItems", padded);
    PadFlags(record.glovesData.decorItems, defaults.glovesData.decorItems, "glovesData.decorItems", padded);
    auto& steps = record.wreathData.items;
    const auto& defaultSteps = defaults.wreathData.items;
    // Missing steps are added first because the loop below indexes steps up to the default count.
    // A record with 3 steps gets default steps 3 and 4, of 16 and 6 pieces.
    if (steps.size() < defaultSteps.size()) {
        padded.push_back(fmt::format("wreathData.items {} of {}", steps.size(), defaultSteps.size()));
        steps.insert(steps.end(), defaultSteps.begin() + static_cast<std::ptrdiff_t>(steps.size()), defaultSteps.end());
    }
    for (size_t i = 0; i < defaultSteps.size(); ++i)
        PadFlags(steps[i].decorItems, defaultSteps[i].decorItems, fmt::format("wreathData.items[{}].decorItems", i),
                 padded);
    if (padded.empty()) return;
    Engine::Log::Warningf(
        "The stored save record has shorter lists than the game's ({}); they are filled up with "
        "the first-run values",
        Joined(padded));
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
    // The loop appends, so without the clear a second call would leave ten steps.
    DataStoragee.wreathData.items.clear();
    for (int pieces : kWreathPieces) DataStoragee.wreathData.items.push_back({FreeFlags(pieces, pieces)});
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
                // The step is checked here and the id by Unlock against that step's own length:
                // with the first-run lists step 1 has 2 pieces, so id 1 is accepted and id 2
                // refused.
                if (step < 0 || static_cast<size_t>(step) >= steps.size())
                    Engine::Log::Errorf(
                        "UpdateData: wreath step {} is outside the wreathData list ({} steps); nothing changed", step,
                        steps.size());
                else Unlock(steps[static_cast<size_t>(step)].decorItems, id, "wreathData step");
                break;
            }
            // Named rather than left to a default label, so that a compiler warning about
            // unhandled enum values can point out a new mode.
            case DataSOType::Cooking:
            case DataSOType::BearMode: break;
        }
    }
    SaveItem(StorageKey::Data);
}

void DataManager::SaveItem(StorageKey key) {
    // The key only chooses the name to store under; the text is DataStoragee whatever the key.
    std::string text = DataStoragee.ToJson();
    Engine::Log::Info("Save: " + text);
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    prefs.SetString(KeyName(key), text);
    prefs.Save();
}

std::string DataManager::ReadStored(StorageKey key) {
    // A missing key and an empty text both come back as "", and GetItem treats both as no record.
    std::string text = GetWorld().Prefs().GetString(KeyName(key), "");
    // The text is appended after formatting, since fmt would take the braces of the JSON for
    // placeholders.
    Engine::Log::Info(fmt::format("Get {0} : ", KeyName(key)) + text);
    return text;
}

std::string DataManager::UnreadableKeyName(StorageKey key, int n) {
    return n <= 1 ? UnreadableKeyName(key) : UnreadableKeyName(key) + "_" + std::to_string(n);
}

void DataManager::SetAside(StorageKey key, const std::string& text, const std::string& reason) {
    // A record kept earlier is never replaced: it may be the one a person wants back.
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    for (int n = 1; n <= kKeptUnreadable; ++n) {
        std::string slot = UnreadableKeyName(key, n);
        // The first free slot is taken: with "Data_unreadable" and "Data_unreadable_2" in use, the
        // text goes to "Data_unreadable_3".
        if (prefs.HasKey(slot)) continue;
        // The store is not written to disk here; the SaveItem later in the same GetItem pass does
        // that, together with the defaults.
        prefs.SetString(slot, text);
        Engine::Log::Errorf(
            "The stored {} record cannot be read ({}); it is kept under \"{}\" and the first-run "
            "defaults are used",
            KeyName(key), reason, slot);
        return;
    }
    Engine::Log::Errorf(
        "The stored {} record cannot be read ({}); it is dropped, since the {} kept under \"{}\" to "
        "\"{}\" are older and stay, and the first-run defaults are used",
        KeyName(key), reason, kKeptUnreadable, UnreadableKeyName(key, 1), UnreadableKeyName(key, kKeptUnreadable));
}

bool DataManager::SetAsideIfNotText(StorageKey key) {
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    std::string json = prefs.GetJsonText(KeyName(key));
    // As JSON a text entry begins with a quote and is left to ReadStored. The empty test comes
    // first because front() needs at least one character.
    if (json.empty() || json.front() == '"') return false;
    SetAside(key, json, "it holds " + Engine::Log::Excerpt(json, 80) + ", not text");
    return true;
}

void DataManager::GetItem(StorageKey key) {
    // The second pass reads back the defaults just saved; a third is never needed.
    for (int pass = 0; pass < 2; ++pass) {
        SetAsideIfNotText(key);  // a number under the key then reads as "" below: the first-run path
        std::string text = ReadStored(key);
        if (!text.empty()) {
            std::string reason;
            if (auto record = DataStorage::FromJson(text, &reason)) {
                // The padding stays in memory: a short record is padded again, with its warning,
                // at each load until a SaveItem stores the longer lists.
                PadToFirstRunLengths(*record);
                // Assigned only after the whole text was read, so a failed read never leaves a
                // half-filled record here.
                DataStoragee = std::move(*record);
                return;
            }
            SetAside(key, text, reason);
        }
        InitItem();
        // Overwrites the entry under the key, so SetAside has to come before it. The next pass
        // then parses the text ToJson has just produced.
        SaveItem(key);
    }
}

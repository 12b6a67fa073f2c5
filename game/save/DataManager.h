#pragma once
// The save manager of the main scene: loads the save record from the preference store when it
// first starts (writing the first-run defaults when there is none), hands it to the modes through
// DataStoragee, and writes it back after every unlock. Single instance (see SingleInstance).
//
// A stored text that cannot be read as a save record (or a "Data" entry that is not text) is not
// lost: it is moved to the key "Data_unreadable" with one error line, and the game goes on with the
// first-run defaults. A kept record is never replaced: the next goes to "Data_unreadable_2", and
// so on up to "Data_unreadable_5"; past that a newer one is dropped, and its error line says so.
// A record whose lists are shorter than the first-run lists (an older game's) is filled up with
// the first-run values, with one warning line; longer lists are kept as they are.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/save/DataStorage.h"

class DataManager : public Engine::Component {
public:
    enum class StorageKey : int { Data = 0 };

    static Engine::Ref<DataManager> instance;

    // The loaded record; filled when the manager starts, never empty afterwards. Modes read the
    // flags directly (DataStoragee.sockData.decorItems[i] ...).
    DataStorage DataStoragee;

    // The preference key of a record: the key's name ("Data").
    static std::string KeyName(StorageKey key);
    // Where a stored text that could not be read is kept ("Data_unreadable"); for n > 1 the n-th
    // such slot ("Data_unreadable_2" ...).
    static std::string UnreadableKeyName(StorageKey key);
    static std::string UnreadableKeyName(StorageKey key, int n);

    // The record InitItem builds, without touching any manager.
    static DataStorage FirstRunRecord();
    // Lengthens every list of `record` that is shorter than the first-run one with the first-run
    // values (missing wreath steps too); one warning line names them. Longer lists stay.
    static void PadToFirstRunLengths(DataStorage& record);

    // First-run defaults: no unlockItems, 8 gloves and 8 sock items, 6 ornament items, and five
    // wreath steps of 4, 2, 12, 16 and 6 pieces, all unlocked.
    void InitItem();
    // Replace that mode's list with totalItem flags, entry i true when i < totalFree.
    void InitGloves(int totalItem, int totalFree);
    void InitSock(int totalItem, int totalFree);
    void InitHangMock(int totalItem, int totalFree);
    // Replaces the wreath list with the five default steps; the arguments are not used.
    void InitWreath(int totalItem, int totalFree);

    // Unlocks item `id` of the running mode (GameManager::instance->curModeType; for the wreath
    // the step GameManager::instance->curIdxSession) and saves the record. The cooking and bear
    // modes have no unlock list: nothing changes. An id or step outside its list changes nothing
    // and logs an error. The record is saved in every case.
    void UpdateData(int id);
    // Writes DataStoragee under the key as compact JSON (log line "Save: " + text) and asks the
    // preference store to write itself to disk at once.
    void SaveItem(StorageKey key);
    // Loads the record under the key (log line "Get <key> : " + text) into DataStoragee.
    void GetItem(StorageKey key);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string ReadStored(StorageKey key);
    void SetAside(StorageKey key, const std::string& text, const std::string& reason);
    // Sets the stored entry aside when it is a number rather than text; true when it did.
    bool SetAsideIfNotText(StorageKey key);
};

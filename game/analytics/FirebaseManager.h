#pragma once
// The main scene's reporter of how children move through the game: pop-ups opened, mini-games
// started and finished, and steps reached. Each report is one parameterless analytics event named
// by a fixed prefix and a cleaned-up name or number; nothing is sent (or queued) while the device
// is offline. When first started it checks the service's dependencies and, on success, sends the
// service's level-start event; when destroyed it sends the level-end event. Main thread only,
// except the dependency answer, which only logs and sends.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FirebaseManager : public Engine::Component {
public:
    // The first manager created; empty before that and again once that manager is destroyed
    // (see SingleInstance).
    static Engine::Ref<FirebaseManager> instance;

    // The name of the last event sent.
    std::string logString;

    void LogOpenPanel(const std::string& name);        // "Mo_Popup_" + the panel's analytics name
    void LogBeginMode(const std::string& name);        // "Bat_dau_choi_" + the mode object's name
    void LogEndMode(const std::string& name);          // "Hoan_Thanh_Mode_" + the mode object's name
    void LogSessionSock(const std::string& name);      // "Session_tat_" + step number
    void LogSessionGloves(const std::string& name);    // "Session_Bao_tay" + step number
    void LogSessionHangMock(const std::string& name);  // "Session_Moc_treo" + step number
    void LogSessionBear(const std::string& name);      // "Session_Gau_bong" + number of the step that ends
    void LogSessionWreath(const std::string& name);    // "Session_Vong_nguyet_que" + number of the step that ends
    void LogSessionCooking(const std::string& name);   // "Session_Nau_an_" + number of the session that starts

    // A copy of `input` in which every character of the set |!#$%&/()=?»«@£§€{}.-;~`'<>_, (with the
    // space) is replaced by `chars`. Works on UTF-8 characters: other characters, multi-byte ones
    // included, are copied unchanged.
    static std::string HasSpecialChar(const std::string& input, const std::string& chars);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Cleans the name ("(Clone)" becomes one "_"), builds prefix + name, logs and sends it.
    void LogPrefixed(const char* prefix, const std::string& name);
};

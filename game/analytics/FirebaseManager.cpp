/*
 * Turns game progress into analytics events. Start checks the service's dependencies
 * asynchronously, and its completion callback sends the level-start event; OnDestroy sends the
 * level-end event. The public Log methods differ only in their prefix and all go through
 * LogPrefixed, which cleans the name with HasSpecialChar and RemoveAll, records it in logString
 * and sends it.
 */
#include "game/analytics/FirebaseManager.h"

#include <services/Analytics.h>
#include <services/App.h>

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/startup/PlatformServices.h"
#include "game/toolkit/SingleInstance.h"

ENGINE_REGISTER_TYPE(FirebaseManager)

Engine::Ref<FirebaseManager> FirebaseManager::instance;

namespace {

// UTF-8 spellings of the characters that names may not carry into event names.
constexpr std::string_view specialChars[] = {"|", "!", "#", "$", "%", "&", "/", "(", ")", "=", "?", "»", "«", "@", "£",
                                             "§", "€", "{", "}", ".", "-", ";", "~", "`", "'", "<", ">", "_", ",", " "};

// Every occurrence, left to right, in one pass over the original text.
std::string RemoveAll(const std::string& text, std::string_view part) {
    // Removed text is not scanned again: taking "_Clone" out of "a_C_Clonelone" leaves "a_Clone".
    // The part must not be empty, because an empty match would never move the search forward.
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        out.append(text, from, at - from);
        from = at + part.size();
    }
    out.append(text, from);
    return out;
}

}  // namespace

std::string FirebaseManager::HasSpecialChar(const std::string& input, const std::string& chars) {
    std::string out;
    out.reserve(input.size());
    // A special character is matched as a whole sequence starting at a lead byte, so stepping byte
    // by byte never splits a multi-byte character: continuation bytes never match.
    for (size_t i = 0; i < input.size();) {
        // Length in bytes of the special character found at i, or 0 for none. In "a€b" the euro
        // sign matches 3 bytes at i = 1, so one copy of chars is written and i jumps to 4, giving
        // "a_b" when chars is "_".
        size_t matched = 0;
        for (std::string_view special : specialChars)
            if (input.compare(i, special.size(), special) == 0) {
                matched = special.size();
                break;
            }
        if (matched > 0) {
            out += chars;
            i += matched;
        } else {
            out += input[i++];
        }
    }
    return out;
}

void FirebaseManager::Awake() { Brix::Common::SingleInstance::Claim(instance, this); }

void FirebaseManager::Start() {
    // Comes before the dependency check so that the platform services have been started by the
    // time the service is used.
    Brix::Common::StartPlatformServices(GetWorld());
    Services::App::CheckAndFixDependenciesAsync().OnCompletion(
        [](const Services::Future<Services::DependencyStatus>& answer) {
            // A worker thread of the service: log and send only.
            const Services::DependencyStatus* result = answer.Result();
            // A missing result is treated as UnavailableOther, so it takes the error path instead
            // of dereferencing null.
            Services::DependencyStatus status = result ? *result : Services::DependencyStatus::UnavailableOther;
            if (status != Services::DependencyStatus::Available) {
                Engine::Log::Error("Could not resolve all Firebase dependencies: " +
                                   std::string(Services::DependencyStatusName(status)));
                return;
            }
            // The default instance first: the service drops events that come before it.
            Services::App::GetInstance();
            Services::Analytics::LogEvent(Services::Analytics::kEventLevelStart);
        });
}

void FirebaseManager::OnDestroy() { Services::Analytics::LogEvent(Services::Analytics::kEventLevelEnd); }

void FirebaseManager::LogPrefixed(const char* prefix, const std::string& name) {
    // Returning before logString is assigned leaves it holding the last event that was really
    // sent.
    if (GetWorld().App().internetReachability == Engine::NetworkReachability::NotReachable) return;
    // The order matters: "_Clone" only appears once the opening bracket has become an underscore.
    // "Bear(Clone)" turns into "Bear_Clone_" and then "Bear_", so LogBeginMode sends
    // "Bat_dau_choi_Bear_".
    logString = prefix + RemoveAll(HasSpecialChar(name, "_"), "_Clone");
    Engine::Log::Info(logString);
    Services::Analytics::LogEvent(logString);
}

void FirebaseManager::LogOpenPanel(const std::string& name) { LogPrefixed("Mo_Popup_", name); }
void FirebaseManager::LogBeginMode(const std::string& name) { LogPrefixed("Bat_dau_choi_", name); }
void FirebaseManager::LogEndMode(const std::string& name) { LogPrefixed("Hoan_Thanh_Mode_", name); }
void FirebaseManager::LogSessionSock(const std::string& name) { LogPrefixed("Session_tat_", name); }
// This prefix and the next three have no trailing underscore, so step 3 gives "Session_Bao_tay3",
// while LogSessionSock gives "Session_tat_3". Changing a prefix changes the event's name in the
// analytics service.
void FirebaseManager::LogSessionGloves(const std::string& name) { LogPrefixed("Session_Bao_tay", name); }
void FirebaseManager::LogSessionHangMock(const std::string& name) { LogPrefixed("Session_Moc_treo", name); }
void FirebaseManager::LogSessionBear(const std::string& name) { LogPrefixed("Session_Gau_bong", name); }
void FirebaseManager::LogSessionWreath(const std::string& name) { LogPrefixed("Session_Vong_nguyet_que", name); }
void FirebaseManager::LogSessionCooking(const std::string& name) { LogPrefixed("Session_Nau_an_", name); }

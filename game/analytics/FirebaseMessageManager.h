#pragma once
// The push-messaging manager: a settings asset ("FCM setting") that asks the service for the
// device's registration token once per run and hands it to whoever waits for it (the house ad
// network sends it to its server). Main thread only; the service's answer is polled once a frame.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "game/startup/WorldBinding.h"

namespace Brix::FirebaseLib::FCM {

class FirebaseMessageManager : public Engine::Asset, public std::enable_shared_from_this<FirebaseMessageManager> {
public:
    static constexpr const char* AssetName = "FCM setting";

    // The asset "FCM setting" of the running world, loaded on the first call in each world; that
    // call starts the token request as a routine on DDOL::Instance(). When the asset is missing it
    // writes the error "Missing FCM setting SO in Resources folder" and returns a stand-in that
    // never asks, so no token is ever known. Valid until the next world's first call.
    static FirebaseMessageManager& Instance();
    // Does nothing: touching Instance() is what matters.
    void Preload() {}

    // Calls onTokenReady(token) once, from a routine on DDOL::Instance() that checks every frame:
    // in the first frame after the token is known, or the next frame when it is known already.
    // Never called when the token request failed. The manager must be owned by a shared_ptr (as
    // every loaded asset is).
    void CheckAndGetToken(std::function<void(const std::string&)> onTokenReady);

    // The push-messaging token; empty until IsTokenReady().
    const std::string& UserToken() const { return userToken; }
    bool IsTokenReady() const { return isTokenReady; }

private:
    // A failed request is written to the log as a warning and leaves IsTokenReady() false.
    static Engine::Routine RequestToken(std::shared_ptr<FirebaseMessageManager> manager);
    static Engine::Routine WaitForToken(std::shared_ptr<FirebaseMessageManager> manager,
                                        std::function<void(const std::string&)> onTokenReady);

    std::string userToken;
    bool isTokenReady = false;

    static std::shared_ptr<FirebaseMessageManager> instance;
    static Common::WorldBinding instanceWorld;
};

}  // namespace Brix::FirebaseLib::FCM

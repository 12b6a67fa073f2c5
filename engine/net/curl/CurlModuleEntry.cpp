// The entry point of the network module (see engine/net/CurlModule.h): the one symbol the game
// looks up after loading it.
#include "engine/net/CurlModule.h"
#include "engine/net/curl/CurlMultiTransport.h"

namespace {

Engine::Net::HttpTransport* MakeTransport() { return new Engine::Net::CurlMultiTransport(); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const Engine::Net::CurlModuleApi* PomkoCurlModuleApi() {
    static const Engine::Net::CurlModuleApi api{Engine::Net::CurlModuleApi::kVersion, &MakeTransport};
    return &api;
}

#pragma once
// libcurl and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH, ...) are not linked
// into the game: they cost a start about as much as the rest of its libraries together. The
// transfers live in a module of their own (libpomko_net_curl.so, built from engine/net/curl/),
// which CurlTransport loads on a thread of its own when the first request is made. A loaded
// module stays loaded until the process ends.

#include <string>
#include <vector>

namespace Engine::Net {

class HttpTransport;

// What the module gives; its entry point below returns it.
struct CurlModuleApi {
    // Checked against kVersion: a module of another build is not used.
    int version = 0;
    // A new transport over libcurl (CurlMultiTransport); the caller owns it.
    HttpTransport* (*create)() = nullptr;

    static constexpr int kVersion = 1;
};

class CurlModule {
public:
    static constexpr const char* kFileName = "libpomko_net_curl.so";

    // Where the module is looked for: beside the running program first (an installed game), then
    // where the build put it.
    static std::vector<std::string> Places();
    // The module from the first of `places` that exists (any thread; loading one that is loaded
    // already costs nothing). Null when it cannot be used, with `error` saying why.
    static const CurlModuleApi* Load(const std::vector<std::string>& places, std::string& error);
};

}  // namespace Engine::Net

// The module's one exported function.
extern "C" const Engine::Net::CurlModuleApi* PomkoCurlModuleApi();

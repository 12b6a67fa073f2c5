#pragma once
// The side of the HTTP client that moves bytes: the real one (CurlTransport) or a scripted one
// for tests (ScriptedTransport), as the audio output has a real and a silent side. The client has
// already checked the address against its policy; the transport follows redirects only to https.

#include <cstdint>
#include <functional>

#include "engine/net/HttpTypes.h"

namespace Engine::Net {

class HttpTransport {
public:
    // May be called on any thread. Progress: bytes received so far and the announced total (0
    // when unknown). Finished: once per started request, unless it was cancelled first.
    using Progress = std::function<void(uint64_t received, uint64_t total)>;
    using Finished = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;
    // `allowPlainHttp`: the first address may be plain http (a loopback host the settings name).
    virtual void Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
                       Finished finished) = 0;
    // Stops the request; its Finished is not called (a report already on its way is ignored by the client).
    virtual void Cancel(uint64_t id) = 0;
};

}  // namespace Engine::Net

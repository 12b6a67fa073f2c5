#pragma once
// The transfers themselves: libcurl's multi interface driven by one worker thread. TLS peer and
// host verification stay on; redirects are followed at most 3 times and only to https; every
// request has its connect and total time-outs and its byte cap. Reports come from the worker
// thread. Built only into the network module (see engine/net/CurlModule.h); the game reaches it
// through CurlTransport.

#include <memory>

#include "engine/net/HttpTransport.h"

namespace Engine::Net {

class CurlMultiTransport : public HttpTransport {
public:
    CurlMultiTransport();
    // Stops the worker; requests still running end without a report.
    ~CurlMultiTransport() override;

    void Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
               Finished finished) override;
    void Cancel(uint64_t id) override;

    static constexpr long kMaxRedirects = 3;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine::Net

#pragma once
// The real transport: libcurl's multi interface driven by one worker thread (CurlMultiTransport,
// in the network module; see CurlModule.h). TLS peer and host verification stay on; redirects
// are followed at most 3 times and only to https; every request has its connect and total
// time-outs and its byte cap. Reports come from the transport's threads.
//
// Made with the first request: the module is loaded on a thread of this transport, never on the
// caller's; requests started meanwhile wait for it (and may be cancelled as usual). When the
// module cannot be loaded, every request ends as a connection error that says why.

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace Engine::Net {

class CurlTransport : public HttpTransport {
public:
    // The module from its usual places (CurlModule::Places).
    CurlTransport();
    // The module from the first of `modulePlaces` that exists.
    explicit CurlTransport(std::vector<std::string> modulePlaces);
    // Waits for the loading thread and stops the worker; requests still running or waiting end
    // without a report.
    ~CurlTransport() override;

    void Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
               Finished finished) override;
    void Cancel(uint64_t id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine::Net

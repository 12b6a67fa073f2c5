#pragma once
// The HTTP client of a world (World::System<HttpClient>()). Requests are made on the main thread
// and answered on it: the transport works on its own thread and hands every report back through
// the world's post queue, so completion callbacks run at the start of a frame. A request belongs
// to a host component and is cancelled, without a callback, when the host is destroyed.
//
// Safe by construction: only https addresses are accepted, plus plain http to loopback hosts that
// "Net settings" names; redirects at most 3, https only; TLS verification on; time-outs and a byte
// cap on every request; file downloads land under a temporary name; error texts carry no query
// string. An address the policy refuses fails as a connection error in the next frame.
//
//     HttpHandle h = client.Send(this, request, [](const HttpResponse& r) { ... });
//     h.Progress();  h.Cancel();

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/HttpTypes.h"

namespace Engine::Net {

// A small value naming one request of the running world's client; copy it freely. Once the
// request has ended (answered, cancelled or gone with its host) every call reads as ended and
// does nothing.
class HttpHandle {
public:
    HttpHandle() = default;
    explicit HttpHandle(uint64_t id) : id(id) {}
    bool IsActive() const;
    // 0..1 of the announced length (0 while unknown); 1 once ended.
    float Progress() const;
    void Cancel() const;
    uint64_t Id() const { return id; }

private:
    uint64_t id = 0;
};

class HttpClient : public WorldSystem {
public:
    using Done = std::function<void(const HttpResponse&)>;

    explicit HttpClient(World& world);
    ~HttpClient() override;

    // Replaces the transport (tests: a ScriptedTransport). Running requests are cancelled.
    void SetTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport& Transport();
    // The plain-http loopback hosts (from "Net settings" and its data-folder override).
    const std::vector<std::string>& PlainHttpHosts() const { return plainHttpHosts; }
    void SetPlainHttpHosts(std::vector<std::string> hosts) { plainHttpHosts = std::move(hosts); }

    // Starts a request hosted by `host` (never null). `done` runs once on the main thread.
    HttpHandle Send(Component* host, HttpRequest request, Done done = {});
    void Cancel(uint64_t id);
    bool IsActive(uint64_t id) const { return pending.count(id) != 0; }
    float Progress(uint64_t id) const;
    size_t ActiveCount() const { return pending.size(); }

    // Whether `url` may be requested, and why not ("" when it may).
    std::string Refusal(const std::string& url, bool& plainHttp) const;

    void OnPhase(FramePhase phase) override;

private:
    struct Pending {
        Ref<Component> host;
        Done done;
        std::shared_ptr<std::atomic<float>> progress;
    };
    void Finish(uint64_t id, HttpResponse response);
    void CancelOrphans();

    World& world;
    std::unique_ptr<HttpTransport> transport;
    std::vector<std::string> plainHttpHosts;
    std::map<uint64_t, Pending> pending;
    uint64_t nextId = 1;
    // Cleared when the client goes, so that reports posted late do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Engine::Net

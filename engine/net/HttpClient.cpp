/*
 * Sends requests on behalf of components and keeps each in `pending` until it ends. Send checks
 * the address, records the request and starts the transport; the report is posted to the world,
 * and Finish, run from that post, removes the entry and calls the callback. Cancel removes the
 * entry too, so an answer already posted finds nothing to finish.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/NetSettings.h"
#include "engine/net/SettingsOverride.h"
#include "engine/net/Url.h"

namespace Engine::Net {

ENGINE_REGISTER_TYPE(NetSettings)

HttpClient::HttpClient(World& world) : world(world) {
    Resources& resources = world.GetResources();
    std::shared_ptr<NetSettings> settings;
    if (!resources.FindFile("settings", NetSettings::AssetName).empty())
        settings = resources.Load<NetSettings>(NetSettings::AssetName);
    if (!settings) {
        settings = std::make_shared<NetSettings>();
        settings->assetName = NetSettings::AssetName;
    }
    // Applied to default settings as well, so an override works without the asset. It must come
    // before the hosts are copied out below.
    ApplySettingsOverride(*settings, world.Options().dataDir);
    plainHttpHosts = settings->plainHttpHosts;
}

// Posted answers share ownership of the `alive` flag, so they can still read it after the client
// is gone and then leave the client untouched.
HttpClient::~HttpClient() {
    *alive = false;
    // The transport's worker stops here, before the world's post queue goes.
    transport.reset();
}

void HttpClient::SetTransport(std::unique_ptr<HttpTransport> t) {
    if (transport)
        for (auto& [id, p] : pending) transport->Cancel(id);
    pending.clear();
    transport = std::move(t);
}

HttpTransport& HttpClient::Transport() {
    // Made on demand, so a client that has only refused addresses starts no loading thread.
    if (!transport) transport = std::make_unique<CurlTransport>();
    return *transport;
}

std::string HttpClient::Refusal(const std::string& url, bool& plainHttp) const {
    plainHttp = false;
    UrlParts parts = ParseUrl(url);
    if (!parts.valid) return "malformed address";
    if (parts.scheme == "https") return "";
    if (parts.scheme == "http") {
        // Being listed is not enough: with localhost and an outside host both listed, plain http
        // passes for the first and is still refused for the second.
        bool listed = std::find(plainHttpHosts.begin(), plainHttpHosts.end(), parts.host) != plainHttpHosts.end();
        if (listed && IsLoopbackHost(parts.host)) {
            plainHttp = true;
            return "";
        }
        return "plain http refused for " + parts.host + " (only https)";
    }
    return "scheme \"" + parts.scheme + "\" refused (only https)";
}

HttpHandle HttpClient::Send(Component* host, HttpRequest request, Done done) {
    uint64_t id = nextId++;
    auto progress = std::make_shared<std::atomic<float>>(0.0f);
    // Recorded before the transport starts, so no answer can arrive ahead of its entry.
    pending[id] = {Ref<Component>(host), std::move(done), progress};
    bool plainHttp = false;
    std::string refusal = Refusal(request.url, plainHttp);
    std::shared_ptr<bool> token = alive;
    World* w = &world;
    if (!refusal.empty()) {
        HttpResponse r;
        r.result = HttpResult::ConnectionError;
        r.error = refusal;
        // Posted rather than reported here, so that `done` does not run before the caller has its
        // handle.
        w->Post([this, token, id, r] {
            if (*token) Finish(id, r);
        });
        return HttpHandle(id);
    }
    Transport().Start(
        id, request, plainHttp,
        [progress](uint64_t received, uint64_t total) {
            // Written on the transport's thread, hence the atomic, which the lambda co-owns in
            // case the entry has gone. 50 of 200 bytes gives 0.25; an unknown total leaves it at
            // 0.
            if (total > 0) progress->store(std::min(1.0f, static_cast<float>(received) / static_cast<float>(total)));
        },
        [this, token, id, w](HttpResponse r) {
            // Runs on the transport's thread; the world (and this client) outlive the transport.
            w->Post([this, token, id, r = std::move(r)]() mutable {
                if (*token) Finish(id, std::move(r));
            });
        });
    return HttpHandle(id);
}

void HttpClient::Finish(uint64_t id, HttpResponse response) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    // Taken out before the callback runs, so the callback may send or cancel requests and sees its
    // own as ended.
    Pending p = std::move(it->second);
    pending.erase(it);
    if (!p.host.Get()) return;
    if (p.done) p.done(response);
}

void HttpClient::Cancel(uint64_t id) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    pending.erase(it);
    // May be null: a refused request sits in `pending` without making a transport.
    if (transport) transport->Cancel(id);
}

float HttpClient::Progress(uint64_t id) const {
    auto it = pending.find(id);
    return it == pending.end() ? 1.0f : it->second.progress->load();
}

void HttpClient::CancelOrphans() {
    // Collected first, because Cancel erases from the map this loop walks.
    std::vector<uint64_t> orphans;
    for (auto& [id, p] : pending)
        if (!p.host.Get()) orphans.push_back(id);
    for (uint64_t id : orphans) Cancel(id);
}

void HttpClient::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) CancelOrphans();
}

namespace {
// Ids are counted per client, so a handle means its own request only while the world it came from
// is current.
HttpClient* CurrentClient() {
    World* w = World::Current();
    return w ? w->FindSystem<HttpClient>() : nullptr;
}
}  // namespace

bool HttpHandle::IsActive() const {
    HttpClient* c = CurrentClient();
    return c && id && c->IsActive(id);
}

float HttpHandle::Progress() const {
    HttpClient* c = CurrentClient();
    return c && id ? c->Progress(id) : 1.0f;
}

void HttpHandle::Cancel() const {
    if (HttpClient* c = CurrentClient(); c && id) c->Cancel(id);
}

}  // namespace Engine::Net

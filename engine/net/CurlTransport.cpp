/*
 * Puts a transport that is still being loaded behind the ordinary transport interface. The
 * constructor starts a thread that runs Impl::Load; until it is done, Start queues requests and
 * Cancel takes them out again, both under the mutex. Load then starts or fails what is queued and
 * sets `loaded`, after which calls go straight to the inner transport.
 */
#include "engine/net/CurlTransport.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/net/CurlModule.h"

namespace Engine::Net {

struct CurlTransport::Impl {
    struct Waiting {
        uint64_t id = 0;
        HttpRequest request;
        bool allowPlainHttp = false;
        Progress progress;
        Finished finished;
    };

    std::mutex mutex;
    bool loaded = false;  // the loading thread is done: `inner` or `error` is set for good
    std::unique_ptr<HttpTransport> inner;
    std::string error;
    std::vector<Waiting> waiting;
    std::thread loader;

    void Load(const std::vector<std::string>& places);
    static void Fail(Finished& finished, const std::string& why);
};

void CurlTransport::Impl::Fail(Finished& finished, const std::string& why) {
    HttpResponse r;
    r.result = HttpResult::ConnectionError;
    r.error = "HTTP is not available: " + why;
    if (finished) finished(std::move(r));
}

void CurlTransport::Impl::Load(const std::vector<std::string>& places) {
    std::string why;
    const CurlModuleApi* api = CurlModule::Load(places, why);
    std::unique_ptr<HttpTransport> made(api ? api->create() : nullptr);
    if (api && !made) why = "the network module made no transport";
    // Locked only after the slow loading, so Start and Cancel do not block on it. Fail calls
    // Finished with this lock held, and the mutex is not recursive, so such a callback must not
    // call back into this transport.
    std::lock_guard lock(mutex);
    // Handed over (or failed) under the lock, so that a Cancel that finds the module loaded finds
    // its request started, and a cancelled one is never reported.
    for (Waiting& w : waiting) {
        if (made) made->Start(w.id, w.request, w.allowPlainHttp, std::move(w.progress), std::move(w.finished));
        else Fail(w.finished, why);
    }
    waiting.clear();
    inner = std::move(made);
    error = why;
    loaded = true;
}

CurlTransport::CurlTransport() : CurlTransport(CurlModule::Places()) {}

CurlTransport::CurlTransport(std::vector<std::string> modulePlaces) : impl(std::make_unique<Impl>()) {
    // The thread uses the bare Impl pointer, which stays valid because the destructor joins before
    // Impl is freed.
    impl->loader = std::thread([impl = impl.get(), places = std::move(modulePlaces)] { impl->Load(places); });
}

CurlTransport::~CurlTransport() {
    // Joined first, since Load may still be writing `inner`; afterwards no other thread of this
    // class touches it.
    impl->loader.join();
    impl->inner.reset();
}

void CurlTransport::Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
                          Finished finished) {
    {
        // Checked and queued under one lock, so Load cannot empty the queue in between and leave
        // this request behind.
        std::lock_guard lock(impl->mutex);
        if (!impl->loaded) {
            impl->waiting.push_back({id, request, allowPlainHttp, std::move(progress), std::move(finished)});
            return;
        }
    }
    // Once loaded, `inner` and `error` no longer change.
    if (impl->inner) impl->inner->Start(id, request, allowPlainHttp, std::move(progress), std::move(finished));
    else Impl::Fail(finished, impl->error);
}

void CurlTransport::Cancel(uint64_t id) {
    {
        std::lock_guard lock(impl->mutex);
        if (!impl->loaded) {
            // Not started yet, so removing the entry is enough; its callbacks are destroyed
            // uncalled.
            std::erase_if(impl->waiting, [id](const Impl::Waiting& w) { return w.id == id; });
            return;
        }
    }
    if (impl->inner) impl->inner->Cancel(id);
}

}  // namespace Engine::Net

/*
 * Runs HTTP transfers on one worker thread that drives a libcurl multi handle. Start prepares a
 * transfer on the caller's thread and queues it in toStart; Cancel takes it out of there or leaves
 * its id in toCancel. Run swaps both lists out under the mutex, then drives libcurl and reports
 * through End with the mutex released. The running map has no lock, because only the worker
 * touches it until the destructor has joined that thread.
 */
#include "engine/net/curl/CurlMultiTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/BodySink.h"
#include "engine/net/Url.h"

namespace Engine::Net {

namespace {

// One request with all that libcurl points into while it runs: the error buffer, the header list
// and the object itself as callback data. It stays at one heap address while its unique_ptr moves
// from toStart to running, so those pointers hold. Once added to the multi handle, it must be
// removed from there before it is destroyed.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::unique_ptr<BodySink> sink;
    HttpTransport::Progress progress;
    HttpTransport::Finished finished;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, since it still refers to the header list and the error buffer.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Returning a count other than n makes libcurl abort the transfer, so a refused write ends the
// download early.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    return t->sink->Write(data, n) ? n : 0;
}

// Called on the worker thread from inside curl_multi_perform. libcurl gives a total of 0 while the
// size is unknown; returning 0 lets the transfer go on.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->progress) t->progress(static_cast<uint64_t>(now), static_cast<uint64_t>(total));
    return 0;
}

// Global set-up must happen once before other libcurl use, even when several transports are built
// at the same time.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlMultiTransport::Impl {
    CURLM* multi = nullptr;
    std::thread worker;
    std::mutex mutex;
    bool stopping = false;
    // The mutex guards stopping, toStart and toCancel, the members shared between the callers and
    // the worker.
    std::vector<std::unique_ptr<Transfer>> toStart;
    std::vector<uint64_t> toCancel;
    std::map<uint64_t, std::unique_ptr<Transfer>> running;

    void Run();
    void Begin(std::unique_ptr<Transfer> t);
    void End(Transfer& t, CURLcode code);
};

CurlMultiTransport::CurlMultiTransport() : impl(std::make_unique<Impl>()) {
    GlobalInit();
    impl->multi = curl_multi_init();
    // Started last, because Run uses the multi handle at once.
    impl->worker = std::thread([this] { impl->Run(); });
}

CurlMultiTransport::~CurlMultiTransport() {
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    curl_multi_wakeup(impl->multi);
    // A multi handle must not be used from two threads at once, so the clean-up below waits for
    // the worker to end. Running transfers are then detached before they are freed; those in
    // toStart were never attached.
    impl->worker.join();
    for (auto& [id, t] : impl->running) curl_multi_remove_handle(impl->multi, t->easy);
    impl->running.clear();
    impl->toStart.clear();
    curl_multi_cleanup(impl->multi);
}

// Sets up the whole easy handle before queueing it, so the worker never sees a half-built
// transfer. The request need not outlive this call: libcurl copies the address, the body and the
// header lines.
void CurlMultiTransport::Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
                               Finished finished) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->progress = std::move(progress);
    t->finished = std::move(finished);
    t->sink = std::make_unique<BodySink>(request.maxBytes, request.filePath, id);
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, allowPlainHttp ? "http,https" : "https");
    // Even with allowPlainHttp, where the first address may be http, a redirect to http fails.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Pomko/1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // libcurl calls the progress function only when this is 0.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Requests to this machine never go through a proxy named in the environment.
    if (IsLoopbackHost(ParseUrl(request.url).host)) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    switch (request.method) {
        case HttpMethod::Get: break;
        case HttpMethod::Post:
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise
            // the copy would stop at the first zero byte in the body.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            break;
        case HttpMethod::Put:
            // The copied body alone would make this a POST; the custom name changes only the
            // method that is sent.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            break;
    }
    for (auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // curl's own "Expect: 100-continue" would stall small posts for a second.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    {
        std::lock_guard lock(impl->mutex);
        impl->toStart.push_back(std::move(t));
    }
    curl_multi_wakeup(impl->multi);
}

// Returns without waiting for the worker. A transfer already handed to it may still report
// progress or finish before the id is read.
void CurlMultiTransport::Cancel(uint64_t id) {
    {
        std::lock_guard lock(impl->mutex);
        auto it = std::find_if(impl->toStart.begin(), impl->toStart.end(), [id](auto& t) { return t->id == id; });
        if (it != impl->toStart.end()) {
            impl->toStart.erase(it);
            return;
        }
        // The id is either with the worker or already finished; Run skips ids it does not find.
        impl->toCancel.push_back(id);
    }
    curl_multi_wakeup(impl->multi);
}

// Ids must differ among running transfers, since the map holds one Transfer for each.
void CurlMultiTransport::Impl::Begin(std::unique_ptr<Transfer> t) {
    curl_multi_add_handle(multi, t->easy);
    uint64_t id = t->id;
    running[id] = std::move(t);
}

// Turns libcurl's result into a response and reports it. It runs without the mutex and after the
// transfer has left the running map, so the finished callback may call Start or Cancel without a
// deadlock.
void CurlMultiTransport::Impl::End(Transfer& t, CURLcode code) {
    // Stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResult transport = HttpResult::Success;
    std::string error;
    if (code != CURLE_OK && code != CURLE_FILESIZE_EXCEEDED) {
        transport = HttpResult::ConnectionError;
        error = curl_easy_strerror(code);
        if (t.errorBuffer[0]) error += std::string(": ") + t.errorBuffer;
    }
    // libcurl can stop on the announced length before OnBody gets any data, so the sink has to be
    // told here. This case is not a connection error; Conclude gets the marked sink instead.
    if (code == CURLE_FILESIZE_EXCEEDED) {
        t.sink->MarkCapExceeded();
    }
    HttpResponse response = Conclude(*t.sink, transport, status, error);
    if (t.finished) t.finished(std::move(response));
}

void CurlMultiTransport::Impl::Run() {
    while (true) {
        std::vector<std::unique_ptr<Transfer>> starts;
        std::vector<uint64_t> cancels;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            starts.swap(toStart);
            cancels.swap(toCancel);
        }
        // Cancels come before starts. An id in this list cannot belong to a transfer in starts
        // from the same swap, because Cancel would have erased that one from toStart.
        for (uint64_t id : cancels) {
            auto it = running.find(id);
            if (it == running.end()) continue;
            curl_multi_remove_handle(multi, it->second->easy);
            running.erase(it);
        }
        for (auto& t : starts) Begin(std::move(t));
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied out now, because the message is no longer valid once the
            // handle is removed below.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            // The map is keyed by id while libcurl names the easy handle, hence the search.
            auto it = std::find_if(running.begin(), running.end(), [easy](auto& p) { return p.second->easy == easy; });
            if (it == running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            running.erase(it);
            curl_multi_remove_handle(multi, easy);
            End(*t, code);
        }
        // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up
        // sent before this call still counts, so work queued since the swap above is not left
        // waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace Engine::Net

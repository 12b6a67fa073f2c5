/*
 * Answers requests from prepared answers, without a network. Start records the request, looks up
 * an answer by its address without the query, and either gives it at once on the caller's thread
 * or holds it until Release. Answer_ runs the body through a BodySink and Conclude, so caps, files
 * and statuses follow the shared rules.
 */
#include "engine/net/ScriptedTransport.h"

#include <algorithm>

#include "engine/net/BodySink.h"
#include "engine/net/Url.h"

namespace Engine::Net {

std::optional<ScriptedTransport::Answer> ScriptedTransport::Find(const std::string& address) {
    // One-time answers go first and are used up in order; after them comes an exact standing
    // answer, then the longest matching wildcard.
    if (auto it = once.find(address); it != once.end() && !it->second.empty()) {
        Answer a = it->second.front();
        it->second.erase(it->second.begin());
        return a;
    }
    if (auto it = always.find(address); it != always.end()) return it->second;
    const Answer* best = nullptr;
    size_t bestLength = 0;
    for (auto& [key, answer] : always) {
        if (key.empty() || key.back() != '*') continue;
        std::string prefix = key.substr(0, key.size() - 1);
        if (address.rfind(prefix, 0) == 0 && prefix.size() >= bestLength) {
            best = &answer;
            bestLength = prefix.size();
        }
    }
    if (best) return *best;
    return std::nullopt;
}

void ScriptedTransport::Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
                              Finished finished) {
    (void)progress;
    sent.push_back({id, request.method, request.url, request.body, request.headers, request.maxBytes, request.filePath,
                    allowPlainHttp, false});
    std::optional<Answer> answer = Find(StripQuery(request.url));
    if (!answer)
        answer = Answer{0, "", HttpResult::ConnectionError, "Could not resolve host: " + ParseUrl(request.url).host};
    if (answer->hold) {
        // The answer is already chosen here, so changing the script before Release does not affect
        // it.
        held.push_back({id, request, *answer, std::move(finished)});
        return;
    }
    Answer_(id, request, *answer, finished);
}

void ScriptedTransport::Answer_(uint64_t id, const HttpRequest& request, const Answer& answer,
                                const Finished& finished) {
    BodySink sink(request.maxBytes, request.filePath, id);
    // The result needs no check: the sink remembers a refusal and Conclude reads it.
    if (answer.transport == HttpResult::Success) sink.Write(answer.body.data(), answer.body.size());
    HttpResponse response = Conclude(sink, answer.transport, answer.status, answer.error);
    if (finished) finished(std::move(response));
}

void ScriptedTransport::Release() {
    std::vector<Held> now;
    // Swapped out first, so a request that a callback starts and that is held waits for the next
    // Release.
    now.swap(held);
    for (auto& h : now) Answer_(h.id, h.request, h.answer, h.finished);
}

void ScriptedTransport::Release(uint64_t id) {
    auto it = std::find_if(held.begin(), held.end(), [id](auto& h) { return h.id == id; });
    if (it == held.end()) return;
    Held h = std::move(*it);
    held.erase(it);
    Answer_(h.id, h.request, h.answer, h.finished);
}

void ScriptedTransport::Cancel(uint64_t id) {
    std::erase_if(held, [id](auto& h) { return h.id == id; });
    // The record stays and is only marked, even when the request was answered before.
    for (auto& s : sent)
        if (s.id == id) s.cancelled = true;
}

int ScriptedTransport::CountTo(const std::string& address) const {
    // Cancelled requests count too. The address must be given without a query, or nothing matches.
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](auto& s) { return StripQuery(s.url) == address; }));
}

}  // namespace Engine::Net

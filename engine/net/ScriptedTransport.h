#pragma once
// A transport for tests: answers from a script instead of the network, on the main thread. An
// answer is chosen by the address without its query string (exact match, or the longest
// registered prefix ending in '*'); one-shot answers queued for an address go first, in order.
// Bodies pass through the same byte caps and temporary files as real answers. Every request is
// recorded. A held answer is sent only when Release() is called.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace Engine::Net {

class ScriptedTransport : public HttpTransport {
public:
    struct Answer {
        long status = 200;
        std::string body;
        // ConnectionError: the server cannot be reached (error text below); status and body unused.
        HttpResult transport = HttpResult::Success;
        std::string error;
        // Wait for Release() before answering.
        bool hold = false;
    };
    struct Sent {
        uint64_t id = 0;
        HttpMethod method = HttpMethod::Get;
        std::string url;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        size_t maxBytes = 0;
        std::string filePath;
        bool allowPlainHttp = false;
        bool cancelled = false;
    };

    static Answer Ok(std::string body) { return {200, std::move(body)}; }
    static Answer Status(long status, std::string body = "") { return {status, std::move(body)}; }
    static Answer Unreachable() { return {0, "", HttpResult::ConnectionError, "Couldn't connect to server"}; }

    // Every request to `address` gets this answer (replacing an earlier one).
    void On(const std::string& address, Answer answer) { always[address] = std::move(answer); }
    // The next request to `address` gets this answer, before any On() answer.
    void Queue(const std::string& address, Answer answer) { once[address].push_back(std::move(answer)); }
    // Answers every held request (in order), or only the one with `id`.
    void Release();
    void Release(uint64_t id);

    const std::vector<Sent>& Requests() const { return sent; }
    // Requests whose address (query left out) is `address`.
    int CountTo(const std::string& address) const;
    void ClearRequests() { sent.clear(); }

    void Start(uint64_t id, const HttpRequest& request, bool allowPlainHttp, Progress progress,
               Finished finished) override;
    void Cancel(uint64_t id) override;

private:
    struct Held {
        uint64_t id;
        HttpRequest request;
        Answer answer;
        Finished finished;
    };
    std::optional<Answer> Find(const std::string& address);
    void Answer_(uint64_t id, const HttpRequest& request, const Answer& answer, const Finished& finished);

    std::map<std::string, Answer> always;
    std::map<std::string, std::vector<Answer>> once;
    std::vector<Held> held;
    std::vector<Sent> sent;
};

}  // namespace Engine::Net

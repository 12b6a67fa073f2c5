#pragma once
// What an HTTP exchange is asked to do and what it answers. Plain values, copied freely.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Net {

enum class HttpMethod { Get, Post, Put };

// The outcome of an exchange. ProtocolError: the server answered with status 400 or above.
// DataProcessingError: the answer arrived but could not be used (too large, not writable, not
// decodable).
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* HttpMethodName(HttpMethod method);
const char* HttpResultName(HttpResult result);

// Byte caps by kind of answer; a body past its cap is refused while it arrives.
inline constexpr size_t kJsonByteCap = 256 * 1024;
inline constexpr size_t kImageByteCap = 2 * 1024 * 1024;
inline constexpr size_t kVideoByteCap = 50 * 1024 * 1024;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Largest body accepted, in bytes.
    size_t maxBytes = kJsonByteCap;
    // When set, the body is streamed to this file: first under a temporary name beside it,
    // renamed over it only when the whole body has arrived. The response body stays empty.
    std::string filePath;
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long status = 0;
    std::string body;
    // Why it failed, for logs; never holds a query string.
    std::string error;
    // The finished file (file requests that succeeded).
    std::string filePath;

    bool Ok() const { return result == HttpResult::Success; }
};

}  // namespace Engine::Net

#pragma once
// Where the bytes of one answer go while they arrive: a string, or a temporary file beside the
// destination that is renamed over it only when the answer is whole. The byte cap is checked on
// every piece, so a body past it is refused before its first byte beyond the cap is kept.
// Used by every transport; one thread at a time.

#include <cstdio>
#include <string>

namespace Engine::Net {

class BodySink {
public:
    // `filePath` empty: keep the body in memory.
    BodySink(size_t maxBytes, std::string filePath, unsigned long long uniqueId);
    ~BodySink();  // an unfinished file is removed
    BodySink(const BodySink&) = delete;
    BodySink& operator=(const BodySink&) = delete;

    // False when the piece would pass the cap or cannot be written; nothing more is taken then.
    bool Write(const char* data, size_t size);
    // Moves a finished file into place; false (and the temporary file removed) when it cannot.
    bool Commit();
    // The announced length is past the cap: nothing is taken.
    void MarkCapExceeded() { capExceeded = true; }
    // Drops whatever arrived.
    void Abort();

    bool CapExceeded() const { return capExceeded; }
    bool WriteFailed() const { return writeFailed; }
    size_t Received() const { return received; }
    size_t MaxBytes() const { return maxBytes; }
    std::string& Body() { return body; }
    const std::string& FilePath() const { return filePath; }
    const std::string& TempPath() const { return tempPath; }

private:
    bool Open();

    size_t maxBytes;
    std::string filePath;
    std::string tempPath;
    std::string body;
    std::FILE* file = nullptr;
    size_t received = 0;
    bool capExceeded = false;
    bool writeFailed = false;
    bool finished = false;
};

}  // namespace Engine::Net

#include "engine/net/HttpTypes.h"

namespace Engine::Net {

// The response of an exchange that ended with `transport` (Success when the server answered,
// ConnectionError otherwise) and `status`: a body past its cap or a file that cannot be written
// is a data processing error, status 400 and above a protocol error (the body kept for memory
// answers), otherwise the sink is committed. Error texts carry no query string.
HttpResponse Conclude(BodySink& sink, HttpResult transport, long status, const std::string& transportError);

}  // namespace Engine::Net

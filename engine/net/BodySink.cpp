/*
 * Collects the body of one answer, in memory or in a temporary file, and turns the way the
 * exchange ended into a response. Write takes the pieces and remembers a failure in a flag;
 * Conclude reads those flags, the transport's result and the status, then commits or aborts the
 * sink. After either, Write refuses further bytes.
 */
#include "engine/net/BodySink.h"

#include <filesystem>
#include <system_error>

namespace Engine::Net {

BodySink::BodySink(size_t maxBytes, std::string filePath, unsigned long long uniqueId)
    : maxBytes(maxBytes), filePath(std::move(filePath)) {
    // The parameter of the same name has been moved from, hence the member. Distinct ids keep two
    // downloads to one destination apart: id 7 turns a.png into a.png.part7.
    if (!this->filePath.empty()) tempPath = this->filePath + ".part" + std::to_string(uniqueId);
}

BodySink::~BodySink() {
    if (!finished) Abort();
}

bool BodySink::Open() {
    // Opened by the first Write or by Commit, so a download that fails before its first piece
    // creates no file.
    if (file) return true;
    file = std::fopen(tempPath.c_str(), "wb");
    if (!file) writeFailed = true;
    return file != nullptr;
}

bool BodySink::Write(const char* data, size_t size) {
    if (capExceeded || writeFailed || finished) return false;
    // received never exceeds maxBytes, so this subtraction cannot wrap, while received + size
    // could. With a cap of 10 and 8 received, a piece of 2 fits and a piece of 3 is refused whole.
    if (size > maxBytes - received) {
        capExceeded = true;
        return false;
    }
    received += size;
    if (filePath.empty()) {
        body.append(data, size);
        return true;
    }
    if (!Open()) return false;
    if (std::fwrite(data, 1, size, file) != size) {
        writeFailed = true;
        return false;
    }
    return true;
}

bool BodySink::Commit() {
    if (finished) return false;
    // Set before the work, so a second Commit fails and the destructor leaves the result alone.
    finished = true;
    if (filePath.empty()) return true;
    // An empty answer still makes an (empty) file.
    if (!Open()) return false;
    bool ok = std::fflush(file) == 0;
    // fclose stands before the && so that the file is closed even when the flush failed.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    std::error_code ec;
    if (ok) std::filesystem::rename(tempPath, filePath, ec);
    if (!ok || ec) {
        writeFailed = true;
        std::filesystem::remove(tempPath, ec);
        return false;
    }
    return true;
}

void BodySink::Abort() {
    finished = true;
    body.clear();
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath, ec);
    }
}

}  // namespace Engine::Net

#include "engine/net/Url.h"

namespace Engine::Net {

HttpResponse Conclude(BodySink& sink, HttpResult transport, long status, const std::string& transportError) {
    HttpResponse r;
    r.status = status;
    // The sink's own failures come before the transport's result, so a transfer that broke off
    // because Write refused a piece is not reported as a lost connection.
    if (sink.CapExceeded()) {
        sink.Abort();
        r.result = HttpResult::DataProcessingError;
        r.error = "answer larger than " + std::to_string(sink.MaxBytes()) + " bytes";
        return r;
    }
    if (sink.WriteFailed()) {
        sink.Abort();
        r.result = HttpResult::DataProcessingError;
        r.error = "could not write the downloaded file";
        return r;
    }
    if (transport != HttpResult::Success) {
        sink.Abort();
        r.result = HttpResult::ConnectionError;
        r.error = RedactQueries(transportError.empty() ? "connection failed" : transportError);
        return r;
    }
    if (status >= 400) {
        // Moved out before Abort, which clears the body. For a file request the error body is
        // dropped with the temporary file.
        if (sink.FilePath().empty()) r.body = std::move(sink.Body());
        sink.Abort();
        r.result = HttpResult::ProtocolError;
        r.error = "HTTP status " + std::to_string(status);
        return r;
    }
    if (!sink.Commit()) {
        r.result = HttpResult::DataProcessingError;
        r.error = "could not write the downloaded file";
        return r;
    }
    r.result = HttpResult::Success;
    if (sink.FilePath().empty()) r.body = std::move(sink.Body());
    else r.filePath = sink.FilePath();
    return r;
}

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
    }
    // Reached only by a value outside the enum.
    return "GET";
}

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

}  // namespace Engine::Net

/*
 * Downloads of text, pictures and videos share one routine, which sends the request, looks once a
 * frame for the answer and then finishes according to the kind. Pictures, whether downloaded or
 * handed over as bytes, are decoded into numbered PNG files in a cache folder, and the sprites are
 * made from those files. The remaining functions read, write, copy and delete files whose short
 * names are resolved against the current world's persistent folder.
 */
#include "game/toolkit/FileLib.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ImageDecode.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/video/VideoFile.h"

namespace Brix::Common {

namespace fs = std::filesystem;
using Engine::Net::HttpRequest;
using Engine::Net::HttpResponse;
using Engine::Net::HttpResult;

namespace {

enum Kind { Text = 0, Picture = 1, Video = 2 };

// Cancels the request when the routine that waits for it goes (its host was deactivated).
struct RequestGuard {
    Engine::Net::HttpHandle handle;
    // This also runs when the routine ends normally, by which time the answer has already arrived.
    ~RequestGuard() { handle.Cancel(); }
};

std::string PersistentFolder() {
    Engine::World* w = Engine::World::Current();
    return w ? w->App().persistentDataPath : std::string();
}

std::string NextCacheFile() {
    static std::atomic<uint64_t> counter{0};
    fs::path dir = FileLib::ImageCacheFolder();
    std::error_code ec;
    static bool cleared = false;
    // Pictures of earlier runs are of no use: the folder starts empty in each run.
    if (!cleared) {
        fs::remove_all(dir, ec);
        cleared = true;
    }
    fs::create_directories(dir, ec);
    // The counter only grows, so no two pictures in a process share a file: the first is
    // img_1.png, the next img_2.png.
    return (dir / ("img_" + std::to_string(++counter) + ".png")).string();
}

void Fail(const std::string& reason) { Engine::Log::Error("Error: " + Engine::Net::RedactQueries(reason)); }

}  // namespace

std::string FileLib::ImageCacheFolder() { return PersistentFolder() + "/image_cache"; }

void FileLib::DownloadText(Engine::Component* host, const std::string& url, TextDone onComplete, Progress onProgress) {
    // Without a host there is nothing to run the routine on: no request is sent and no callback is
    // called.
    if (!host) return;
    host->StartRoutine(DownloadRoutine(host, url, Text, "", std::move(onComplete), {}, std::move(onProgress), {}));
}

void FileLib::DownloadTexture(Engine::Component* host, const std::string& imageURL, SpriteDone onComplete,
                              Progress onProgress, FailStatus onFailStatus) {
    if (!host) return;
    host->StartRoutine(DownloadRoutine(host, imageURL, Picture, "", {}, std::move(onComplete), std::move(onProgress),
                                       std::move(onFailStatus)));
}

void FileLib::DownloadAndSaveVideo(Engine::Component* host, const std::string& videoURL, const std::string& shortPath,
                                   TextDone onComplete, Progress onProgress, FailStatus onFailStatus) {
    if (!host) return;
    host->StartRoutine(DownloadRoutine(host, videoURL, Video, shortPath, std::move(onComplete), {},
                                       std::move(onProgress), std::move(onFailStatus)));
}

// The strings and callbacks are taken by value because the routine runs on after the caller's
// arguments are gone. The public functions fill in at most one of onText and onSprite, so the
// failure path can simply call whichever is set.
Engine::Routine FileLib::DownloadRoutine(Engine::Component* host, std::string url, int kind, std::string shortPath,
                                         TextDone onText, SpriteDone onSprite, Progress onProgress,
                                         FailStatus onFailStatus) {
    HttpRequest request;
    request.url = url;
    // Text sets neither a cap nor a time limit here and keeps the request's defaults.
    if (kind == Picture) request.maxBytes = Engine::Net::kImageByteCap;
    if (kind == Video) {
        request.maxBytes = Engine::Net::kVideoByteCap;
        request.filePath = ConvertShortPathToFullPath(shortPath);
        // Three minutes for the whole transfer.
        request.totalTimeoutMs = 180000;
    }
    // Empty until the request has answered. The handler holds its own share, so storing the answer
    // stays valid even if the routine's frame has already been destroyed.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    RequestGuard guard;
    guard.handle = host->GetWorld().System<Engine::Net::HttpClient>().Send(
        host, request, [answer](const HttpResponse& r) { *answer = r; });
    while (!*answer) {
        if (onProgress) onProgress(guard.handle.Progress());
        co_await Engine::NextFrame();
    }
    HttpResponse r = std::move(**answer);
    // Reported before the result is looked at, so a failed request also ends with a progress of 1.
    if (onProgress) onProgress(1.0f);
    if (r.result != HttpResult::Success) {
        Fail(r.error);
        // An answer refused with 404 passes on 404; a failure of another kind passes 0.
        if (onFailStatus) onFailStatus(r.result == HttpResult::ProtocolError ? r.status : 0);
        if (onText) onText(false, "");
        if (onSprite) onSprite(false, nullptr);
        co_return;
    }
    if (kind == Text) {
        if (onText) onText(true, r.body);
    } else if (kind == Picture) {
        std::string file = NextCacheFile();
        Engine::DecodedImage decoded = Engine::DecodeImageToPngFile(r.body, file);
        std::shared_ptr<Engine::Sprite> sprite;
        // The sprite is named after its cache file: img_3.png gives "download/img_3".
        if (decoded.ok) sprite = Engine::Sprite::FromFile("download/" + fs::path(file).stem().string(), file);
        // Null in two cases: the bytes did not decode, or they did but no sprite came from the
        // file written. The message tells them apart.
        if (!sprite) {
            Fail(decoded.ok ? "picture could not be read" : decoded.error);
            if (onFailStatus) onFailStatus(0);
            if (onSprite) onSprite(false, nullptr);
        } else if (onSprite) {
            onSprite(true, sprite);
        }
    } else {
        std::string why;
        if (!Engine::VideoFile::Opens(r.filePath, why)) {
            std::error_code ec;
            // Left in place, the unusable file would make CheckFileOnDisk report the video as
            // present.
            fs::remove(r.filePath, ec);
            Fail("video does not open: " + why);
            if (onFailStatus) onFailStatus(0);
            if (onText) onText(false, "");
        } else if (onText) {
            onText(true, r.filePath);
        }
    }
}

std::string FileLib::ConvertSpriteToBytes(const Engine::Sprite& sprite) {
    if (sprite.GetFormat() != Engine::Sprite::Format::Png) return "";
    // A file that cannot be opened yields an empty string too, the same answer as for a sprite of
    // another format.
    std::ifstream in(sprite.Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::shared_ptr<Engine::Sprite> FileLib::ConvertBytesToSprite(const std::string& bytes) {
    // Each call takes a new cache file, even for bytes converted before, so earlier sprites keep
    // their own pictures.
    std::string file = NextCacheFile();
    Engine::DecodedImage decoded = Engine::DecodeImageToPngFile(bytes, file);
    if (!decoded.ok) {
        Fail(decoded.error);
        return nullptr;
    }
    return Engine::Sprite::FromFile("download/" + fs::path(file).stem().string(), file);
}

std::shared_ptr<Engine::Sprite> FileLib::LoadSpriteFromFile(const std::string& fullPath) {
    // A missing file gives null without an error line; only a failed decode writes one. The
    // picture is decoded into the cache, so the sprite does not depend on the file at fullPath
    // afterwards.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return nullptr;
    return ConvertBytesToSprite(std::string((std::istreambuf_iterator<char>(in)), {}));
}

bool FileLib::SaveFileOnDisk(const std::string& shortPath, const std::string& bytes) {
    std::string full = ConvertShortPathToFullPath(shortPath);
    std::string temp = full + ".tmp";
    std::error_code ec;
    // A short name may contain folders. An error here is not examined, because opening the
    // temporary file then fails and is reported below.
    fs::create_directories(fs::path(full).parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream buffers its output, so a full disk may show only on the flush; the check has
        // to come after it.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            Engine::Log::Error("Error: could not write " + shortPath);
            return false;
        }
    }
    // The block above has closed the stream by now, so the renamed file is complete and no longer
    // held open.
    fs::rename(temp, full, ec);
    if (ec) {
        fs::remove(temp, ec);
        Engine::Log::Error("Error: could not write " + shortPath);
        return false;
    }
    return true;
}

std::optional<std::string> FileLib::LoadFileOnDisk(const std::string& shortPath) {
    std::ifstream in(ConvertShortPathToFullPath(shortPath), std::ios::binary);
    // No value means the file could not be opened; an existing empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool FileLib::CheckFileOnDisk(const std::string& shortPath) {
    std::error_code ec;
    // A folder of that name counts as absent, and so does a path that cannot be examined.
    return fs::is_regular_file(ConvertShortPathToFullPath(shortPath), ec);
}

bool FileLib::CopyFile(const std::string& sourceShortPath, const std::string& desShortPath) {
    std::error_code ec;
    // The destination's folder must already exist; unlike SaveFileOnDisk, this creates none.
    fs::copy_file(ConvertShortPathToFullPath(sourceShortPath), ConvertShortPathToFullPath(desShortPath),
                  fs::copy_options::none, ec);
    if (ec)
        Engine::Log::Error("Error: could not copy " + sourceShortPath + " to " + desShortPath + ": " + ec.message());
    return !ec;
}

void FileLib::DeleteFile(const std::string& shortPath) {
    std::error_code ec;
    // Deleting a file that is not there is no error, and other failures pass without a log line.
    fs::remove(ConvertShortPathToFullPath(shortPath), ec);
}

std::string FileLib::ConvertShortPathToFullPath(const std::string& shortPath) {
    return PersistentFolder() + "/" + shortPath;
}

}  // namespace Brix::Common

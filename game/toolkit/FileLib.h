#pragma once
// Downloads run as routines on a host component (text, picture, video file), and files kept in
// the persistent data folder under short names such as "default_icon.png". A routine stops with
// its host: when the host's object is deactivated or destroyed the request is cancelled and
// nothing is called. Main thread only.
//
// Every failure writes "Error: " + the reason (never the address's query string) and answers
// onComplete(false, ...). A picture that does not decode and a video that does not open are
// failures too (the file is then removed).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/draw/Sprite.h"

namespace Brix::Common {

class FileLib {
public:
    using TextDone = std::function<void(bool, const std::string&)>;
    using SpriteDone = std::function<void(bool, std::shared_ptr<Engine::Sprite>)>;
    using Progress = std::function<void(float)>;
    // Told before onComplete(false, ...): the HTTP status of a refused answer (400 and above), else 0.
    using FailStatus = std::function<void(long)>;

    // GET of text (JSON cap: 256 KiB). onComplete(true, body) on success.
    static void DownloadText(Engine::Component* host, const std::string& url, TextDone onComplete,
                             Progress onProgress = {});
    // GET of a PNG or JPEG picture (cap 2 MiB, at most 2048 x 2048) into a new sprite.
    static void DownloadTexture(Engine::Component* host, const std::string& imageURL, SpriteDone onComplete,
                                Progress onProgress = {}, FailStatus onFailStatus = {});
    // GET of a video (cap 50 MiB) streamed to the full path of `shortPath` (whole or not at all);
    // onComplete(true, full path) once the file is there and opens as a video.
    static void DownloadAndSaveVideo(Engine::Component* host, const std::string& videoURL, const std::string& shortPath,
                                     TextDone onComplete, Progress onProgress = {}, FailStatus onFailStatus = {});

    // The sprite's picture as PNG bytes (a PNG sprite's file); empty for other sprites.
    static std::string ConvertSpriteToBytes(const Engine::Sprite& sprite);
    // A sprite of the PNG or JPEG bytes, or null when they do not decode (one error line).
    static std::shared_ptr<Engine::Sprite> ConvertBytesToSprite(const std::string& bytes);
    // A sprite of the picture file at `fullPath`, or null when it does not decode.
    static std::shared_ptr<Engine::Sprite> LoadSpriteFromFile(const std::string& fullPath);

    // Writes under a temporary name and renames it over the file, so an interrupted write leaves
    // the old file whole. False (and an error line) when it cannot be written.
    static bool SaveFileOnDisk(const std::string& shortPath, const std::string& bytes);
    static std::optional<std::string> LoadFileOnDisk(const std::string& shortPath);
    static bool CheckFileOnDisk(const std::string& shortPath);
    // Copies; false (and an error line) when the destination exists or the copy fails.
    static bool CopyFile(const std::string& sourceShortPath, const std::string& desShortPath);
    static void DeleteFile(const std::string& shortPath);
    // Persistent data folder + "/" + shortPath, the name unchanged.
    static std::string ConvertShortPathToFullPath(const std::string& shortPath);

    // Where decoded downloads are kept for the run ("<persistent>/image_cache").
    static std::string ImageCacheFolder();

private:
    static Engine::Routine DownloadRoutine(Engine::Component* host, std::string url, int kind, std::string shortPath,
                                           TextDone onText, SpriteDone onSprite, Progress onProgress,
                                           FailStatus onFailStatus);
};

}  // namespace Brix::Common

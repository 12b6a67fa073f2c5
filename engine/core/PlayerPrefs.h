#pragma once
// The preference store: keys to integers, floats and strings, kept in one compact JSON object file
// (prefs.json in the persistent data folder). Save() writes a temporary file, flushes it to disk
// and renames it over the old one, so an interrupted write never loses the previous contents.
// After WriteInBackground() those steps run on one writer thread instead, so that a save never
// holds up a frame while the disk flushes.
// A file that cannot be read is set aside (renamed with a ".corrupt" suffix), logged as an error,
// and the store starts empty. A readable file that also holds entries of another kind (lists,
// objects, true/false, null) is set aside the same way with one error line; its integers, floats
// and strings are kept and written back at once without the others. Changes are written by
// Save(), on pause and on quit.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class PlayerPrefs {
public:
    PlayerPrefs();
    // Finishes the writes handed to the writer (see Flush) before the store goes.
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // Reads the store from `path` (a missing file is an empty store). Empty path: memory only.
    void Open(const std::string& path);
    // Reads the store from `path` but never writes it: Save() changes nothing on disk, and an
    // unreadable file stays where it is (a data folder the game may not write to).
    void OpenReadOnly(const std::string& path);
    const std::string& FilePath() const { return path; }

    void SetInt(const std::string& key, int value);
    // A value that is not finite is not stored (warning line): the file could not hold it.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // The stored value, or `fallback` when the key is missing, holds another type, or holds a
    // number the type cannot represent.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // The stored value as JSON text whatever its type ("42", "0.5", "\"text\""); "" when missing.
    std::string GetJsonText(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store atomically; false (and an error line) when the file could not be written,
    // in which case the previous file is left as it was. With a writer (WriteInBackground) the store
    // is serialised here and the file written later: true once handed over.
    bool Save();
    bool Dirty() const { return dirty; }

    // From now on Save() hands the serialised store to one writer thread, which does the temporary
    // file, the write, the flush to disk and the rename. Saves handed over while one is on its way
    // are merged: the newest store is the next one written, so the file only ever moves forward.
    // A write that fails comes back through `post`, which must run the call it is given on the
    // thread that uses the store (World::Post): the same error line as a direct Save(), and the
    // store is dirty again. `post` is called from the writer thread and only before Flush() returns.
    void WriteInBackground(std::function<void(std::function<void()>)> post);
    // Waits until every save handed to the writer is on disk or has failed (and reports the
    // failures at once). For the moments the process may end or be suspended: exit, going to the
    // background. Nothing to wait for without a writer.
    void Flush();

private:
    class Writer;

    void Read(bool mayMoveFile);
    void ReportFailedWrites();
    std::string SetAside(bool mayMoveFile);

    std::string path;
    bool readOnly = false;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
    // Shared with what the writer posts back, which finds it gone once the store is.
    std::shared_ptr<Writer> writer;
};

}  // namespace Engine

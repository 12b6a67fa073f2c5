#pragma once
// The preference store: keys to integers, floats and strings, kept in one compact JSON object file
// (prefs.json in the persistent data folder). Save() writes a temporary file, flushes it to disk
// and renames it over the old one, so an interrupted write never loses the previous contents.
// A file that cannot be read is set aside (renamed with a ".corrupt" suffix), logged as an error,
// and the store starts empty. A readable file that also holds entries of another kind (lists,
// objects, true/false, null) is set aside the same way with one error line; its integers, floats
// and strings are kept and written back at once without the others. Changes are written by
// Save(), on pause and on quit.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine {

class PlayerPrefs {
public:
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
    // in which case the previous file is left as it was.
    bool Save();
    bool Dirty() const { return dirty; }

private:
    void Read(bool mayMoveFile);
    std::string SetAside(bool mayMoveFile);

    std::string path;
    bool readOnly = false;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};

}  // namespace Engine

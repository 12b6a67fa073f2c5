#pragma once
// The preference store: keys to integers, floats and strings, kept in one JSON object file
// (prefs.json in the persistent data folder). Save() writes a temporary file, flushes it to disk
// and renames it over the old one, so an interrupted write never loses the previous contents.
// A file that cannot be read is set aside (renamed with a ".corrupt" suffix), logged as an error,
// and the store starts empty. Changes are written by Save(), on pause and on quit.

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

class PlayerPrefs {
public:
    // Reads the store from `path` (a missing file is an empty store). Empty path: memory only.
    void Open(const std::string& path);
    const std::string& FilePath() const { return path; }

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // The stored value, or `fallback` when the key is missing or holds another type.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store atomically; false (and an error line) when the file could not be written,
    // in which case the previous file is left as it was.
    bool Save();
    bool Dirty() const { return dirty; }

private:
    std::string path;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};

}  // namespace Engine

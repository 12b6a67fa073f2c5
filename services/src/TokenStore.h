#pragma once
// The push-messaging registration token of this installation: read from the token file, or made
// and written there the first time. Thread-safe.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace Services {

class TokenStore {
public:
    struct Answer {
        std::string token;
        bool created = false;    // made now, not read from the file
        std::string writeError;  // why a new token could not be kept, empty when it was
    };

    // Forgets the token and keeps it in `file` from now on (empty: only for the run).
    void Reset(std::filesystem::path file);

    // The token of this installation.
    Answer Obtain();

    // A new random token: 22 characters, ":APA91b", then more characters up to 152, all url-safe.
    static std::string Generate();

    // Whether `text` can be a token: not empty, made of url-safe characters and ':'.
    static bool IsToken(const std::string& text);

private:
    std::optional<std::string> ReadFile() const;
    std::string WriteFile(const std::string& token) const;

    std::mutex mutex;
    std::filesystem::path file;
    std::optional<std::string> token;
};

}  // namespace Services

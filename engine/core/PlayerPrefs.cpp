#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

void PlayerPrefs::Open(const std::string& filePath) {
    path = filePath;
    values = nlohmann::json::object();
    dirty = false;
    if (path.empty() || !fs::exists(path)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        values = std::move(parsed);
        return;
    }
    // Keep the unreadable file for a person to look at, and start afresh.
    std::string aside = path + ".corrupt";
    for (int n = 1; fs::exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    Log::Errorf("The preference file {} could not be read; it was set aside as {} and the store starts empty",
                path, aside);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    values[key] = static_cast<double>(value);
    dirty = true;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_number_float() ? it->get<float>() : fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool PlayerPrefs::HasKey(const std::string& key) const { return values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (values.erase(key) > 0) dirty = true;
}

void PlayerPrefs::DeleteAll() {
    values = nlohmann::json::object();
    dirty = true;
}

bool PlayerPrefs::Save() {
    if (path.empty()) {
        dirty = false;
        return true;
    }
    std::string tmp = path + ".tmp";
    std::string text = values.dump(2);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    size_t written = 0;
    while (ok && written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) ok = false;
        else written += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        if (fd >= 0) fs::remove(tmp, ec);
        Log::Errorf("The preferences could not be written to {}; the previous file is kept", path);
        return false;
    }
    dirty = false;
    return true;
}

}  // namespace Engine

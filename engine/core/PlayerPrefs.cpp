#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The store holds integers, floats and strings; anything else in the file came from elsewhere.
bool IsStorable(const nlohmann::json& value) { return value.is_string() || value.is_number(); }

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const auto& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    return Log::Excerpt(list, 200);
}

}  // namespace

void PlayerPrefs::Open(const std::string& filePath) {
    path = filePath;
    readOnly = false;
    Read(true);
}

void PlayerPrefs::OpenReadOnly(const std::string& filePath) {
    path = filePath;
    readOnly = true;
    Read(false);
}

std::string PlayerPrefs::SetAside(bool mayMoveFile) {
    if (!mayMoveFile) return path;
    // Keep the unreadable file for a person to look at.
    std::string aside = path + ".corrupt";
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt" + std::to_string(n);
    fs::rename(path, aside, ec);
    return ec ? path : aside;
}

void PlayerPrefs::Read(bool mayMoveFile) {
    values = nlohmann::json::object();
    dirty = false;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    if (!fs::is_regular_file(path, ec)) {
        Log::Errorf("The preference file {} is not a file; the store starts empty", path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Errorf("The preference file {} could not be read; it was set aside as {} and the store starts empty", path,
                    SetAside(mayMoveFile));
        return;
    }
    // Entries of other kinds are dropped before anything else touches them: a deeply nested list
    // is cheap to parse but would overflow the stack of the writer at the next save.
    std::vector<std::string> dropped;
    for (auto it = parsed.begin(); it != parsed.end();) {
        if (IsStorable(*it)) {
            ++it;
        } else {
            dropped.push_back(it.key());
            it = parsed.erase(it);
        }
    }
    values = std::move(parsed);
    if (dropped.empty()) return;
    Log::Errorf(
        "The preference file {} held {} entries that are not integers, floats or strings ({}); the file "
        "was set aside as {} and the store keeps only its other entries",
        path, dropped.size(), KeyList(dropped), SetAside(mayMoveFile));
    dirty = true;
    if (mayMoveFile) Save();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warningf("The preference \"{}\" was not set: {} cannot be stored", Log::Excerpt(key, 80), value);
        return;
    }
    values[key] = static_cast<double>(value);
    dirty = true;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : fallback;
    }
    if (!it->is_number_integer()) return fallback;
    auto v = it->get<int64_t>();
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(v) : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end() || !it->is_number_float()) return fallback;
    double v = it->get<double>();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string PlayerPrefs::GetJsonText(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? "" : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    if (path.empty() || readOnly) {
        dirty = false;
        return true;
    }
    std::string tmp = path + ".tmp";
    // Compact, and a string that is not valid UTF-8 is written with replacement characters
    // rather than failing the whole save.
    std::string text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

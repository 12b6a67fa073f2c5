/*
 * Splits addresses with plain string searches and makes copies of text without query strings.
 * ParseUrl gives a lower-case host without brackets or port, which is the form IsLoopbackHost
 * compares against. The functions keep no state between calls.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace Engine::Net {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

UrlParts ParseUrl(const std::string& url) {
    UrlParts parts;
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return parts;
    parts.scheme = Lower(url.substr(0, colon));
    for (char c : parts.scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User information is never used by the game; an address carrying it is refused.
    if (authority.find('@') != std::string::npos) return {};
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        // The brackets keep the colons of an IPv6 host apart from the port: "[::1]:80" gives
        // "::1".
        size_t close = authority.find(']');
        if (close == std::string::npos) return {};
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return {};
    for (char c : host)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return {};
    parts.host = Lower(host);
    parts.valid = true;
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // Dotted quad starting with 127.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    int digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++dots;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digits > 3) return false;
        } else {
            return false;
        }
    }
    return dots == 3 && digits > 0;
}

// Without a "?" or "#" the search gives npos, and substr then returns the whole address.
std::string StripQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

std::string RedactQueries(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '?') {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '"' &&
                   text[i] != '\'')
                ++i;
            // The character that ended the run is kept, so "c?k=1 failed" becomes "c failed".
            if (i < text.size()) out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace Engine::Net

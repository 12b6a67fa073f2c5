#pragma once
// The few things the HTTP layer needs to know about an address: its scheme and host, whether the
// host is this machine, and a form safe for logs (the query string holds access keys).

#include <string>

namespace Engine::Net {

struct UrlParts {
    std::string scheme;  // lower case, "https"
    std::string host;    // lower case, without brackets or port
    bool valid = false;
};

UrlParts ParseUrl(const std::string& url);
// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);
// The address without its query string and fragment ("https://a.b/c?k=1" -> "https://a.b/c").
std::string StripQuery(const std::string& url);
// Any text with every "?..." run (up to white space or a quote) taken out, so that an address
// quoted inside an error message loses its query string.
std::string RedactQueries(const std::string& text);

}  // namespace Engine::Net

/*
 * Checks the URL helpers: ParseUrl for scheme and host, IsLoopbackHost for addresses of this
 * machine, and the two functions that take queries out of text.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

using namespace Engine::Net;

TEST(Url, SchemeAndHostAreReadAndLowered) {
    struct Case {
        const char* url;
        bool valid;
        const char* scheme;
        const char* host;
    } cases[] = {
        {"https://Ads.Example.com/api/v1/token/?access_token=k", true, "https", "ads.example.com"},
        {"http://127.0.0.1:8080/x", true, "http", "127.0.0.1"},
        {"http://[::1]:9/x", true, "http", "::1"},
        {"HTTPS://host", true, "https", "host"},
        {"https://user@evil.example/x", false, "", ""},
        {"no-scheme.example/x", false, "", ""},
        {"https:///path", false, "", ""},
        {"https://bad host/", false, "", ""},
    };
    for (const Case& c : cases) {
        UrlParts p = ParseUrl(c.url);
        EXPECT_EQ(p.valid, c.valid) << c.url;
        EXPECT_EQ(p.scheme, c.scheme) << c.url;
        EXPECT_EQ(p.host, c.host) << c.url;
    }
}

TEST(Url, OnlyThisMachineIsLoopback) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1"}) EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const char* host :
         {"128.0.0.1", "127.0.0.1.evil.example", "127.0.0", "10.0.0.1", "localhost.example", "127.0.0.1000"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(Url, QueryStringsNeverReachText) {
    // The fragment goes together with the query.
    EXPECT_EQ(StripQuery("https://a.b/c/?access_token=SECRET#f"), "https://a.b/c/");
    // Within running text the cut ends at a space or a closing quote, so the words after the URL
    // survive.
    EXPECT_EQ(RedactQueries("Failed to GET https://a.b/c?access_token=SECRET now"), "Failed to GET https://a.b/c now");
    EXPECT_EQ(RedactQueries("\"https://a.b/?k=SECRET\""), "\"https://a.b/\"");
    EXPECT_EQ(RedactQueries("plain text"), "plain text");
}

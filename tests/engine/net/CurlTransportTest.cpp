// The real transport against the house ad server of tools/, on loopback, started by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "support/LocalAdServer.h"

using namespace Engine::Net;
namespace fs = std::filesystem;

namespace {

// One server serves the whole suite, while every test gets its own world, client and download
// directory. The requests run through the client's own transport unless a test sets another.
class CurlTransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        media = fs::temp_directory_path() / ("pomko_curl_media_" + std::to_string(::getpid()));
        fs::create_directories(media);
        // The size of 40000 is what the download test expects, and it lies well above the cap of
        // 1000 used in one failure case.
        std::ofstream(media / "blob.bin", std::ios::binary) << std::string(40000, 'b');
        server = new TestSupport::LocalAdServer({.mediaDir = media.string(), .stallSeconds = 5});
    }
    static void TearDownTestSuite() {
        // The server goes before the directory it serves from.
        delete server;
        fs::remove_all(media);
    }
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        ASSERT_TRUE(server->Running());
        // The server is shared, so a failure mode set by an earlier test would otherwise still
        // apply.
        server->SetFail("none");
        dir = fs::temp_directory_path() / ("pomko_curl_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
        client = &world->System<HttpClient>();
        // The test server is asked over plain http, which the client refuses unless the loopback
        // host is listed.
        client->SetPlainHttpHosts({"127.0.0.1"});
        host = world->CreateObject("host")->AddComponent<Engine::Component>();
    }
    void TearDown() override {
        // Ends the world and its client before the directory is removed, so that the downloads'
        // owner is gone first.
        world.reset();
        fs::remove_all(dir);
    }
    // Runs frames on real time until the answer is in (bounded).
    HttpResponse Run(HttpRequest request) {
        std::optional<HttpResponse> got;
        // The callback writes to a local variable and runs from the frames below, which is why
        // this function has to keep the world going itself.
        client->Send(host, request, [&](const HttpResponse& r) { got = r; });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!got && std::chrono::steady_clock::now() < until) {
            world->Frame(1.0 / 60);
            // Gives the server and the transport real time to work between frames; the simulated
            // 1/60 s does not wait for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // With no answer after 20 seconds the caller gets a default response instead of hanging.
        return got.value_or(HttpResponse{});
    }
    HttpRequest FileRequest(const std::string& base, size_t cap = kImageByteCap) {
        HttpRequest r;
        // The marker in the query lets the tests search error texts for it and show that queries
        // are left out.
        r.url = base + "/media/blob.bin?access_token=SECRET";
        r.filePath = (dir / "blob.bin").string();
        r.maxBytes = cap;
        return r;
    }
    // Counts everything in the directory, so a leftover temporary file is noticed as well as the
    // download itself.
    size_t FilesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    static inline fs::path media;
    static inline TestSupport::LocalAdServer* server = nullptr;
    fs::path dir;
    std::unique_ptr<Engine::World> world;
    HttpClient* client = nullptr;
    Engine::Component* host = nullptr;
};

// The request is checked from the server's side through its log. The body is sent without a space
// after the colon but logged with one, so the search text follows the log's form.
TEST_F(CurlTransportTest, PostsTheBodyWithItsHeadersAndReadsTheAnswer) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = server->Http() + "/api/v1/token/?access_token=local-test-key";
    r.body = "{\"device_id\":\"d1\"}";
    r.headers = {{"Content-Type", "application/json"}};
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.result, HttpResult::Success) << resp.error;
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, "{\"code\": 200}");
    std::string log = server->RequestLog();
    EXPECT_NE(log.find("\"device_id\": \"d1\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"content_type\": \"application/json\""), std::string::npos) << log;
}

TEST_F(CurlTransportTest, DownloadLandsWholeUnderItsName) {
    HttpResponse resp = Run(FileRequest(server->Http()));
    ASSERT_EQ(resp.result, HttpResult::Success) << resp.error;
    EXPECT_EQ(fs::file_size(dir / "blob.bin"), 40000u);
    // A single entry means that no temporary file remains beside the download.
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(CurlTransportTest, FailuresLeaveNothingOnDiskAndNoQueryInTheError) {
    // Each row names a server failure mode, the byte cap, the scheme and the expected outcome.
    // With the mode "none" the server behaves, and the failure comes from the request: 40000 bytes
    // against a cap of 1000, or a certificate that is not trusted.
    struct Case {
        const char* mode;
        size_t cap;
        bool https;
        HttpResult expected;
        const char* errorPart;
    } cases[] = {
        {"oversized", kImageByteCap, false, HttpResult::DataProcessingError, "larger than"},
        {"none", 1000, false, HttpResult::DataProcessingError, "larger than"},  // honest length past the cap
        {"truncated", kImageByteCap, false, HttpResult::ConnectionError, ""},
        {"redirect-http", kImageByteCap, false, HttpResult::ConnectionError, ""},
        {"media-404", kImageByteCap, false, HttpResult::ProtocolError, "404"},
        {"none", kImageByteCap, true, HttpResult::ConnectionError, "certificate"},  // untrusted certificate
        {"stall", kImageByteCap, false, HttpResult::ConnectionError, "imeout"},
    };
    for (const Case& c : cases) {
        // Without an https port the server cannot offer the certificate case, so it is skipped.
        if (c.https && server->HttpsPort() == 0) continue;
        server->SetFail(c.mode);
        HttpRequest r = FileRequest(c.https ? server->Https() : server->Http(), c.cap);
        // Shorter than the server's stall of 5 seconds, so the client gives up first, and far
        // below the 20 seconds that Run waits.
        r.totalTimeoutMs = 1500;
        HttpResponse resp = Run(r);
        EXPECT_EQ(resp.result, c.expected) << c.mode << ": " << resp.error;
        EXPECT_NE(resp.error.find(c.errorPart), std::string::npos) << c.mode << ": " << resp.error;
        EXPECT_EQ(resp.error.find("SECRET"), std::string::npos) << resp.error;
        // The cases share one directory, so each must leave it empty or the next count would be
        // wrong too.
        EXPECT_EQ(FilesInDir(), 0u) << c.mode;
    }
}

TEST_F(CurlTransportTest, AServerThatIsDownIsAConnectionError) {
    HttpRequest r;
    // The address comes with a free port, so there is no server to accept the connection.
    r.url = TestSupport::LocalAdServer::FreePortUrl() + "/api/v1/token/?access_token=SECRET";
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.result, HttpResult::ConnectionError);
    EXPECT_EQ(resp.error.find("SECRET"), std::string::npos) << resp.error;
}

// The server is up, so the failure can come only from the module. One path does not exist; the
// other is a text file that the dynamic loader rejects. Both must give an ordinary answer with a
// reason, not a request that is never answered.
TEST_F(CurlTransportTest, WithoutItsModuleEveryRequestIsAConnectionErrorSayingWhy) {
    std::ofstream(dir / "not_a_library.so") << "plain text";
    struct Case {
        std::string place;
        const char* errorPart;
    } cases[] = {
        {(dir / "gone" / "libpomko_net_curl.so").string(), "libpomko_net_curl.so is missing"},
        {(dir / "not_a_library.so").string(), "does not load"},
    };
    for (const Case& c : cases) {
        client->SetTransport(std::make_unique<CurlTransport>(std::vector<std::string>{c.place}));
        for (int i = 0; i < 2; ++i) {  // while the module is sought and once it is known to be unusable
            HttpRequest r = FileRequest(server->Http());
            r.filePath = (dir / "blob.bin").string();
            HttpResponse resp = Run(r);
            EXPECT_EQ(resp.result, HttpResult::ConnectionError) << c.place;
            EXPECT_NE(resp.error.find(c.errorPart), std::string::npos) << resp.error;
            EXPECT_EQ(resp.error.find("SECRET"), std::string::npos) << resp.error;
            EXPECT_FALSE(fs::exists(dir / "blob.bin"));
        }
    }
}

TEST_F(CurlTransportTest, RequestsMadeWhileTheModuleLoadsAreAnsweredOrCancelled) {
    // A new transport has not loaded its module yet, so both requests below are made before it is
    // ready, and the first is cancelled before any frame runs.
    client->SetTransport(std::make_unique<CurlTransport>());
    bool cancelledReported = false;
    HttpHandle cancelled =
        client->Send(host, FileRequest(server->Http()), [&](const HttpResponse&) { cancelledReported = true; });
    cancelled.Cancel();
    HttpRequest r;
    r.url = server->Http() + "/api/v1/token/?access_token=local-test-key";
    r.method = HttpMethod::Post;
    r.body = "{}";
    // This answer shows that the module has loaded and that cancelling the first request did not
    // hold up the second.
    HttpResponse resp = Run(r);
    EXPECT_EQ(resp.result, HttpResult::Success) << resp.error;
    // Ten more frames give a late callback of the cancelled request the chance to show itself.
    for (int i = 0; i < 10; ++i) world->Frame(1.0 / 60);
    EXPECT_FALSE(cancelledReported);
    EXPECT_FALSE(fs::exists(dir / "blob.bin"));
}

}  // namespace

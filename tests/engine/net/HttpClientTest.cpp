/*
 * Checks HttpClient against a ScriptedTransport, so no network is involved. A test registers
 * answers by URL, sends through the client and runs world frames, since callbacks are delivered
 * during a frame and not inside Send. The transport records the requests that reach it, which
 * shows whether the client refused a URL itself or passed on a cancellation. Requests belong to a
 * host component and end with it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"

using namespace Engine::Net;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
        client = &world->System<HttpClient>();
        auto t = std::make_unique<ScriptedTransport>();
        // The client takes ownership below, so the plain pointer is kept to script the transport.
        // It stays valid only as long as the client keeps this transport.
        transport = t.get();
        client->SetTransport(std::move(t));
        host = world->CreateObject("host")->AddComponent<Engine::Component>();
    }
    void Frame() { world->Frame(1.0 / 60); }
    // The answer is written through the reference, so the caller's variable must live until the
    // request has ended.
    HttpHandle Get(const std::string& url, std::optional<HttpResponse>& out) {
        HttpRequest r;
        r.url = url;
        return client->Send(host, r, [&out](const HttpResponse& resp) { out = resp; });
    }

    std::unique_ptr<Engine::World> world;
    HttpClient* client = nullptr;
    ScriptedTransport* transport = nullptr;
    Engine::Component* host = nullptr;
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadInTheNextFrame) {
    transport->On("https://ads.example/api", ScriptedTransport::Ok("{\"code\":200}"));
    std::optional<HttpResponse> got;
    // The answer was registered without a query but still matches this URL.
    HttpHandle h = Get("https://ads.example/api?access_token=k", got);
    // The scripted answer is ready at once, yet nothing may arrive before the next frame, so a
    // caller never gets its callback from within Send.
    EXPECT_FALSE(got);
    EXPECT_TRUE(h.IsActive());
    Frame();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, HttpResult::Success);
    EXPECT_EQ(got->body, "{\"code\":200}");
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(h.Progress(), 1.0f);
}

TEST_F(HttpClientTest, OnlyHttpsAndListedLoopbackHostsAreAsked) {
    // Listing ads.example shows that the list alone is not enough: plain http needs a host that is
    // both listed and loopback.
    client->SetPlainHttpHosts({"127.0.0.1", "ads.example"});
    // Answers any URL, so a case that fails was refused by the client and not by a gap in the
    // script.
    transport->On("*", ScriptedTransport::Ok("ok"));
    struct Case {
        const char* url;
        bool sent;
    } cases[] = {
        {"https://ads.example/x", true},       {"http://127.0.0.1:8080/x", true},
        {"http://127.0.0.2/x", false},    // loopback, not listed
        {"http://ads.example/x", false},  // listed, not loopback
        {"ftp://ads.example/x", false},        {"file:///etc/passwd", false},
        {"https://user@ads.example/x", false},
    };
    for (const Case& c : cases) {
        // Empties the record so that the count below belongs to this URL alone.
        transport->ClearRequests();
        std::optional<HttpResponse> got;
        Get(c.url, got);
        Frame();
        // A refused request is still answered through its callback, as a ConnectionError, though
        // the transport never saw it.
        ASSERT_TRUE(got) << c.url;
        EXPECT_EQ(transport->Requests().size(), c.sent ? 1u : 0u) << c.url;
        EXPECT_EQ(got->result, c.sent ? HttpResult::Success : HttpResult::ConnectionError) << c.url;
    }
}

TEST_F(HttpClientTest, ResultKindsAndBodies) {
    transport->On("https://a.example/missing", ScriptedTransport::Status(404, "{\"code\":404}"));
    transport->On("https://a.example/down", ScriptedTransport::Unreachable());
    std::optional<HttpResponse> missing, down, unknown;
    Get("https://a.example/missing?access_token=SECRET", missing);
    Get("https://a.example/down?access_token=SECRET", down);
    // Nothing is registered for this URL, and it ends as a ConnectionError like an unreachable
    // server.
    Get("https://nowhere.example/?access_token=SECRET", unknown);
    Frame();
    ASSERT_TRUE(missing && down && unknown);
    EXPECT_EQ(missing->result, HttpResult::ProtocolError);
    EXPECT_EQ(missing->status, 404);
    // The body of a 404 is kept, so callers can read the server's own error code.
    EXPECT_EQ(missing->body, "{\"code\":404}");
    EXPECT_EQ(down->result, HttpResult::ConnectionError);
    EXPECT_EQ(unknown->result, HttpResult::ConnectionError);
    for (auto* r : {&*missing, &*down, &*unknown}) EXPECT_EQ(r->error.find("SECRET"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, RequestGoesWithItsHostAndNeverCallsBack) {
    // The last field holds the answer back until Release, so the request is still open when its
    // host is destroyed.
    transport->On("https://a.example/slow", {200, "late", HttpResult::Success, "", true});
    std::optional<HttpResponse> got;
    HttpHandle h = Get("https://a.example/slow", got);
    world->Destroy(host->GetGameObject());
    Frame();
    Frame();
    EXPECT_FALSE(h.IsActive());
    ASSERT_EQ(transport->Requests().size(), 1u);
    // The client must tell the transport as well, not merely drop the callback.
    EXPECT_TRUE(transport->Requests()[0].cancelled);
    // Lets the held answer go after the cancellation; it must find no one to call.
    transport->Release();
    Frame();
    EXPECT_FALSE(got);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    transport->On("https://a.example/slow", {200, "late", HttpResult::Success, "", true});
    std::optional<HttpResponse> got;
    HttpHandle h = Get("https://a.example/slow", got);
    h.Cancel();
    h.Cancel();  // an ended handle does nothing
    // Released only after the cancellation, so the answer comes too late and the frame below would
    // deliver it if the client still listened.
    transport->Release();
    Frame();
    EXPECT_FALSE(got);
    EXPECT_EQ(client->ActiveCount(), 0u);
}

}  // namespace

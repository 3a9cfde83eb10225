// Web downloads against a small HTTP server on 127.0.0.1 run by the test: text, a picture,
// redirects, the time limit, the size cap, refused addresses; opening addresses.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/scene/scene.h"
#include "platform/services/web.h"
#include "support/scenario.h"

namespace {

using pf::Web;
using pf::WebOutcome;
using pf::WebRequest;

// A 3 x 2 RGBA picture: red, green, blue / half-transparent white, clear black, (10, 20, 30, 40).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19,
    0xfe, 0x03, 0xc9, 0xff, 0xff, 0x1b, 0x18, 0x80, 0x80, 0x4b, 0x44, 0x4e, 0x03, 0x00, 0x97, 0xcf, 0x09,
    0xdc, 0x47, 0x4f, 0x85, 0x64, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Three times the 1000-byte cap of the failure test; sent chunked, it makes six pieces of 500
// bytes.
constexpr std::size_t kBigBody = 3000;  // bytes; above the cap the tests set

// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port), one thread per connection so
// that a stalled answer does not hold up the others. Every answer closes its connection.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // sent as Location when not empty
        bool chunked = false;  // body sent in chunks without a Content-Length
        bool stall = false;    // waits until released (at most 5 s) before answering
    };

    // Leaves sin_port at 0, so that the kernel picks a free port, and reads the choice back with
    // getsockname. If a step fails, the test is marked failed, the port stays 0 and no thread
    // starts; the destructor copes with that half-built state.
    explicit LoopbackServer(std::map<std::string, Reply> routes) : routes(std::move(routes)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The order matters: each call needs the one before it, and the short-circuit stops at the
        // first failure, so errno still belongs to that call when the message is built.
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener, 16) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1: " << std::strerror(errno);
            return;
        }
        port = ntohs(address.sin_port);
        // Started last, because the thread reads the listener and, through Serve, the routes. All
        // members are already constructed when the constructor body runs.
        acceptor = std::thread([this] { Accept(); });
    }

    // The flag goes up first, which ends the accept loop and releases stalled answers. The
    // acceptor is joined before the connections are walked, since it appends to that vector; the
    // listener is closed last, when nobody polls it any more.
    ~LoopbackServer() {
        stopping = true;
        if (acceptor.joinable()) {
            acceptor.join();
        }
        for (std::thread& t : connections) {
            t.join();
        }
        if (listener >= 0) {
            close(listener);
        }
    }

    int Port() const { return port; }

private:
    void Accept() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            // Waits at most 20 ms at a time, so that the loop gets back to the stopping flag; a
            // plain blocking accept would hang the destructor when no further client connects.
            if (poll(&waiting, 1, 20) == 1) {
                const int client = accept(listener, nullptr, nullptr);
                if (client >= 0) {
                    // The descriptor is captured by value and belongs to the new thread from here
                    // on; Serve closes it on each of its return paths.
                    connections.emplace_back([this, client] { Serve(client); });
                }
            }
        }
    }

    // Answers one request and closes the connection: reads the head, looks up the path, waits if
    // the route stalls, then sends the head and the body in the framing the route asks for. Runs
    // on its own thread and only reads the routes, so they need no lock.
    void Serve(int client) {
        std::string request;
        char buffer[1024];
        // TCP may deliver the request in pieces, so bytes are gathered until the blank line that
        // ends the headers. A request body is not read.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            // Zero means that the client closed the connection, a negative value an error; either
            // way there is no complete request to answer.
            if (got <= 0) {
                close(client);
                return;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        // Takes the text between the first two spaces. For "GET /text HTTP/1.1" the path starts at
        // 4 and the next space is at 9, which gives the five characters "/text".
        const size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        auto route = routes.find(path);
        // Uses the result of find rather than operator[], which would insert missing paths into a
        // map that several threads read. An unknown path becomes a 404 with an empty body.
        const Reply reply = route != routes.end() ? route->second : Reply{404, "", "", false, false};
        // 500 rounds of 10 ms give the 5 s limit. Checking the flag in each round lets the
        // destructor join this thread within about one round.
        for (int i = 0; i < 500 && reply.stall && !stopping; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\nConnection: close\r\n";
        if (!reply.location.empty()) {
            head += "Location: " + reply.location + "\r\n";
        }
        // Exactly one framing header is sent, and the empty line after it ends the head. An empty
        // body still gets "Content-Length: 0", so the client need not wait for more.
        head += reply.chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                              : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        if (!Send(client, head)) {
            close(client);
            return;
        }
        if (reply.chunked) {
            bool open = true;
            // Each piece is preceded by its size in hexadecimal, as chunked encoding requires: a
            // full piece of 500 bytes is announced as "1f4". The last piece may be shorter,
            // because substr stops at the end of the body.
            for (size_t at = 0; open && at < reply.body.size(); at += 500) {
                const std::string piece = reply.body.substr(at, 500);
                std::ostringstream size;
                size << std::hex << piece.size();
                open = Send(client, size.str() + "\r\n" + piece + "\r\n");
            }
            // The zero-size chunk marks the end of the body. It is skipped when the client has
            // already gone.
            if (open) {
                Send(client, "0\r\n\r\n");
            }
        } else {
            Send(client, reply.body);
        }
        close(client);
    }

    // False once the client has gone (it may abort a body that is too large).
    static bool Send(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, hence the loop over the rest. MSG_NOSIGNAL
            // turns a write to a closed connection into an error return; otherwise SIGPIPE would
            // by default end the whole test process.
            const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    std::map<std::string, Reply> routes;
    // The value -1 tells the destructor that there is nothing to close.
    int listener = -1;
    int port = 0;
    // Atomic because the destructor sets it while the acceptor and the connection threads read it.
    std::atomic<bool> stopping = false;
    std::thread acceptor;
    std::vector<std::thread> connections;  // touched by the acceptor thread, then the destructor
};

LoopbackServer::Reply Body(std::string body) {
    return {200, std::move(body), "", false, false};
}
LoopbackServer::Reply RedirectTo(std::string location) {
    return {302, "", std::move(location), false, false};
}

const std::string kFeed = "games;1\ncampaign;2\n";

// Web's settings are shared by the whole process, so they are put back to the defaults before and
// after each test. The server is a member: each test gets a new one, which outlives TearDown and
// stops only when the fixture is destroyed.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override { Web::Configure({}); }
    void TearDown() override { Web::Configure({}); }

    // The port differs between runs and tests, so addresses have to be built here and cannot be
    // constants.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }

    // Hands results over until the request is done (at most 5 s of wall time).
    static void Await(const WebRequest& request) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.Done() && std::chrono::steady_clock::now() < giveUp) {
            pf::detail::PumpWeb();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(request.Done()) << request.Url() << " did not finish";
    }

    static pf::WebSettings WithCap(std::size_t maxBytes) {
        pf::WebSettings settings;
        settings.maxBytes = maxBytes;
        return settings;
    }

    // The picture is copied with an explicit length, because its bytes include zeros and a string
    // built from the pointer alone would end at the first one. "/loop" redirects to itself, so
    // only the redirect limit can end it.
    LoopbackServer server{{
        {"/text", Body(kFeed)},
        {"/picture.png", Body(std::string(reinterpret_cast<const char*>(kPng), sizeof kPng))},
        {"/big", Body(std::string(kBigBody, 'x'))},
        // No Content-Length: the cap must hold while the body streams in.
        {"/big-chunked", {200, std::string(kBigBody, 'y'), "", true, false}},
        {"/stall", {200, "late", "", false, true}},
        {"/to-text", RedirectTo("/text")},
        {"/to-outside", RedirectTo("http://example.com/feed.txt")},
        {"/loop", RedirectTo("/loop")},
    }};
};

TEST_F(WebTest, DownloadsTextFromALoopbackServer) {
    WebRequest request = Web::GetText(Url("/text"));
    // Must come before the first pump: even if the server has already answered, the request may
    // not change until PumpWeb hands the result over.
    EXPECT_FALSE(request.Done()) << "results arrive through the pump";
    Await(request);
    EXPECT_EQ(request.Outcome(), WebOutcome::Ok) << request.Error();
    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(request.Text(), kFeed);
    EXPECT_EQ(request.BytesReceived(), request.Text().size());
    EXPECT_TRUE(request.Texture().Empty());
}

TEST_F(WebTest, DecodesAPictureToRgba) {
    WebRequest request = Web::GetPicture(Url("/picture.png"));
    Await(request);
    ASSERT_TRUE(request.Succeeded()) << request.Error();
    const pf::WebTexture& t = request.Texture();
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    // Counts the encoded file as downloaded, not the 3 * 2 * 4 = 24 bytes of decoded pixels.
    EXPECT_EQ(request.BytesReceived(), sizeof kPng);
    // Rows run from the top down, four bytes a pixel. The last pixel keeps 10, 20, 30 beside its
    // alpha of 40, so colours are not multiplied by alpha.
    const std::vector<uint8_t> expected = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                                           255, 255, 255, 128, 0, 0,   0, 0,   10, 20, 30,  40};
    EXPECT_EQ(t.rgba, expected);
}

TEST_F(WebTest, FailuresAreReportedWithTheirOutcome) {
    // The cap lies between the 19 bytes of the feed and the 3000 of the big bodies. The redirect
    // limit stays at its default of 3, which the "/loop" case relies on.
    pf::Web::Configure(WithCap(1000));
    struct Case {
        std::string path;
        bool picture;
        WebOutcome expected;
        std::string errorPart;
    };
    // "/big" announces its size while "/big-chunked" does not, so the cap has to hold with and
    // without a Content-Length. "/text" asked for as a picture downloads well and fails only in
    // decoding. "/to-outside" shows that a redirect target has to pass the same address rule as
    // the first address.
    const std::vector<Case> cases = {
        {"/big", false, WebOutcome::TooLarge, "larger than 1000 bytes"},
        {"/big-chunked", false, WebOutcome::TooLarge, "larger than 1000 bytes"},
        {"/missing", false, WebOutcome::HttpError, "HTTP 404"},
        {"/text", true, WebOutcome::BadPicture, "not a readable picture"},
        {"/to-outside", false, WebOutcome::Refused, "plain http is allowed only to this machine"},
        {"/loop", false, WebOutcome::Refused, "more than 3 redirects"},
    };
    pf::LogCapture log;
    for (const Case& c : cases) {
        WebRequest request = c.picture ? Web::GetPicture(Url(c.path)) : Web::GetText(Url(c.path));
        Await(request);
        EXPECT_EQ(request.Outcome(), c.expected) << c.path << ": " << pf::WebOutcomeName(request.Outcome());
        EXPECT_NE(request.Error().find(c.errorPart), std::string::npos) << c.path << ": " << request.Error();
        // Checks text requests only; for the picture case the first operand already makes it true.
        EXPECT_TRUE(c.picture || request.Texture().Empty());
        EXPECT_TRUE(log.Contains(Url(c.path))) << "a failed download is logged: " << c.path;
    }
}

// The Location is a bare path, so it has to be resolved against the server's own address and port.
TEST_F(WebTest, FollowsARedirectOnTheSameMachine) {
    WebRequest request = Web::GetText(Url("/to-text"));
    Await(request);
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_EQ(request.Text(), kFeed);
}

TEST_F(WebTest, AStalledServerTimesOutWhileOtherDownloadsFinish) {
    pf::WebSettings settings;
    // Far below the 5 s that "/stall" may wait, so the client gives up before the server answers.
    settings.timeoutSeconds = 0.3;
    Web::Configure(settings);
    WebRequest stalled = Web::GetText(Url("/stall"));
    WebRequest quick = Web::GetText(Url("/text"));
    // The quick request is awaited first on purpose: the check that the stalled one is still open
    // means something only before its 0.3 s are over.
    Await(quick);
    EXPECT_TRUE(quick.Succeeded()) << quick.Error();
    EXPECT_FALSE(stalled.Done()) << "the stalled download does not hold up the other";
    Await(stalled);
    EXPECT_EQ(stalled.Outcome(), WebOutcome::TimedOut) << stalled.Error();
}

TEST_F(WebTest, AddressesAreCheckedBeforeConnecting) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://example.com/selfpromo/selfpromo.txt", true},
        {"HTTPS://example.com/", true},
        {"http://127.0.0.1:8080/feed", true},
        {"http://127.45.6.7/feed", true},
        {"http://localhost/feed", true},
        {"http://[::1]:8080/feed", true},
        {"http://example.com/feed", false},
        {"http://10.0.0.1/feed", false},
        {"http://127.0.0.1.example.com/feed", false},
        {"http://localhost.example.com/feed", false},
        {"http://127.0.0.1@example.com/feed", false},
        {"http://[::2]/feed", false},
        {"ftp://127.0.0.1/feed", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com/feed", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Web::CheckAddress(c.url).ok, c.allowed) << c.url << ": " << Web::CheckAddress(c.url).reason;
    }

    pf::LogCapture log;
    WebRequest request = Web::GetText("http://example.com/selfpromo/selfpromo.txt");
    // There is no Await here: a refused address completes the request inside GetText, without a
    // pump.
    EXPECT_TRUE(request.Done()) << "refused at once, before any connection";
    EXPECT_EQ(request.Outcome(), WebOutcome::Refused);
    EXPECT_TRUE(log.Contains("Web: refused \"http://example.com/selfpromo/selfpromo.txt\""));
}

TEST_F(WebTest, SettingsOutOfRangeKeepTheDefaults) {
    pf::WebSettings settings;
    settings.maxBytes = 0;
    settings.timeoutSeconds = -1;
    settings.maxRedirects = -2;
    pf::LogCapture log;
    Web::Configure(settings);
    EXPECT_EQ(Web::Settings().maxBytes, 2u * 1024 * 1024);
    EXPECT_EQ(Web::Settings().timeoutSeconds, 10);
    EXPECT_EQ(Web::Settings().maxRedirects, 3);
    // Each of the three rejected fields logs one line of its own, and nothing else is logged.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(WebTest, OpenUrlRunsTheCommandOnlyForWebAddresses) {
    pf::WebSettings settings;
    settings.openCommand = "true";  // stands in for the browser
    Web::Configure(settings);
    pf::LogCapture log;
    // The addresses are checked while a working command is configured, so a false result comes
    // from the refusal and not from a failed launch.
    for (const std::string url :
         {"file:///etc/passwd", "javascript:window.close()", "mailto:a@b.c", "not a url"}) {
        EXPECT_FALSE(Web::OpenUrl(url)) << url;
        EXPECT_TRUE(log.Contains("OpenUrl refused \"" + url + "\"")) << url;
    }
    EXPECT_TRUE(Web::OpenUrl("https://example.com/experiences/go/123"));

    // The address used next is acceptable, so this failure can only come from starting the
    // command. The log capture from above is still active and sees the message.
    settings.openCommand = "/nonexistent/browser";
    Web::Configure(settings);
    EXPECT_FALSE(Web::OpenUrl("https://example.com/"));
    EXPECT_TRUE(log.Contains("cannot run \"/nonexistent/browser\""));

    Web::RunBrowserScript("window.open('https://example.com','_blank');");
    EXPECT_TRUE(log.Contains("browser script ignored"));
}

TEST_F(WebTest, ReachabilityFollowsTheSettingWhenGiven) {
    pf::WebSettings settings;
    // Trying both values makes the result independent of whether the test machine has a network.
    for (bool reachable : {true, false}) {
        settings.reachable = reachable;
        Web::Configure(settings);
        EXPECT_EQ(Web::InternetReachable(), reachable);
    }
}

// A routine waits for a download through the frame loop.
struct Downloader : pf::Component {
    std::string url;
    std::string received;
    // The request is a local of the coroutine and so lives in its frame. That keeps the reference
    // captured by the lambda valid while the routine is suspended between frames.
    pf::Routine Fetch() {
        WebRequest request = Web::GetText(url);
        co_await pf::WaitUntil{[&request] { return request.Done(); }};
        received = request.Text();
    }
};

TEST_F(WebTest, ARoutineAwaitsADownload) {
    pondhop::test::TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "Host"}])");
    pondhop::test::Scenario scenario(content.Dir());
    ASSERT_TRUE(scenario.Boot());
    // The object comes from the scene file, so it can be found only after Boot has succeeded; a
    // failed Boot ends the test before this dereference.
    auto& downloader = pf::Find("Host")->AddComponent<Downloader>();
    downloader.url = Url("/text");
    downloader.StartRoutine(downloader.Fetch());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Nothing here calls PumpWeb: stepping the scenario has to deliver the download and then
    // resume the routine. The text stays empty until that happens, so the time limit is what ends
    // the loop after a failure.
    while (downloader.received.empty() && std::chrono::steady_clock::now() < giveUp) {
        scenario.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(downloader.received, kFeed);
}

}  // namespace

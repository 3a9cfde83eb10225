#pragma once
// Web downloads (text and pictures), internet reachability, and opening an address in the
// system browser.
//
//   pf::WebRequest icon = pf::Web::GetPicture("https://example.org/icon.png");
//   co_await pf::WaitUntil{[&icon] { return icon.Done(); }};
//   if (icon.Succeeded()) { use icon.Texture().width ... }
//
// Capture the request by reference as above: GCC 12 destroys a by-value lambda capture
// inside a co_await temporary twice.
//
// Downloads run on one worker thread (several at once, finishing in any order). Their
// results reach the WebRequest on the update thread in detail::PumpWeb, which the frame
// loop calls once per frame; until then Done() is false.
//
// Safe by default: only https addresses, plain http only for loopback hosts (127.0.0.0/8,
// ::1, "localhost"); TLS certificates and host names are verified; a size cap, a time limit
// for the whole request, and at most a few redirects, each one checked like the first
// address. A refused address is refused before any connection, and that request is Done at
// once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// A decoded picture: rows top to bottom, 4 bytes per pixel (R, G, B, A).
struct WebTexture {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
};

enum class WebOutcome {
    Pending,  // still running
    Ok,
    Refused,  // the address (or a redirect) is not allowed
    Failed,   // no connection, TLS failure, broken transfer, ...
    TimedOut,
    TooLarge,    // the body passed the size cap
    HttpError,   // the server answered with a status outside 200..299
    BadPicture,  // the body is not a picture stb_image reads, or it is too big
};

std::string_view WebOutcomeName(WebOutcome outcome);  // "Ok", "TimedOut", ...

struct WebSettings {
    std::size_t maxBytes = 2 * 1024 * 1024;  // body size cap
    double timeoutSeconds = 10;              // whole request, redirects included
    int maxRedirects = 3;
    // Reachability as tests or the runner want it; nullopt asks the network interfaces.
    std::optional<bool> reachable;
    std::string openCommand = "xdg-open";  // program OpenUrl runs with the address
};

// Tighter limits for one request; an unset field keeps the configured value.
struct WebLimits {
    std::optional<std::size_t> maxBytes;   // body size cap, >= 1
    std::optional<double> timeoutSeconds;  // whole request, > 0
};

struct WebAddressCheck {
    bool ok = true;
    std::string reason;  // why the address is refused; empty when ok
    explicit operator bool() const { return ok; }
};

namespace detail {
struct WebRequestState;
}

// A handle to one download; copies share it. Read it on the update thread.
class WebRequest {
public:
    const std::string& Url() const;
    bool Done() const;  // the outcome is known (anything but Pending)
    bool Succeeded() const;
    WebOutcome Outcome() const;
    const std::string& Error() const;  // why it failed; "" on success
    long StatusCode() const;           // HTTP status of the last response; 0 without one
    const std::string& Text() const;   // the body as received (also for pictures)
    std::size_t BytesReceived() const;
    const WebTexture& Texture() const;  // pictures only; empty unless Succeeded

private:
    friend class Web;
    explicit WebRequest(std::shared_ptr<detail::WebRequestState> state) : state(std::move(state)) {}
    std::shared_ptr<detail::WebRequestState> state;
};

class Web {
public:
    // Applies to requests made afterwards. maxBytes >= 1, timeoutSeconds > 0,
    // maxRedirects >= 0; out-of-range values are logged and the default kept.
    static void Configure(WebSettings settings);
    static const WebSettings& Settings();

    static WebRequest GetText(std::string_view url);
    static WebRequest GetText(std::string_view url, const WebLimits& limits);
    // Decodes PNG, JPEG, BMP, GIF (first frame), TGA; at most 4096 x 4096 pixels.
    static WebRequest GetPicture(std::string_view url);
    static WebRequest GetPicture(std::string_view url, const WebLimits& limits);

    // Whether the address may be fetched: https, or http to a loopback host.
    static WebAddressCheck CheckAddress(std::string_view url);

    // Whether some network interface other than loopback is up with an address (no traffic
    // is sent), unless Settings().reachable says otherwise.
    static bool InternetReachable();

    // Starts the system browser on an http or https address and returns at once; anything
    // else is refused with a log line. Returns whether the browser was started.
    static bool OpenUrl(std::string_view url);
    // A web build would run this script in its page; this one only logs it.
    static void RunBrowserScript(std::string_view script);
};

namespace detail {
// Hands finished downloads to their requests; the frame loop calls it once per frame.
void PumpWeb();
}  // namespace detail

}  // namespace pf

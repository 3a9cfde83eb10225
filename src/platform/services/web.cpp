/*
 * Downloads text and pictures on one worker thread and hands the results to the update thread.
 * StartDownload checks the address, files a shared WebRequestState under a new id and submits a
 * Job. The worker's Run loop takes it through Begin, Start and Complete, with Redirect leading
 * back to Start, and publishes a Finished record. PumpWeb matches that record to its id and fills
 * in the state, so an accepted request stays Pending until PumpWeb is called. Jobs and results
 * cross between the threads in the worker's mutex-guarded queues. OpenUrl and InternetReachable
 * work without the worker.
 */
#include "platform/services/web.h"

#include "platform/core/application.h"
#include "platform/core/format.h"
#include "platform/core/log.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace pf {

namespace detail {
// What a WebRequest reads. It needs no lock because the worker never touches it: StartDownload and
// PumpWeb write it on the update thread.
struct WebRequestState {
    std::string url;
    WebOutcome outcome = WebOutcome::Pending;
    std::string error;
    long statusCode = 0;
    std::string body;
    WebTexture texture;
};
}  // namespace detail

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxPictureSide = 4096;  // pixels; keeps a small file from decoding to gigabytes
// Longest sleep of the worker loop when no socket is active; a wakeup ends it early.
constexpr int kPollMilliseconds = 100;

enum class Kind { Text, Picture };

// Carries its own copy of the settings, so a later Web::Configure does not affect a download
// already submitted.
struct Job {
    uint64_t id = 0;
    std::string url;
    Kind kind = Kind::Text;
    WebSettings settings;
};

// Names its request by id only; PumpWeb finds the matching state.
struct Finished {
    uint64_t id = 0;
    WebOutcome outcome = WebOutcome::Failed;
    std::string error;
    long statusCode = 0;
    std::string body;
    WebTexture texture;
};

// Changes ASCII letters only and so does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

// Goes by the text of the host and resolves no names: apart from "localhost", only literal
// loopback addresses pass.
bool IsLoopbackHost(std::string host) {
    if (Lower(host) == "localhost") {
        return true;
    }
    // A URL writes an IPv6 host in brackets, while inet_pton wants it bare.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        // In host byte order the top byte is the first number of the address, so the whole 127
        // block counts as loopback.
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

struct ParsedUrl {
    std::string scheme;  // lower case
    std::string host;
};

// Parses with libcurl's own parser, so the host checked is the host libcurl connects to.
std::optional<ParsedUrl> ParseUrl(std::string_view url) {
    CURLU* handle = curl_url();
    if (!handle) {
        return std::nullopt;
    }
    std::optional<ParsedUrl> parsed;
    char* scheme = nullptr;
    char* host = nullptr;
    // The flag lets schemes unknown to libcurl parse as well, so that CheckAddress can name the
    // scheme it refuses.
    if (curl_url_set(handle, CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        parsed = ParsedUrl{Lower(scheme), ""};
        // A URL without a host keeps an empty one, which IsLoopbackHost rejects.
        if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            parsed->host = host;
        }
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parsed;
}

WebAddressCheck Refuse(std::string reason) {
    return {false, std::move(reason)};
}

// One download inside the worker: an easy handle and what it has received so far.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    // One deadline for the whole job: redirects use up the same time and do not restart it.
    Clock::time_point deadline;
    int redirects = 0;
    std::string body;
    // Lets Complete tell an abort by WriteBody from other failures.
    bool tooLarge = false;
};

// Called by libcurl for each piece of the body; returning less than was offered aborts the
// transfer. With a limit of 1000 and 900 bytes held, a piece of 200 is dropped whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->job.settings.maxBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Runs on the worker thread, so decoding does not hold up a frame. On failure it changes the
// outcome and error and leaves the downloaded body in place.
void DecodePicture(Finished& result) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(result.body.data());
    const int length = static_cast<int>(result.body.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so the size limit is applied before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        result.outcome = WebOutcome::BadPicture;
        result.error = std::string("not a readable picture: ") + stbi_failure_reason();
        return;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        result.outcome = WebOutcome::BadPicture;
        result.error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is larger than " + std::to_string(kMaxPictureSide) + " x " +
                       std::to_string(kMaxPictureSide);
        return;
    }
    // The 4 asks for RGBA whatever the file holds, which is why the copy below takes width *
    // height * 4 bytes; at the largest allowed size that is 67108864.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!pixels) {
        result.outcome = WebOutcome::BadPicture;
        result.error = std::string("picture cannot be decoded: ") + stbi_failure_reason();
        return;
    }
    result.texture.width = width;
    result.texture.height = height;
    result.texture.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
}

// The worker thread and its queues. Jobs go in from the update thread, finished downloads
// come back out; both queues are guarded by `mutex`.
class Worker {
public:
    // The order matters: libcurl is initialised before another thread exists, and the thread
    // starts last because Run uses `multi` at once.
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    // The thread must have ended before `multi` is cleaned up, since Run uses it to the end and
    // detaches its remaining transfers there.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // Ends the worker's poll, so the job starts without waiting out the poll interval.
        curl_multi_wakeup(multi);
    }

    std::vector<Finished> TakeFinished() {
        std::lock_guard lock(mutex);
        // Leaves an empty list behind, and holds the lock only for the exchange.
        return std::exchange(finished, {});
    }

private:
    // The worker's loop: take new jobs, advance the transfers, complete those that are done, then
    // sleep until something happens.
    void Run() {
        while (true) {
            std::deque<Job> jobs;
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    break;
                }
                // Taking the jobs out lets Begin run without the lock. It may call Publish, which
                // locks the same non-recursive mutex.
                jobs.swap(incoming);
            }
            for (Job& job : jobs) {
                Begin(std::move(job));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    // Both values are read from the message before Complete removes the handle,
                    // after which the message is no longer valid.
                    Complete(message->easy_handle, message->data.result);
                }
            }
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        // Downloads still running at shutdown are dropped without a Finished record.
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        transfers.clear();
    }

    void Begin(Job job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        // Counted on the steady clock, so a change of the system time neither shortens nor extends
        // it.
        transfer->deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(transfer->job.settings.timeoutSeconds));
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            Publish({transfer->job.id, WebOutcome::Failed, "cannot create a transfer", 0, {}, {}});
            return;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Keeps libcurl from using signals for timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by hand (Complete) so that each target passes CheckAddress.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops a reply whose announced length is already over the limit; WriteBody counts the
        // bytes of those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(transfer->job.settings.maxBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, CurrentApplication().name.c_str());
        Transfer* raw = transfer.get();
        // Stored before Start, because Start may finish the transfer at once and Finish erases it
        // by handle. Moving the unique_ptr leaves the Transfer at its address, so the pointers
        // given to libcurl stay valid.
        transfers.emplace(easy, std::move(transfer));
        Start(*raw, raw->job.url);
    }

    // (Re)starts the easy handle on `url` with the time left before the deadline.
    void Start(Transfer& transfer, const std::string& url) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - Clock::now());
        // Also keeps 0 from reaching CURLOPT_TIMEOUT_MS, where it means no limit. A 10 s job
        // redirected after 4 s goes on with about 6000 ms.
        if (left.count() <= 0) {
            Finish(transfer, {transfer.job.id, WebOutcome::TimedOut, "timed out", 0, {}, {}});
            return;
        }
        // Drops what the redirecting reply sent, so only the final body is kept and counted.
        transfer.body.clear();
        curl_easy_setopt(transfer.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_multi_add_handle(multi, transfer.easy);
    }

    // Sorts a finished transfer into an outcome, or passes it on to Redirect. The order of the
    // tests decides which reason wins.
    void Complete(CURL* easy, CURLcode code) {
        Transfer& transfer = *transfers.at(easy);
        // Needed on both paths: Start adds the same handle again for a redirect, and Finish frees
        // it.
        curl_multi_remove_handle(multi, easy);
        Finished result{transfer.job.id, WebOutcome::Ok, "", 0, {}, {}};
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
        const std::string limit = "after " + DoubleToText(transfer.job.settings.timeoutSeconds) + " s";
        // Tested first because an abort by WriteBody arrives as a general write error and would
        // otherwise be reported as Failed.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.outcome = WebOutcome::TooLarge;
            result.error =
                "the body is larger than " + std::to_string(transfer.job.settings.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result.outcome = WebOutcome::TimedOut;
            result.error = "timed out " + limit;
        } else if (code != CURLE_OK) {
            result.outcome = WebOutcome::Failed;
            result.error = curl_easy_strerror(code);
        } else if (result.statusCode >= 300 && result.statusCode < 400) {
            char* location = nullptr;
            // libcurl resolves a relative Location against the current URL, so this is a full
            // address.
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (location) {
                // The text belongs to the easy handle; the std::string parameter copies it before
                // Start gives that handle a new URL.
                Redirect(transfer, location);
                return;
            }
            result.outcome = WebOutcome::HttpError;
            result.error = "HTTP " + std::to_string(result.statusCode) + " without a Location";
        } else if (result.statusCode < 200 || result.statusCode >= 300) {
            result.outcome = WebOutcome::HttpError;
            result.error = "HTTP " + std::to_string(result.statusCode);
        }
        // Moved for failures too, so the body of an HTTP error page can still be read.
        result.body = std::move(transfer.body);
        if (result.outcome == WebOutcome::Ok && transfer.job.kind == Kind::Picture) {
            DecodePicture(result);
        }
        Finish(transfer, std::move(result));
    }

    void Redirect(Transfer& transfer, const std::string& location) {
        // With a limit of 2 the third redirect is refused; with 0 the first one is.
        if (transfer.redirects >= transfer.job.settings.maxRedirects) {
            Finish(transfer,
                   {transfer.job.id,
                    WebOutcome::Refused,
                    "more than " + std::to_string(transfer.job.settings.maxRedirects) + " redirects",
                    0,
                    {},
                    {}});
            return;
        }
        // Every hop meets the rule for first addresses, so an https page cannot lead on to plain
        // http on another host.
        WebAddressCheck check = Web::CheckAddress(location);
        if (!check) {
            Finish(transfer, {transfer.job.id,
                              WebOutcome::Refused,
                              "redirect to " + location + ": " + check.reason,
                              0,
                              {},
                              {}});
            return;
        }
        ++transfer.redirects;
        Start(transfer, location);
    }

    // Ends the transfer and destroys it, so callers must not use their reference afterwards. The
    // handle is copied first because the erase needs it as key.
    void Finish(Transfer& transfer, Finished result) {
        CURL* easy = transfer.easy;
        Publish(std::move(result));
        curl_easy_cleanup(easy);
        transfers.erase(easy);
    }

    // Takes the lock itself; the caller must not hold it.
    void Publish(Finished result) {
        std::lock_guard lock(mutex);
        finished.push_back(std::move(result));
    }

    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker thread only
    std::mutex mutex;
    bool stopping = false;
    std::deque<Job> incoming;
    std::vector<Finished> finished;
    std::thread thread;
};

struct WebState {
    WebSettings settings;
    // Ids count up and are not reused, so a result cannot reach another request.
    uint64_t nextId = 1;
    std::map<uint64_t, std::shared_ptr<detail::WebRequestState>> pending;  // update thread only
    std::unique_ptr<Worker> worker;                                        // started by the first download
};

WebState& State() {
    // Destroyed at program exit, which stops and joins the worker if one was started.
    static WebState state;
    return state;
}

// A refused address gives a request that is finished on return, with no worker started and no
// entry in `pending`.
std::shared_ptr<detail::WebRequestState> StartDownload(std::string_view url, Kind kind,
                                                       const WebLimits& limits) {
    WebState& s = State();
    auto request = std::make_shared<detail::WebRequestState>();
    request->url = std::string(url);
    WebAddressCheck check = Web::CheckAddress(url);
    if (!check) {
        Log("Web: refused \"" + request->url + "\": " + check.reason);
        request->outcome = WebOutcome::Refused;
        request->error = check.reason;
        return request;
    }
    if (!s.worker) {
        s.worker = std::make_unique<Worker>();
    }
    const uint64_t id = s.nextId++;
    // The map's share keeps the state alive until the result arrives, even if the caller drops its
    // request.
    s.pending.emplace(id, request);
    WebSettings settings = s.settings;
    // A limit may raise or lower the configured value; one out of range, such as 0 bytes, is
    // ignored without a log line.
    if (limits.maxBytes && *limits.maxBytes >= 1) {
        settings.maxBytes = *limits.maxBytes;
    }
    if (limits.timeoutSeconds && *limits.timeoutSeconds > 0 && std::isfinite(*limits.timeoutSeconds)) {
        settings.timeoutSeconds = *limits.timeoutSeconds;
    }
    s.worker->Submit({id, request->url, kind, settings});
    return request;
}

// Runs `argv` detached from this process (it is not waited for). A pipe closed on exec
// tells whether the program could be started.
bool SpawnDetached(const std::vector<std::string>& args) {
    // Built before the fork, because allocating memory is not allowed after it. The pointers refer
    // to the strings in `args`.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the parent has other threads.
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            const int error = errno;
            // Reached only when execvp failed; a successful exec closes this end of the pipe with
            // nothing written.
            [[maybe_unused]] ssize_t written = write(pipeFds[1], &error, sizeof error);
            // _exit skips the exit handlers and stream buffers copied from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // While the parent held its own write end open, the read below would never see the end of the
    // pipe.
    close(pipeFds[1]);
    bool started = false;
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        int error = 0;
        ssize_t got = 0;
        do {
            // Waits until the program has been started or has failed: 0 bytes mean started, an
            // error number means it could not run.
            got = read(pipeFds[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    }
    close(pipeFds[0]);
    return started;
}

}  // namespace

std::string_view WebOutcomeName(WebOutcome outcome) {
    switch (outcome) {
        case WebOutcome::Pending:
            return "Pending";
        case WebOutcome::Ok:
            return "Ok";
        case WebOutcome::Refused:
            return "Refused";
        case WebOutcome::Failed:
            return "Failed";
        case WebOutcome::TimedOut:
            return "TimedOut";
        case WebOutcome::TooLarge:
            return "TooLarge";
        case WebOutcome::HttpError:
            return "HttpError";
        case WebOutcome::BadPicture:
            return "BadPicture";
    }
    // Reached only by a value outside the enumerators.
    return "Failed";
}

const std::string& WebRequest::Url() const {
    return state->url;
}
bool WebRequest::Done() const {
    // True at once for a refused address, otherwise from the PumpWeb call that delivers the
    // result.
    return state->outcome != WebOutcome::Pending;
}
bool WebRequest::Succeeded() const {
    return state->outcome == WebOutcome::Ok;
}
WebOutcome WebRequest::Outcome() const {
    return state->outcome;
}
const std::string& WebRequest::Error() const {
    return state->error;
}
long WebRequest::StatusCode() const {
    // Stays 0 when no HTTP reply arrived and when a redirect was refused.
    return state->statusCode;
}
const std::string& WebRequest::Text() const {
    return state->body;
}
std::size_t WebRequest::BytesReceived() const {
    // For a picture this is the size of the encoded file, not of its pixels.
    return state->body.size();
}
const WebTexture& WebRequest::Texture() const {
    return state->texture;
}

// Replaces each unusable number by its default and keeps the other fields. Only downloads started
// afterwards use the new settings.
void Web::Configure(WebSettings settings) {
    const WebSettings defaults;
    if (settings.maxBytes < 1) {
        Log("Web: maxBytes must be at least 1; using " + std::to_string(defaults.maxBytes));
        settings.maxBytes = defaults.maxBytes;
    }
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(settings.timeoutSeconds > 0) || !std::isfinite(settings.timeoutSeconds)) {
        Log("Web: timeoutSeconds " + DoubleToText(settings.timeoutSeconds) +
            " is not a positive number; using " + DoubleToText(defaults.timeoutSeconds));
        settings.timeoutSeconds = defaults.timeoutSeconds;
    }
    if (settings.maxRedirects < 0) {
        Log("Web: maxRedirects " + std::to_string(settings.maxRedirects) + " is negative; using " +
            std::to_string(defaults.maxRedirects));
        settings.maxRedirects = defaults.maxRedirects;
    }
    State().settings = std::move(settings);
}

const WebSettings& Web::Settings() {
    return State().settings;
}

WebRequest Web::GetText(std::string_view url) {
    return GetText(url, WebLimits{});
}

WebRequest Web::GetText(std::string_view url, const WebLimits& limits) {
    return WebRequest(StartDownload(url, Kind::Text, limits));
}

WebRequest Web::GetPicture(std::string_view url) {
    return GetPicture(url, WebLimits{});
}

WebRequest Web::GetPicture(std::string_view url, const WebLimits& limits) {
    return WebRequest(StartDownload(url, Kind::Picture, limits));
}

// Called on the update thread for first addresses and on the worker for redirects, so it must not
// touch WebState.
WebAddressCheck Web::CheckAddress(std::string_view url) {
    std::optional<ParsedUrl> parsed = ParseUrl(url);
    if (!parsed) {
        return Refuse("not a valid address");
    }
    if (parsed->scheme == "https") {
        return {};
    }
    if (parsed->scheme != "http") {
        return Refuse("scheme \"" + parsed->scheme +
                      "\" is not allowed (only https, or http to this machine)");
    }
    if (!IsLoopbackHost(parsed->host)) {
        return Refuse("plain http is allowed only to this machine, not to \"" + parsed->host + "\"");
    }
    return {};
}

bool Web::InternetReachable() {
    // A configured answer takes precedence over the real interfaces.
    if (State().settings.reachable) {
        return *State().settings.reachable;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log(std::string("Web: cannot list network interfaces: ") + std::strerror(errno) +
            "; reported unreachable");
        return false;
    }
    bool reachable = false;
    // One running non-loopback interface with an IP address is enough. This shows a connection,
    // not that any server answers.
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        const bool up =
            (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
        // An interface may have no address at all, so the pointer is tested first.
        const bool ip =
            i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        reachable = up && ip;
    }
    freeifaddrs(list);
    return reachable;
}

bool Web::OpenUrl(std::string_view url) {
    std::optional<ParsedUrl> parsed = ParseUrl(url);
    // Wider than CheckAddress: plain http to any host is accepted, since another program opens the
    // page.
    if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) {
        Log("Web: OpenUrl refused \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    const std::string& command = State().settings.openCommand;
    // The address travels as an argument of its own with no shell between, so its characters have
    // no special meaning. Success means that the program started, not that the page loaded.
    if (!SpawnDetached({command, std::string(url)})) {
        Log("Web: OpenUrl \"" + std::string(url) + "\": cannot run \"" + command + "\"");
        return false;
    }
    Log("Web: OpenUrl \"" + std::string(url) + "\"");
    return true;
}

void Web::RunBrowserScript(std::string_view script) {
    Log("Web: browser script ignored (not a web build): " + std::string(script));
}

namespace detail {

void PumpWeb() {
    WebState& s = State();
    // Without a worker no download was ever accepted, so there is nothing to deliver.
    if (!s.worker) {
        return;
    }
    for (Finished& f : s.worker->TakeFinished()) {
        auto it = s.pending.find(f.id);
        if (it == s.pending.end()) {
            continue;
        }
        detail::WebRequestState& request = *it->second;
        if (f.outcome != WebOutcome::Ok) {
            Log("Web: download of \"" + request.url + "\" " + std::string(WebOutcomeName(f.outcome)) + ": " +
                f.error);
        }
        request.outcome = f.outcome;
        request.error = std::move(f.error);
        request.statusCode = f.statusCode;
        request.body = std::move(f.body);
        request.texture = std::move(f.texture);
        // Gives up only the map's share; a WebRequest still held keeps the result readable.
        // `request` must not be used after this.
        s.pending.erase(it);
    }
}

}  // namespace detail

}  // namespace pf

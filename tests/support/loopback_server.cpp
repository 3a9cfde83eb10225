#include "loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace pondhop::test {

namespace {
// send may take only part of the data, so it is repeated from where it stopped. MSG_NOSIGNAL makes
// a connection closed by the client an error result instead of a SIGPIPE, which would end the test
// program.
bool Send(int client, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

LoopbackServer::LoopbackServer() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname below reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 32) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1: " << std::strerror(errno);
        return;
    }
    port = ntohs(address.sin_port);
    acceptor = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: only the acceptor adds to `connections`, so it is joined before the list
    // is walked, and the listener is closed after the thread that polls it has ended.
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

// May be called while the server runs; a later reply for the same path replaces the earlier one.
void LoopbackServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(logMutex);
    routes[path] = std::move(reply);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard lock(logMutex);
    return requests;
}

int LoopbackServer::Count(const std::string& path) const {
    const std::vector<std::string> all = Requests();
    return static_cast<int>(std::count(all.begin(), all.end(), path));
}

void LoopbackServer::Accept() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // Waits at most 20 ms at a time so that `stopping` is noticed; a plain blocking accept
        // could keep the destructor waiting forever.
        if (poll(&waiting, 1, 20) == 1) {
            const int client = accept(listener, nullptr, nullptr);
            if (client >= 0) {
                connections.emplace_back([this, client] { Serve(client); });
            }
        }
    }
}

void LoopbackServer::Serve(int client) {
    std::string request;
    char buffer[1024];
    // A request can arrive in pieces, so it is read up to the blank line that ends the headers. A
    // client that leaves earlier is not recorded.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            close(client);
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    // In "GET /a HTTP/1.1" the path starts at 4 and the next space is at 6, which gives "/a". A
    // query string stays part of the path.
    const size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Reply reply{404, "", 0};
    {
        // The reply is copied and the lock released before the delay, so a slow route does not
        // hold up the others.
        std::lock_guard lock(logMutex);
        requests.push_back(path);
        if (auto route = routes.find(path); route != routes.end()) {
            reply = route->second;
        }
    }
    // Sleeps in 10 ms slices so that shutdown can cut a long delay short; a delay of 25 takes
    // three slices.
    for (int waited = 0; waited < reply.delayMs && !stopping; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) +
        " Answer\r\nConnection: close\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
    if (Send(client, head)) {
        Send(client, reply.body);
    }
    close(client);
}

std::string TinyPng() {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
        0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19,
        0xfe, 0x03, 0xc9, 0xff, 0xff, 0x1b, 0x18, 0x80, 0x80, 0x4b, 0x44, 0x4e, 0x03, 0x00, 0x97, 0xcf, 0x09,
        0xdc, 0x47, 0x4f, 0x85, 0x64, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

}  // namespace pondhop::test

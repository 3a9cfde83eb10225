#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for tests of web
// downloads: fixed answers per path, optional delays, and a log of the paths
// asked for. One thread per connection; every answer closes its connection.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pondhop::test {

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  // waits this long before answering
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Sets the answer for a path (unknown paths answer 404).
    void Route(const std::string& path, Reply reply);
    int Port() const { return port; }
    std::string Url(const std::string& path) const;
    // The paths asked for, in arrival order.
    std::vector<std::string> Requests() const;
    int Count(const std::string& path) const;

private:
    void Accept();
    void Serve(int client);

    std::map<std::string, Reply> routes;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread acceptor;
    std::vector<std::thread> connections;  // touched by the acceptor thread, then the destructor
    mutable std::mutex logMutex;
    std::vector<std::string> requests;
};

// A valid 3 x 2 PNG picture.
std::string TinyPng();

}  // namespace pondhop::test

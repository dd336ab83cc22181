// Test helper: a tiny HTTP server on 127.0.0.1 and an ephemeral port, in a
// thread of the test.  It records the request line of every connection and
// answers each with one fixed reply (or, silent, never answers).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludmark::test {

class TinyHttpServer {
   public:
    struct Reply {
        int status = 200;
        std::string body;
        bool silent = false;  // accept, read, and never answer
    };

    explicit TinyHttpServer(Reply reply);
    ~TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string base() const;
    // The first line of each request received, e.g. "GET /x HTTP/1.1".
    std::vector<std::string> requestLines() const;
    int connections() const { return connections_; }

   private:
    void serve();
    void handle(int client);

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int closedPort();

}  // namespace ludmark::test

/*
 * Answers HTTP requests on the local machine with one fixed reply, from a thread of its own. It
 * takes one connection at a time, notes the request's first line, then sends the reply or, when
 * told to be silent, just holds the connection. The noted lines are shared with the test's thread
 * under mutex_. Every wait for a client is short, so that the thread soon sees stop_ and the
 * destructor can join it.
 */
#include "tests/support/tiny_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace ludmark::test {

namespace {

int listenLocal(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits up to 50 ms for fd to be readable.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A closed connection also counts as readable, and recv then reports the end.
    return ::poll(&p, 1, 50) > 0;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

TinyHttpServer::TinyHttpServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = listenLocal(port_);
    // Started last, as serve() uses listener_ at once.
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

TinyHttpServer::~TinyHttpServer() {
    stop_ = true;
    // Joined before the listener is closed, as the thread polls it until it ends.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string TinyHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> TinyHttpServer::requestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void TinyHttpServer::serve() {
    while (!stop_) {
        if (!readable(listener_)) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        handle(client);
        ::close(client);
    }
}

void TinyHttpServer::handle(int client) {
    std::string request;
    char buf[4096];
    // The request head, or until the client gives up.
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
        if (!readable(client)) continue;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the reply goes out, so a test that has its answer also finds the line. A
        // request cut short is noted as far as it came.
        lines_.push_back(request.substr(0, request.find("\r\n")));
    }
    // Reads and drops until the client leaves or the server stops.
    if (reply_.silent) {
        while (!stop_) {
            if (!readable(client)) continue;
            if (::recv(client, buf, sizeof buf, 0) <= 0) break;
        }
        return;
    }
    const std::string head =
        "HTTP/1.1 " + std::to_string(reply_.status) + " " + reason(reply_.status) +
        "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(reply_.body.size()) +
        "\r\nConnection: close\r\n\r\n";
    const std::string all = head + reply_.body;
    std::size_t sent = 0;
    while (sent < all.size()) {
        // send may take only part, hence the loop. MSG_NOSIGNAL turns a vanished client into an
        // error instead of a signal that would end the test program.
        const ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
}

// Borrows a free port and lets it go, so that nothing listens there; 0 when none could be had.
int closedPort() {
    int port = 0;
    const int fd = listenLocal(port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace ludmark::test

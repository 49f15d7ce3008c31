/*
 * Serves canned replies from a single thread: the constructor binds and listens, then starts
 * Serve(), which waits on the listener and on a wake pipe together and hands each accepted
 * connection to Answer(). Connections are taken one at a time, so a slow client holds up the next.
 * held_ needs no lock, because the destructor touches it only after joining the thread; the
 * request count is atomic, since it can be read while the thread runs.
 */
#include "loopback_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace kiertola::testing {

namespace {

// A TCP socket bound to 127.0.0.1 on a port the kernel chooses; its port.
int BoundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket for the loopback server");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // With port 0 the kernel picks the number at the bind, so it can only be learned afterwards,
    // from getsockname().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Loops because send() may take only part of the data. MSG_NOSIGNAL makes a client that has hung
// up a false return instead of a SIGPIPE, which would end the test process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

const char* Reason(int status) {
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

LoopbackHttp::LoopbackHttp(std::map<std::string, HttpReply> replies) : replies_(std::move(replies)) {
    listener_ = BoundSocket(port_);
    if (::listen(listener_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listener_);
        throw std::runtime_error("cannot listen on the loopback port");
    }
    // Started last, since Serve() uses the listener, the pipe and the replies at once.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttp::~LoopbackHttp() {
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LoopbackHttp::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttp::Serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Looked at before the listener, so that a stop wins over connections still waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) Answer(connection);
    }
}

void LoopbackHttp::Answer(int connection) {
    // The request line and headers; a client that sends nothing for seconds is dropped.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd fd = {connection, POLLIN, 0};
        if (::poll(&fd, 1, 10000) <= 0) break;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    ++requests_;
    // A missing space gives npos + 1 = 0, hence the test for start > 0. "GET /a HTTP/1.1" gives
    // start 4, end 6 and the path "/a".
    const std::size_t start = request.find(' ') + 1;
    const std::size_t end = request.find(' ', start);
    const std::string path = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
    const auto found = replies_.find(path);
    HttpReply reply;
    if (found != replies_.end()) {
        reply = found->second;
    } else {
        reply.status = 404;
        reply.body = "no such file\n";
    }
    if (!reply.answers) {
        // Left open, because closing it would show the client an end of stream instead of silence.
        held_.push_back(connection);
        return;
    }
    // A 10-byte body with sentBytes 4 announces 10 and sends 4; the default npos sends it whole.
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                             "\r\nContent-Type: " + reply.contentType +
                             "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    if (SendAll(connection, head.data(), head.size()))
        SendAll(connection, reply.body.data(), std::min(reply.sentBytes, reply.body.size()));
    ::close(connection);
}

RefusingPort::RefusingPort() : socket_(BoundSocket(port_)) {}

RefusingPort::~RefusingPort() {
    ::close(socket_);
}

}  // namespace kiertola::testing

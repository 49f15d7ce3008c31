// A small HTTP server on a free loopback port, on a thread of its own, for
// the tests of downloads. Each path has its reply: a status and a body, a
// body cut short of the Content-Length it announces, or no answer at all;
// other paths answer 404. The port is the kernel's choice (bound to port 0),
// so that tests running side by side never meet; the server takes
// connections from the moment it is constructed, and its destructor closes
// every connection and joins the thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kiertola::testing {

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    // Bytes of the body sent before the connection is closed; the
    // Content-Length announced is the whole body's.
    std::size_t sentBytes = std::string::npos;
    bool answers = true;  // false: the request is read and never answered
};

class LoopbackHttp {
public:
    explicit LoopbackHttp(std::map<std::string, HttpReply> replies);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // "http://127.0.0.1:PORT/PATH" for a path that starts with '/'.
    std::string Url(const std::string& path) const;
    int Requests() const { return requests_.load(); }

private:
    void Serve();
    void Answer(int connection);

    std::map<std::string, HttpReply> replies_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  // a pipe: a byte in it ends Serve()
    int port_ = 0;
    std::vector<int> held_;  // connections never answered, closed at the end
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// A loopback port on which nothing listens (a bound socket without listen()),
// so that a connection to it is refused; held until destroyed, so that no
// other server takes the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace kiertola::testing

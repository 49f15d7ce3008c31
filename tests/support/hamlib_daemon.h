// rotctld and rigctld with Hamlib's dummy (model 1), started by a test on a
// free loopback port and stopped by their process id, and the other side of
// such a daemon: a connection of the test's own, as a station's other
// program (a logger, a panel) would hold one.
//
// Both daemons of Hamlib 4.5 close a parting client's socket three times
// (the two stdio streams made over it, then the descriptor), while their
// main thread accepts the next connection, which the kernel gives the
// descriptor just freed: a connection made just as another ends can be
// closed under its new client before it is answered. So the test's own
// queries go over one connection that the daemon has answered once and that
// stays open (Daemon::Ask), and a connection made for one command (Ask) is
// made again when the daemon closes it unanswered.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hamlib_daemons.h"

extern char** environ;

// In a namespace of their own: hamlib_daemons.h has a Daemon and an Ask
// that do not hold a connection of their own.
namespace kiertola::testing::held_daemon {

// The waits and the free port of the rotator's helpers serve these too.
using testing::FreePort;
using testing::Within;

// A connection to the loopback port whose reads give up after two seconds;
// -1 when it is refused.
inline int ConnectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

// How a command on a connection ended.
enum class Answered { Whole, Silent, Closed };

// One command on the connection and the lines of its answer: Whole with
// all of them, Silent when the daemon kept still for two seconds, Closed
// when it ended the connection first.
inline Answered Command(int fd, const std::string& command, int lines, std::vector<std::string>& answer) {
    answer.assign(1, {});
    const std::string line = command + "\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return Answered::Closed;
    char c = 0;
    while (static_cast<int>(answer.size()) <= lines) {
        const ssize_t got = read(fd, &c, 1);
        if (got != 1) {
            answer.pop_back();
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Answered::Silent : Answered::Closed;
        }
        if (c == '\n')
            answer.emplace_back();
        else
            answer.back() += c;
    }
    answer.pop_back();
    return Answered::Whole;
}

// One command to a daemon on a connection of its own, and its answer's
// lines; made again (for up to five seconds) when the daemon closes the
// connection unanswered, so only for commands that may be given twice.
inline std::vector<std::string> Ask(int port, const std::string& command, int lines) {
    std::vector<std::string> answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        const int fd = ConnectTo(port);
        if (fd < 0) return {};
        const Answered how = Command(fd, command, lines, answer);
        close(fd);
        if (how != Answered::Closed) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return answer;
}

// rotctld or rigctld with the dummy on a loopback port, with a connection
// of the test's own to it; stopped by its process id.
class Daemon {
public:
    Daemon(std::string program, int port) : program_(std::move(program)), port_(port) {
        // A port taken by another in the meantime: the daemon ends at once,
        // and another free port is tried.
        for (int attempt = 0; attempt < 3 && !Start(); ++attempt) port_ = FreePort();
        EXPECT_GT(pid_, 0) << program_ << " does not answer";
    }
    ~Daemon() { Kill(); }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Starts the daemon and waits until it answers on the test's connection
    // (listening is not yet serving); whether it did.
    bool Start() {
        const std::string portText = std::to_string(port_);
        std::vector<std::string> args{program_, "-m", "1", "-T", "127.0.0.1", "-t", portText};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << program_;
            pid_ = 0;
            return false;
        }
        bool ended = false;
        Within(std::chrono::seconds(5), [&] {
            ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return ended || Reconnect();
        });
        if (ended) pid_ = 0;  // reaped: its id is no longer its own
        if (client_ >= 0) return true;
        Kill();
        return false;
    }
    void Kill() {
        Drop();
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // Stopped, the daemon's connections stay open and new ones are
    // accepted, but nothing answers.
    void Pause() { kill(pid_, SIGSTOP); }
    void Resume() { kill(pid_, SIGCONT); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // One command on the test's own connection and its answer's lines;
    // empty when the daemon does not answer within two seconds (the
    // connection is then made anew for the next command, so that a late
    // answer is not taken for another's).
    std::vector<std::string> Ask(const std::string& command, int lines) {
        std::vector<std::string> answer;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (client_ < 0 && !Reconnect()) continue;
            const Answered how = Command(client_, command, lines, answer);
            if (how == Answered::Whole) return answer;
            Drop();
            if (how == Answered::Silent) return {};
        }
        return {};
    }

private:
    // The test's connection made anew: taken once the daemon has answered
    // a query of the frequency or the position on it.
    bool Reconnect() {
        Drop();
        client_ = ConnectTo(port_);
        if (client_ < 0) return false;
        std::vector<std::string> answer;
        const int lines = program_ == "rotctld" ? 2 : 1;
        if (Command(client_, program_ == "rotctld" ? "p" : "f", lines, answer) == Answered::Whole &&
            static_cast<int>(answer.size()) == lines)
            return true;
        Drop();
        return false;
    }
    void Drop() {
        if (client_ >= 0) close(client_);
        client_ = -1;
    }

    std::string program_;
    int port_;
    pid_t pid_ = 0;
    int client_ = -1;
};

}  // namespace kiertola::testing::held_daemon

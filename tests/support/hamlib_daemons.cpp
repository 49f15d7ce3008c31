/*
 * Runs a Hamlib daemon as a child process on a loopback port and puts commands to it, each on a
 * connection of its own. Start spawns the child and repeats Ask through Within until a line comes
 * back, so a test can query it at once. Kill, Pause and Resume act on the process id that Start
 * stores, and do nothing once Kill has set it to 0.
 */
#include "hamlib_daemons.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace kiertola::testing {

using namespace std::chrono_literals;

// The last check after the deadline catches a condition that came true during the final sleep. A
// slow check can overrun the limit, as it is not interrupted.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& check) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return check();
}

// Binding to port 0 makes the kernel choose; the socket is closed again so that the daemon can
// bind the port itself.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

std::vector<std::string> Ask(int port, const std::string& command, int lines) {
    const int fd = ConnectLoopback(port);
    if (fd < 0) return {};
    // The limit holds for each read, so a silent daemon ends the loop below.
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const std::string line = command + "\n";
    (void)!write(fd, line.data(), line.size());
    // The last element is the line still being read. With lines = 1, "145000000\n" gives two
    // elements, which ends the loop, and the empty second one is dropped, as is a line cut short.
    std::vector<std::string> answer(1);
    char c = 0;
    while (static_cast<int>(answer.size()) <= lines && read(fd, &c, 1) == 1) {
        if (c == '\n')
            answer.emplace_back();
        else
            answer.back() += c;
    }
    close(fd);
    answer.pop_back();
    return answer;
}

Daemon::Daemon(std::string program, int port, int model, std::string device)
    : program_(std::move(program)), port_(port), model_(model), device_(std::move(device)) {
    Start();
}

void Daemon::Start() {
    std::vector<std::string> args{program_,    "-m", std::to_string(model_), "-T",
                                  "127.0.0.1", "-t", std::to_string(port_)};
    // Done before argv is filled, because growing args could move the strings it points into.
    if (!device_.empty()) args.insert(args.end(), {"-r", device_});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&pid_, program_.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // Listening is not yet serving: the daemon is ready once it answers a
    // query of the position or the frequency.
    const std::string query = program_ == "rotctld" ? "p" : "f";
    ASSERT_TRUE(Within(5s, [&] { return !Ask(port_, query, 1).empty(); })) << program_ << " does not answer";
}

// SIGKILL also ends a paused daemon, and waitpid reaps it before its id is forgotten.
void Daemon::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

void Daemon::Pause() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void Daemon::Resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

}  // namespace kiertola::testing

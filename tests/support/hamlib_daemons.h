// Hamlib's daemons for tests: rotctld or rigctld started on a free loopback
// port, taken as ready once it answers a query, stopped by its process id;
// and the small socket helpers that talk to them on connections of their own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kiertola::testing {

// Calls the check until it holds or the time is up; whether it held.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& check);

// A loopback port free at the moment: bound as port 0, then let go.
int FreePort();

// A connection to the loopback port, or -1.
int ConnectLoopback(int port);

// One command to a daemon on a connection of its own, and its answer's
// lines (up to `lines` of them; fewer when it answers no more within 2 s).
std::vector<std::string> Ask(int port, const std::string& command, int lines);

// rotctld or rigctld on a loopback port, with the model (the dummy, 1, by
// default) and, for a model that needs one, its device (another daemon's
// HOST:PORT for the network model 2). Started at once; stopped by its
// process id when it goes.
class Daemon {
public:
    Daemon(std::string program, int port, int model = 1, std::string device = {});
    ~Daemon() { Kill(); }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Starts it again (after Kill); a test assertion fails when it does not answer.
    void Start();
    void Kill();
    void Pause();   // SIGSTOP: its connections stay open and are accepted, but nothing answers
    void Resume();  // SIGCONT
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

private:
    std::string program_;
    int port_;
    int model_;
    std::string device_;
    pid_t pid_ = 0;
};

}  // namespace kiertola::testing

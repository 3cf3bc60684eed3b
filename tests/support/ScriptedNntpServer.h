// A news server on 127.0.0.1 (or every address) that answers from a script, for the replies a
// real server will not give on demand: a refusal in the middle of a
// session, a connection dropped inside a reply, a server that falls
// silent. It runs on a thread of its own, so the client under test can wait
// in its own event loop.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trovex::test {

class ScriptedNntpServer {
public:
    struct Reply {
        std::string text;     // sent as it stands (the caller writes the CR LF)
        bool close = false;   // the connection is closed after `text`
        bool silent = false;  // nothing is sent, the connection stays open
    };
    // The reply to one command line; the first matching rule wins.
    using Rule = std::function<bool(const std::string& command, Reply& reply)>;

    // `everyAddress`: listens on every local address, not only loopback.
    explicit ScriptedNntpServer(std::string greeting = "200 scripted server ready (posting ok)\r\n",
                                bool everyAddress = false);
    ~ScriptedNntpServer();
    ScriptedNntpServer(const ScriptedNntpServer&) = delete;
    ScriptedNntpServer& operator=(const ScriptedNntpServer&) = delete;

    int Port() const { return port_; }
    // Answers every command that starts with `prefix` with `reply`.
    void On(const std::string& prefix, Reply reply);
    void On(Rule rule);
    // The command lines received so far, in order.
    std::vector<std::string> Commands() const;

    // A multi-line reply: the status line, the lines dot-stuffed, ".".
    static std::string Multi(const std::string& status, const std::vector<std::string>& lines);

private:
    void Serve();
    void Converse(int fd);
    Reply Answer(const std::string& command);

    std::string greeting_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

}  // namespace trovex::test

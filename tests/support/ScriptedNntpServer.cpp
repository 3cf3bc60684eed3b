/*
 * Plays a news server from a list of rules on one background thread. The constructor opens the
 * listening socket and starts the thread, which takes one client at a time, cuts what arrives into
 * lines, looks up a reply for each and sends it. The test thread may add rules and read the
 * recorded commands meanwhile, so both lists are touched only under the mutex. The wake pipe ends
 * either wait when the object is destroyed.
 */
#include "ScriptedNntpServer.h"

#include "Sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace trovex::test {

ScriptedNntpServer::ScriptedNntpServer(std::string greeting, bool everyAddress) : greeting_(std::move(greeting)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(everyAddress ? INADDR_ANY : INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 4) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("scripted server: no socket on 127.0.0.1");
    // The address was bound with port 0, so the system chose a free port, which getsockname has
    // written into addr.
    port_ = ntohs(addr.sin_port);
    // Every reader gets the capabilities of a reading server, and QUIT works.
    On([](const std::string& c, Reply& r) {
        if (c != "CAPABILITIES") return false;
        r.text = Multi("101 Capability list:", {"VERSION 2", "READER", "AUTHINFO USER"});
        return true;
    });
    // Started last, since Serve uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedNntpServer::~ScriptedNntpServer() {
    char b = 0;
    // Nobody reads this byte, so the pipe stays readable: it ends Converse and then Serve as well,
    // and join can return.
    if (::write(wake_[1], &b, 1) < 0) {}
    thread_.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void ScriptedNntpServer::On(const std::string& prefix, Reply reply) {
    On([prefix, reply](const std::string& c, Reply& r) {
        if (c.rfind(prefix, 0) != 0) return false;
        r = reply;
        return true;
    });
}

void ScriptedNntpServer::On(Rule rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back(std::move(rule));
}

std::vector<std::string> ScriptedNntpServer::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::string ScriptedNntpServer::Multi(const std::string& status, const std::vector<std::string>& lines) {
    std::string out = status + "\r\n";
    // A line ".x" goes out as "..x", so that no text line can pass for the closing ".".
    for (const std::string& l : lines) out += (l.rfind('.', 0) == 0 ? "." : "") + l + "\r\n";
    return out + ".\r\n";
}

ScriptedNntpServer::Reply ScriptedNntpServer::Answer(const std::string& command) {
    // Held while the rules run, so a rule must not call On or Commands on this server: the mutex
    // is not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(command);
    Reply reply;
    for (const Rule& rule : rules_)
        if (rule(command, reply)) return reply;
    // Tested after the rules, so a test can script its own QUIT.
    if (command == "QUIT") return Reply{"205 bye\r\n", true};
    return Reply{"500 What?\r\n"};
}

void ScriptedNntpServer::Serve() {
    while (true) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A second client waits in the listen queue until this conversation ends.
        Converse(fd);
        ::close(fd);
    }
}

void ScriptedNntpServer::Converse(int fd) {
    SendAll(fd, greeting_);
    std::string buffer;
    bool silent = false;
    while (true) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        char chunk[4096];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t lf;
        // One read may hold several commands or part of one: "DATE\r\nQU" answers DATE and keeps
        // "QU" for the next read.
        while ((lf = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Reply reply = Answer(line);
            if (silent || reply.silent) {
                // Lasts for the rest of the connection; later commands are still recorded by
                // Answer.
                silent = true;
                continue;
            }
            SendAll(fd, reply.text);
            if (reply.close) return;
        }
    }
}

}  // namespace trovex::test

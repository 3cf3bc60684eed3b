/*
 * Sets up a private INN folder through the setup script, starts innd and, for TLS, nnrpd as child
 * processes, and waits until their ports answer. Group and cancel requests go through the ctlinnd
 * program, while articles are posted over a plain socket. The process ids kept by the constructor
 * drive the shutdown in the destructor, which also removes the folder. Failures are reported
 * through Reason() or return values.
 */
#include "InnServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "Command.h"
#include "Sockets.h"

namespace trovex::test {

namespace {

constexpr char kInnBin[] = "/usr/lib/news/bin/";

// Tries to connect up to 200 times with 50 ms between, so about ten seconds of waiting in all.
bool WaitForPort(int port, pid_t child) {
    for (int i = 0; i < 200; ++i) {
        int fd = ConnectLoopback(port);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // A child that has already ended, for example because exec failed, is noticed here and
        // reaped, which saves the rest of the wait.
        if (::waitpid(child, nullptr, WNOHANG) == child) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Waits for `pid` to end, at most `ms` milliseconds.
bool Reap(pid_t pid, int ms) {
    // Success also collects the exit status, so no zombie stays behind. A pid that is no longer a
    // child makes waitpid return -1, and the loop then runs its full time.
    for (int waited = 0; waited <= ms; waited += 20) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool AsRoot() { return ::geteuid() == 0; }

// The command line prefix that runs an INN program as the news user.
std::string AsNews(const std::string& dir) {
    // `env` is needed after setpriv, which would take a bare INNCONF=... word for the program to
    // run.
    std::string env = "INNCONF='" + dir + "/etc/inn.conf' ";
    if (AsRoot()) return "setpriv --reuid=news --regid=news --init-groups env " + env;
    return "env " + env;
}

}  // namespace

std::string InnServer::UniqueId(const std::string& tag) {
    // The process id and the time tell runs apart; the counter tells ids of the same second apart.
    static unsigned counter = 0;
    return "<" + tag + "." + std::to_string(::getpid()) + "." + std::to_string(std::time(nullptr)) + "." +
           std::to_string(++counter) + "@trovex.test>";
}

// Returns in the parent at once, with -1 when fork fails; the child never returns. Whether the
// program really started shows only in WaitForPort.
pid_t InnServer::Spawn(const std::vector<std::string>& argv, const std::string& logName) {
    std::string log = dir_ + "/" + logName;
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("INNCONF", (dir_ + "/etc/inn.conf").c_str(), 1);
    // Opened before setpriv changes the user, so the log is created with the rights of the test
    // process.
    std::FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
        ::dup2(fileno(out), 1);
        ::dup2(fileno(out), 2);
    }
    std::vector<std::string> full;
    // setpriv replaces itself with the program, so the pid from fork is the server's own and
    // signals reach it.
    if (AsRoot()) full = {"setpriv", "--reuid=news", "--regid=news", "--init-groups"};
    full.insert(full.end(), argv.begin(), argv.end());
    // These pointers refer to the strings in `full`, which must stay unchanged until exec.
    std::vector<char*> args;
    for (std::string& a : full) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Stops at the first failure with a reason and does not throw; until innd answers, innd_ stays -1
// and Available() is false.
InnServer::InnServer(bool tls) {
    if (::access((std::string(kInnBin) + "innd").c_str(), X_OK) != 0) {
        reason_ = "INN is not installed (scripts/deps.sh installs inn2)";
        return;
    }
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/trovex-inn-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        reason_ = "no temporary folder";
        return;
    }
    dir_ = tmpl;
    port_ = FreeLoopbackPort();
    if (tls) tlsPort_ = FreeLoopbackPort();
    int status = 0;
    // The script gets the TLS port as a further argument only with TLS; its error output is merged
    // in so that Reason() can show it.
    std::string out = RunCommand("bash '" TROVEX_SOURCE_DIR "/scripts/inn.sh' setup '" + dir_ + "' " +
                                     std::to_string(port_) + (tls ? " " + std::to_string(tlsPort_) : "") + " 2>&1",
                                 &status);
    if (status != 0) {
        reason_ = "scripts/inn.sh setup failed: " + out;
        return;
    }
    pid_t innd = Spawn({std::string(kInnBin) + "innd", "-f"}, "innd.out");
    if (innd < 0 || !WaitForPort(port_, innd)) {
        reason_ = "innd did not start (see " + dir_ + "/innd.out)";
        if (innd > 0) {
            ::kill(innd, SIGKILL);
            ::waitpid(innd, nullptr, 0);
        }
        return;
    }
    innd_ = innd;
    if (tls) {
        nnrpd_ = Spawn({std::string(kInnBin) + "nnrpd", "-D", "-f", "-b", "127.0.0.1", "-p",
                        std::to_string(tlsPort_), "-S"},
                       "nnrpd.out");
        if (nnrpd_ < 0 || !WaitForPort(tlsPort_, nnrpd_)) {
            reason_ = "nnrpd -S did not start (see " + dir_ + "/nnrpd.out)";
            nnrpd_ = -1;
        }
    }
}

InnServer::~InnServer() {
    if (nnrpd_ > 0) {
        ::kill(nnrpd_, SIGTERM);
        if (!Reap(nnrpd_, 5000)) {
            ::kill(nnrpd_, SIGKILL);
            ::waitpid(nnrpd_, nullptr, 0);
        }
    }
    if (innd_ > 0) {
        // innd notices SIGTERM only after minutes; its control channel at once.
        Ctlinnd("shutdown test-done");
        // The result of ctlinnd is not looked at: if the shutdown request failed, this wait runs
        // out and innd is killed.
        if (!Reap(innd_, 10000)) {
            ::kill(innd_, SIGKILL);
            ::waitpid(innd_, nullptr, 0);
        }
    }
    // With the variable set, even to an empty value, the folder stays, and with it the logs that
    // Reason() names.
    if (!dir_.empty() && std::getenv("TROVEX_KEEP_INN") == nullptr) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

// `args` is pasted into a shell command, so callers quote the names, which must not contain a
// single quote themselves.
bool InnServer::Ctlinnd(const std::string& args) {
    int status = 0;
    RunCommand(AsNews(dir_) + std::string(kInnBin) + "ctlinnd -s " + args + " >/dev/null 2>&1", &status);
    return status == 0;
}

// The flag y makes a group that accepts posts without moderation.
bool InnServer::NewGroup(const std::string& name) { return Ctlinnd("newgroup '" + name + "' y"); }

bool InnServer::Cancel(const std::string& messageId) { return Ctlinnd("cancel '" + messageId + "'"); }

std::string InnServer::Post(const std::string& messageId, const std::vector<std::string>& headers,
                            const std::vector<std::string>& body) {
    int fd = ConnectLoopback(port_);
    if (fd < 0) return "no connection";
    // The greeting has to be read first, or it would pass for the answer to IHAVE.
    std::string reply = ReadLine(fd);
    SendAll(fd, "IHAVE " + messageId + "\r\n");
    reply = ReadLine(fd);
    // 335 asks for the article; another reply, such as 435 for an unwanted one, is returned as the
    // result.
    if (reply.rfind("335", 0) != 0) {
        ::close(fd);
        return reply;
    }
    // The comparison is case-sensitive: "path: x" does not count as Path, and a second one would
    // be added.
    auto has = [&](const std::string& name) {
        for (const std::string& h : headers)
            if (h.rfind(name + ":", 0) == 0) return true;
        return false;
    };
    std::string text;
    for (const std::string& h : headers) text += h + "\r\n";
    if (!has("Message-ID")) text += "Message-ID: " + messageId + "\r\n";
    if (!has("Path")) text += "Path: trovex-test-poster\r\n";
    if (!has("Date")) {
        char date[64];
        std::time_t now = std::time(nullptr);
        std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", std::gmtime(&now));
        text += std::string("Date: ") + date + "\r\n";
    }
    if (!has("Lines")) text += "Lines: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n";
    // A leading dot is doubled, so ".sig" travels as "..sig"; a body line of one dot would
    // otherwise end the article.
    for (const std::string& l : body) text += (l.rfind('.', 0) == 0 ? "." : "") + l + "\r\n";
    text += ".\r\n";
    SendAll(fd, text);
    reply = ReadLine(fd);
    SendAll(fd, "QUIT\r\n");
    ReadLine(fd);
    ::close(fd);
    return reply;
}

}  // namespace trovex::test

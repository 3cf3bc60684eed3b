/*
 * Starts the Python page server as a child process and learns from its first output line which
 * port it listens on. Pages and the request log are exchanged through the temporary folder, so
 * both can be used while the server runs. The constructor returns only once the port is known and
 * throws otherwise; the destructor stops the child and waits for it.
 */
#include "PageServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "Command.h"

extern char** environ;

namespace trovex::test {

namespace {

const std::string kScript = std::string(TROVEX_TEST_SUPPORT_DIR) + "/page_server.py";

// The first line the server prints ("PORT n"), or empty when it says
// nothing within 20 s.
std::string FirstLine(int fd) {
    std::string line;
    char c;
    // Each byte gets its own wait of up to 20 s. Output that ends before a newline gives an empty
    // result, even if some characters had arrived.
    while (line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0 || ::read(fd, &c, 1) != 1) return {};
        line += c;
    }
    return line;
}

}  // namespace

// A throw from here skips the destructor, so each failure path has to close the pipe and end the
// child itself; folder_ is still cleaned up as a member.
PageServer::PageServer(Scheme scheme) : scheme_(scheme) {
    std::vector<std::string> args = {"/usr/bin/python3", kScript, folder_.Path()};
    if (scheme == Scheme::Https) {
        int status = -1;
        // A certificate for 127.0.0.1 that no authority signed.
        RunCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                   "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                       (folder_ / "key.pem") + "' -out '" + CertificateFile() + "' 2>/dev/null",
                   &status);
        if (status != 0) throw std::runtime_error("openssl could not make a certificate");
        args.insert(args.end(), {"--tls", CertificateFile(), folder_ / "key.pem"});
    }
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the server; the copy made on
    // descriptor 1 does not inherit that flag.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns the error number itself, so zero is success.
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("the page server could not be started");
    }
    // The parent's write end is closed by now, so a server that dies early shows as end of file
    // instead of a 20 s wait.
    std::string line = FirstLine(out[0]);
    ::close(out[0]);
    if (line.rfind("PORT ", 0) != 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the page server did not start: " + line);
    }
    // From "PORT 8080" this takes "8080"; stoi stops at the newline that is still attached.
    port_ = std::stoi(line.substr(5));
}

PageServer::~PageServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

// `path` is appended as it stands and needs its leading slash.
std::string PageServer::Url(const std::string& path) const {
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void PageServer::AddPage(const std::string& name, const std::string& html) const { folder_.Write(name, html); }

std::vector<std::string> PageServer::Requests() const {
    std::vector<std::string> lines;
    // Without a log file the list is empty.
    if (::access((folder_ / "requests.log").c_str(), F_OK) != 0) return lines;
    std::istringstream in(ReadFileText(folder_ / "requests.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string UpdatePageHtml(const std::vector<std::string>& metaLines) {
    std::string html = "<html>\r\n<head>\r\n<title>Trovex updates</title>\r\n";
    // The lines go in unescaped, so a test can also write malformed elements.
    for (const std::string& line : metaLines) html += line + "\r\n";
    return html + "</head>\r\n<body>Newest version</body>\r\n</html>\r\n";
}

}  // namespace trovex::test

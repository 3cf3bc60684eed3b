// A real news server for the tests: a private INN instance (scripts/inn.sh)
// on a free port of 127.0.0.1, started here as the news user and stopped by
// its process id with "ctlinnd shutdown". With TLS, nnrpd serves NNTPS on a
// second port with a self-signed certificate (CaFile()).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace trovex::test {

class InnServer {
public:
    // The user that scripts/inn.sh lets log in.
    static constexpr char kUser[] = "reader";
    static constexpr char kPassword[] = "secret-word";

    explicit InnServer(bool tls = false);
    ~InnServer();
    InnServer(const InnServer&) = delete;
    InnServer& operator=(const InnServer&) = delete;

    // False when INN cannot run here; Reason() says why.
    bool Available() const { return innd_ > 0; }
    const std::string& Reason() const { return reason_; }

    int Port() const { return port_; }
    int TlsPort() const { return tlsPort_; }
    std::string CaFile() const { return dir_ + "/tls/cert.pem"; }

    bool NewGroup(const std::string& name);
    // Removes an article from the spool (no cancel message).
    bool Cancel(const std::string& messageId);
    // Offers an article to innd (IHAVE); the headers get Path, Date and
    // Lines (the body's line count) when they lack them. Returns the
    // server's reply line.
    std::string Post(const std::string& messageId, const std::vector<std::string>& headers,
                     const std::vector<std::string>& body);
    // A Message-ID no other run has used (innd drops duplicates silently).
    static std::string UniqueId(const std::string& tag);

private:
    bool Ctlinnd(const std::string& args);
    pid_t Spawn(const std::vector<std::string>& argv, const std::string& logName);

    std::string dir_;
    std::string reason_;
    int port_ = 0;
    int tlsPort_ = 0;
    pid_t innd_ = -1;
    pid_t nnrpd_ = -1;
};

}  // namespace trovex::test

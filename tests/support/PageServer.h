// A real web server on 127.0.0.1 for the update check's tests: the Python
// script page_server.py beside this file, started for one test and stopped
// by its process id. It serves the files of its own temporary folder under
// /pages/ and the fixed misbehaving routes its script lists.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace trovex::test {

class PageServer {
public:
    // Plain HTTP, or HTTPS with a self-signed certificate made for the run
    // (see CertificateFile).
    enum class Scheme { Http, Https };
    explicit PageServer(Scheme scheme = Scheme::Http);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" + `path` (https for an HTTPS server).
    std::string Url(const std::string& path) const;
    // Puts a page under /pages/`name`.
    void AddPage(const std::string& name, const std::string& html) const;
    // The request targets received so far, oldest first.
    std::vector<std::string> Requests() const;
    // The server's certificate (HTTPS only).
    std::string CertificateFile() const { return folder_ / "cert.pem"; }

private:
    TempDir folder_;
    Scheme scheme_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// An update page whose META lines carry `metaLines` (each a full element).
std::string UpdatePageHtml(const std::vector<std::string>& metaLines);

}  // namespace trovex::test

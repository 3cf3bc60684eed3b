/*
 * Fetches a news server's LIST reply into a temporary file beside the list file and turns it into
 * a sorted file of bare group names. Run goes from the confirmation through connection, optional
 * login and listing to Convert, which reads the raw file back. Failures after the first
 * confirmation leave through Fail, which drops the connection and the raw file. Abort may arrive
 * while Run waits, because the waits poll aborted_.
 */
#include "GroupListRefresh.h"

#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "AtomicFile.h"
#include "RefreshHost.h"

namespace trovex {

namespace {

constexpr char kConfirm[] = "Retrieving the newsgroups list might take several minutes to complete -\n.. .. .. proceed?";
constexpr char kConnectionFailed[] = "Connection failed.";

}  // namespace

// A dot starts an extension only inside the last path component and not as its first character:
// "/a/groups.txt" gives "/a/groups.BAK", but "/a.d/groups" and "/a/.groups" get ".BAK" added.
// Without a slash, npos + 1 wraps to 0, so ".groups" is caught by the last test too.
std::string GroupListRefresh::BackupName(const std::string& listFile) {
    std::size_t slash = listFile.rfind('/');
    std::size_t dot = listFile.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return listFile + ".BAK";
    return listFile.substr(0, dot) + ".BAK";
}

// "misc.test 200 101 y" gives "misc.test"; a line without a blank is taken whole, and one that
// starts with a blank gives "". A lone "." gives "" as well.
std::string GroupListRefresh::GroupOfListLine(const std::string& line) {
    std::size_t end = line.find_first_of(" \t");
    std::string name = line.substr(0, end);
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return {};
    return name == "." ? std::string() : name;
}

void GroupListRefresh::Abort() {
    aborted_ = true;
    client_.Abort();
}

// An empty text fails without a message, as after a declined login question.
GroupListRefresh::Result GroupListRefresh::Fail(const std::string& text) {
    client_.Abort();
    if (!raw_.empty()) std::remove(raw_.c_str());
    raw_.clear();
    running_ = false;
    if (!text.empty()) host_.Message(NewsMessageKind::Error, "Error", text);
    return Result::Failed;
}

GroupListRefresh::Result GroupListRefresh::Run(const NntpClient::Endpoint& server, const std::string& user,
                                               const std::string& password, const std::string& listFile) {
    if (!host_.Confirm("Please confirm", kConfirm)) return Result::NotConfirmed;
    running_ = true;
    aborted_ = capped_ = false;
    counter_ = -1;
    bytes_ = 0;
    count_ = 0;
    auto cancelled = [this] { return aborted_; };

    client_.Connect(server);
    if (!user.empty()) {
        if (!client_.WaitReady(cancelled)) return Fail(kConnectionFailed);
        std::string question = client_.PlainLoginQuestion();
        if (!question.empty() && !host_.Confirm("Please confirm", question)) return Fail("");
        client_.Authenticate(QByteArray::fromStdString(user), QByteArray::fromStdString(password));
    }
    if (!client_.WaitReady(cancelled)) return Fail(kConnectionFailed);

    counter_ = 0;
    host_.Status("Connecting..");
    int fd = CreateTempFile(FolderOf(listFile), raw_);
    if (fd < 0) return Fail("Cannot create a file beside " + listFile + ": " + std::strerror(errno));
    QFile raw;
    raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QMetaObject::Connection lines = QObject::connect(&client_, &NntpClient::MessageLine, &client_, [&](const QByteArray& line) {
        ++counter_;
        bytes_ += static_cast<std::uint64_t>(line.size()) + 2;
        if (counter_ % 50 == 0) host_.Status("Total groups retrieved so far: " + std::to_string(counter_));
        // The limits are checked as the lines arrive, so an endless reply is cut off early.
        // capped_ tells this abort from one by the user or the network.
        if (static_cast<std::uint64_t>(counter_) > maxLines_ || bytes_ > maxBytes_) {
            capped_ = true;
            client_.Abort();
        }
    });
    client_.List(&raw);
    bool done = client_.WaitReady(cancelled);
    QObject::disconnect(lines);
    raw.close();
    // Tested before `done`, so that the reader is told about the limit and not about a failed
    // connection.
    if (capped_)
        return Fail("The server's group list is longer than " + std::to_string(maxLines_) + " lines or " +
                    std::to_string(maxBytes_ >> 20) + " MB; it was not taken.");
    if (!done) return Fail(kConnectionFailed);
    if (client_.StatusCode() != 215 || client_.LastError() != 0)
        return Fail("The server refused the group list: " + client_.LastResponse().toStdString());

    host_.Status("Updating " + std::to_string(counter_) + " groups..");
    client_.Quit();
    client_.WaitReady(cancelled);
    client_.Abort();
    if (!Convert(listFile)) return Fail("Cannot write " + listFile + ": " + std::strerror(errno));
    host_.Status("Finished.");
    std::remove(raw_.c_str());
    raw_.clear();
    running_ = false;
    return Result::Refreshed;
}

bool GroupListRefresh::Convert(const std::string& listFile) {
    std::ifstream in(raw_, std::ios::binary);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string name = GroupOfListLine(line);
        if (!name.empty()) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    std::string text;
    // The last name gets its line end too: GroupList ignores a last line without one.
    for (const std::string& n : names) text += n + "\r\n";
    count_ = names.size();
    // The previous list becomes the .BAK file; the new one replaces it in
    // one step, so a failure leaves the previous list in place.
    std::string backup = BackupName(listFile);
    // link() fails when its target exists, so the older backup goes first. The hard link keeps the
    // old bytes reachable once the list file's name is replaced. ENOENT means there was no list to
    // keep; after other errors, such as a file system without hard links, the bytes are copied.
    std::remove(backup.c_str());
    if (::link(listFile.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
        std::ifstream old(listFile, std::ios::binary);
        std::ofstream copy(backup, std::ios::binary | std::ios::trunc);
        copy << old.rdbuf();
    }
    return WriteFileAtomically(listFile, text);
}

}  // namespace trovex

// One newsgroup grab session: connect to the configured news server, walk
// the configured groups, list the newest articles large enough to carry an
// attachment in each group's pending list, then fetch the pending articles
// and decode their attachments into the group's folder.
//
// Everything runs on the calling thread. Each request waits in WaitReady,
// an event loop of its own, so the host's events (its stop button, its
// timers) run while the server answers.
//
// Files, all in the download root: NewsGrab.LOG (every action line of the
// session), NewsGrab.ERR (appended: session starts, failed waits, refused
// articles), Trovex.Data (with LogFile: the raw text of the last HEAD or
// BODY reply), and GROUP.Pend per group (its pending list). The settings
// file gets each group's article counters, [NNTP_Grps] POS_Curr and
// POS_Last.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ArticleReceiver.h"
#include "NewsHost.h"
#include "NntpClient.h"
#include "PendingList.h"

namespace trovex {

struct AppSettings;

class NewsSession {
public:
    enum class Result {
        Ran,            // the session connected and walked the groups
        Unconfigured,   // the server is still the default one
        NoConnection,   // no connection to the server
        LoginRefused,   // the server refused the login
        LoginDeclined,  // the user did not want the login to travel unencrypted
        Failed,         // a file could not be written; the session ended early
    };

    // The header scan covers at most this many of a group's newest articles.
    static constexpr std::int64_t kScanWindow = 151;

    // `settingsFile` is the file the group counters are written to.
    NewsSession(AppSettings& settings, std::string settingsFile, NewsHost& host);
    ~NewsSession();

    // Runs a whole session and returns when it has ended.
    Result Run();
    bool Running() const { return running_; }

    // The user confirmed a stop: the waits end, the connection is aborted.
    void Stop();
    // The running header scan ends after the current article and no later
    // group is scanned in this session.
    void StopFilling();
    // The window closes: the session ends and the connection goes.
    void Shutdown();

    PendingList& Pending() { return pending_; }
    // Writes the pending list to the file of the group it belongs to (none
    // before the first group).
    void SavePending();
    NntpClient& Client() { return client_; }
    const std::string& DownloadRoot() const { return downloadRoot_; }
    const std::string& GroupFolder() const { return groupFolder_; }

    // A valid newsgroup name, fit to become a folder and file name: not
    // empty, components between dots not empty, no blank, control
    // character, "/" or "\".
    static bool ValidGroupName(const std::string& name);
    // Computes DownloadRoot and GroupFolder for `group` ("" for none) from
    // DL_Path and SaveExpand, and creates the group folder.
    void SetGroup(const std::string& group);

private:
    struct End {};  // ends the session from deep inside (the clean-up runs)

    void ConnectEvents();
    void Action(const std::string& text);
    void ErrLine(const std::string& text);
    bool WaitReady();
    QIODevice* OpenRawDataStream();
    void CloseRawDataStream();
    Result Login();
    bool ProcessGroup(int index, const std::string& name);
    void HeaderScan(std::int64_t& current, std::int64_t start, std::int64_t last);
    void DownloadPhase();
    void EndOfArticle(int status);
    void AttachmentOpened(const std::string& name);
    void DropRow(std::uint64_t id, const std::string& errText);
    void WriteCounter(int index, const char* suffix, std::int64_t value);
    std::int64_t ReadCounter(int index, const char* suffix);
    void OnMessageLine(const QByteArray& line);
    void OnRequestDone(NntpClient::Request request, int error);
    void UpdateStatistics();
    void Cleanup();

    AppSettings& settings_;
    std::string settingsFile_;
    NewsHost& host_;
    NntpClient client_;
    PendingList pending_;
    ArticleReceiver receiver_;
    QTimer statsTimer_;
    QFile raw_;
    std::FILE* log_ = nullptr;

    std::string downloadRoot_, groupFolder_, groupName_;
    bool running_ = false;
    bool connected_ = false;
    bool stopFilling_ = false;
    bool bodyMode_ = false;
    QDateTime sessionStart_, groupStart_;
    std::int64_t messagesChecked_ = 0;
    std::int64_t bytesRead_ = 0;
    std::int64_t lineCount_ = -1;
    std::int64_t lineCounter_ = 0;
    std::string subject_, sender_, sizeText_;
    ArticleInfo current_, previous_;
};

}  // namespace trovex

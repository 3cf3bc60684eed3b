/*
 * Runs one pass over the subscribed newsgroups: Run connects, logs in if a name is set, and hands
 * the groups to ProcessGroup one by one. HeaderScan turns suitable article headers into rows of
 * the pending list, and DownloadPhase takes rows from its front and feeds their bodies to
 * receiver_. Replies arrive through client_'s signals while WaitReady waits, so the handlers pass
 * results on in members such as lineCount_, subject_ and bodyMode_, which have to be set before a
 * request is sent. The list and the article counters are stored between sessions.
 */
#include "NewsSession.h"

#include <sys/stat.h>

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

namespace trovex {

namespace {

constexpr char kUnconfigured[] =
    "The Newsgroup Grabber seems still to be unconfigured.\n\nPlease click the \"Internet Scanning Options\" in the "
    "main menu\nand enter the Newsserver of your Internet Service Provider and\nthe Newsgroups you want to be "
    "scanned there.";
constexpr char kCouldNotConnect[] =
    "Couldn't connect -\nplease check if your Newsgroup-Grabber settings are correct\nand ensure you have an active "
    "Internet connection...";

std::string Num(std::int64_t v) { return std::to_string(v); }

// Strips blanks only; TABs and other white space stay. A text of blanks alone gives "".
std::string Trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string Bytes(const QByteArray& a) { return a.toStdString(); }

// A whole decimal number, as a pending row's article number must be.
bool ParseArticleNumber(const std::string& text, std::int64_t& value) {
    // 18 digits stay below the limit of a signed 64-bit number (about 9.2e18), so the loop cannot
    // overflow. After a failure `value` may hold the digits read so far ("12a" leaves 12), so
    // callers have to go by the return value.
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Hours and minutes, seconds dropped: 3725 seconds are 62 whole minutes and give "01:02". From 100
// hours on the first field simply grows wider.
std::string Duration(const QDateTime& from) {
    qint64 minutes = from.secsTo(QDateTime::currentDateTime()) / 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .toStdString();
}


}  // namespace

// The receiver reports an opened attachment through the callback, which runs while a body is still
// arriving. The empty group makes the download root the current folder until a group is selected.
NewsSession::NewsSession(AppSettings& settings, std::string settingsFile, NewsHost& host)
    : settings_(settings),
      settingsFile_(std::move(settingsFile)),
      host_(host),
      receiver_([this](const std::string& name) { AttachmentOpened(name); }) {
    statsTimer_.setInterval(1000);
    QObject::connect(&statsTimer_, &QTimer::timeout, &client_, [this] { UpdateStatistics(); });
    ConnectEvents();
    SetGroup("");
}

NewsSession::~NewsSession() {
    if (log_) std::fclose(log_);
}

bool NewsSession::ValidGroupName(const std::string& name) {
    // Longer names do not fit a file name with ".Pend" behind them.
    if (name.empty() || name.size() > 200) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    // Walks the parts between the dots and refuses an empty one, so ".a", "a..b" and "a." fail,
    // and with them "." and "..". For "a." the first round moves start to 2, which is the name's
    // size, and the second round returns false.
    std::size_t start = 0;
    while (true) {
        std::size_t dot = name.find('.', start);
        if (dot == start || (dot == std::string::npos && start == name.size())) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// downloadRoot_ holds the logs and the .Pend files; groupFolder_ takes the attachments and is a
// subfolder of it only with SaveExpand set. Both end in a single "/", whether or not DL_Path
// already does, so names can be appended directly. mkpath creates the missing parents, hence the
// root as well.
void NewsSession::SetGroup(const std::string& group) {
    groupName_ = group;
    downloadRoot_ = CollapseRuns(settings_.DL_Path + "/", '/');
    groupFolder_ = CollapseRuns(settings_.DL_Path + "/" + (settings_.SaveExpand && !group.empty() ? group + "/" : ""), '/');
    QDir().mkpath(QString::fromStdString(groupFolder_));
}

void NewsSession::ConnectEvents() {
    QObject::connect(&client_, &NntpClient::SessionConnected, &client_, [this](int status) {
        host_.SetConnected(true);
        host_.AddStatusLine("Connected, StatusCode = " + Num(status));
        host_.AddStatusLine(Bytes(client_.LastResponse()));
    });
    QObject::connect(&client_, &NntpClient::SessionClosed, &client_, [this] {
        host_.SetConnected(false);
        host_.AddStatusLine("Connection closed");
    });
    QObject::connect(&client_, &NntpClient::DataAvailable, &client_,
                     [this](const QByteArray& line) { host_.AddStatusLine("Data: " + Bytes(line)); });
    QObject::connect(&client_, &NntpClient::MessageBegin, &client_, [this] {
        // Restarted for each message, because the message gauge sets this count against the
        // article's own "Lines:" value.
        lineCounter_ = 0;
        host_.AddStatusLine("Message begin");
    });
    QObject::connect(&client_, &NntpClient::MessageEnd, &client_, [this] {
        lineCounter_ = 0;
        host_.AddStatusLine("Message End");
    });
    QObject::connect(&client_, &NntpClient::MessageLine, &client_,
                     [this](const QByteArray& line) { OnMessageLine(line); });
    QObject::connect(&client_, &NntpClient::RequestDone, &client_,
                     [this](NntpClient::Request request, int error) { OnRequestDone(request, error); });
}

void NewsSession::OnRequestDone(NntpClient::Request request, int error) {
    host_.AddStatusLine("Request done. LastResponse = " + Bytes(client_.LastResponse()));
    host_.AddStatusLine(error != 0 ? "Error #" + Num(error) : "No error");
    using R = NntpClient::Request;
    switch (request) {
    case R::Group:
        host_.AddStatusLine("ArticleEstimated = " + Num(client_.ArticleEstimated()));
        host_.AddStatusLine("ArticleFirst     = " + Num(client_.ArticleFirst()));
        host_.AddStatusLine("ArticleLast      = " + Num(client_.ArticleLast()));
        break;
    case R::Head:
    case R::Body:
    case R::Next:
        host_.AddStatusLine("ArticleNumber    = " + Num(client_.ArticleNumber()));
        host_.AddStatusLine("ArticleID        = <" + Bytes(client_.ArticleId()) + ">");
        break;
    case R::Quit:
    case R::Abort:
    case R::Auth: break;
    default: host_.AddStatusLine("Unknown request type."); break;
    }
    // Each finished request ends its raw dump, whether it succeeded or not; the next HEAD or BODY
    // opens the file anew.
    CloseRawDataStream();
}

// Serves both headers and bodies, told apart by bodyMode_. Header lines leave their values in
// members for the code that waits for the HEAD; body lines go straight to the receiver.
void NewsSession::OnMessageLine(const QByteArray& line) {
    bytesRead_ += line.size();
    ++lineCounter_;
    if (!bodyMode_) {
        std::string_view l(line.constData(), static_cast<std::size_t>(line.size()));
        // "Lines: 1200" gives 1200. The min() keeps substr within range when nothing follows the
        // colon, which then reads as 0. An article without this header leaves lineCount_ at the -1
        // set before the request.
        if (l.rfind("Lines:", 0) == 0) {
            // Up to 10 characters from the 8th on; anything else reads as 0.
            std::string digits = Trimmed(l.substr(std::min<std::size_t>(7, l.size()), 10));
            std::int64_t v = 0;
            lineCount_ = ParseArticleNumber(digits, v) ? v : 0;
        } else if (l.rfind("Subject:", 0) == 0) {
            subject_ = std::string(l.substr(std::min<std::size_t>(9, l.size())));
        } else if (l.rfind("From:", 0) == 0) {
            sender_ = std::string(l.substr(std::min<std::size_t>(6, l.size())));
        }
        host_.AddStatusLine("Line: " + std::string(l));
        return;
    }
    // Without a positive line count there is nothing to divide by, and the gauge stays as it is.
    // The header's count is the poster's claim, so a longer body is held at 100.
    if (lineCount_ > 0) host_.SetGauge(NewsGauge::Message, static_cast<int>(std::min<std::int64_t>(100, lineCounter_ * 100 / lineCount_)));
    receiver_.Line(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
}

void NewsSession::UpdateStatistics() {
    host_.SetText(NewsText::OnlineTotal, Duration(sessionStart_));
    // Until the first group has been opened groupStart_ is invalid and its text is left alone.
    if (groupStart_.isValid()) host_.SetText(NewsText::OnlineInGroup, Duration(groupStart_));
    host_.SetText(NewsText::MsgsChecked, Num(messagesChecked_));
}

// Flushed line by line, so the log can be read while the session runs and survives a crash of the
// program.
void NewsSession::Action(const std::string& text) {
    host_.ShowAction(text);
    if (log_) {
        std::fputs(text.c_str(), log_);
        std::fputc('\n', log_);
        std::fflush(log_);
    }
}

// Opened in append mode and closed again for each line, so this file grows over the sessions,
// while NewsGrab.LOG starts afresh with each Run. If it cannot be opened the line is dropped
// silently.
void NewsSession::ErrLine(const std::string& text) {
    std::FILE* f = std::fopen((downloadRoot_ + "NewsGrab.ERR").c_str(), "ab");
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

// False means a stop request as well as a failed connection; callers then back out without sending
// more. The state written to the error file shows how far the connection had come.
bool NewsSession::WaitReady() {
    if (client_.WaitReady([this] { return settings_.StopFlag; })) return true;
    switch (client_.GetState()) {
    case NntpClient::State::NotConnected: ErrLine("NNTP: not connected.."); break;
    case NntpClient::State::DnsLookup: ErrLine("NNTP: DNS Lookup.."); break;
    case NntpClient::State::WaitingBanner: ErrLine("NNTP: waiting for Banner.."); break;
    default: ErrLine("NNTP: waiting for response.."); break;
    }
    return false;
}

// Null means no raw copy is wanted. The file is truncated at each opening, so it holds the data of
// the latest request and not of the whole session. The End thrown on failure unwinds to Run, which
// reports Failed after the usual cleanup.
QIODevice* NewsSession::OpenRawDataStream() {
    CloseRawDataStream();
    if (!settings_.LogFile) return nullptr;
    raw_.setFileName(QString::fromStdString(downloadRoot_ + "Trovex.Data"));
    if (!raw_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        host_.AddStatusLine(raw_.errorString().toStdString());
        throw End{};
    }
    return &raw_;
}

void NewsSession::CloseRawDataStream() {
    if (raw_.isOpen()) raw_.close();
}

// The flag comes first, so that a wait in progress and the loops around it see the stop when the
// connection drops. QUIT is sent only if the abort has left the connection up.
void NewsSession::Stop() {
    settings_.StopFlag = true;
    if (client_.IsConnected()) client_.Abort();
    if (client_.IsConnected()) client_.Quit();
}

// Only Run resets the flag, so after this the remaining groups of the session skip their header
// scan too.
void NewsSession::StopFilling() { stopFilling_ = true; }

void NewsSession::Shutdown() { Stop(); }

// The single entry to a session; it returns when the session is over, with host events handled
// during its waits. Apart from the unconfigured case, which returns before anything is opened, all
// ways out pass through Cleanup, exceptions of the two caught types included.
NewsSession::Result NewsSession::Run() {
    lineCount_ = -1;
    bodyMode_ = false;
    receiver_.Abandon();
    settings_.StopFlag = false;
    stopFilling_ = false;
    sessionStart_ = QDateTime::currentDateTime();
    groupStart_ = QDateTime();
    connected_ = false;

    if (settings_.Server == kDefaultNewsServer) {
        host_.ShowMessage(NewsMessageKind::Warning, kUnconfigured);
        settings_.StopFlag = true;
        host_.CloseWindow();
        return Result::Unconfigured;
    }

    running_ = true;
    host_.SetRunning(true);
    // Repeated here because the download settings may have changed since the constructor ran, and
    // because the root has to exist before the two log files are opened in it.
    SetGroup(groupName_);
    QLocale locale;
    ErrLine("Session: " + QDateTime::currentDateTime()
                              .toString(locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                        locale.timeFormat(QLocale::LongFormat))
                              .toStdString());
    host_.ClearStatus();
    log_ = std::fopen((downloadRoot_ + "NewsGrab.LOG").c_str(), "wb");
    if (!log_)
        host_.ShowMessage(NewsMessageKind::Error,
                          "Cannot create " + downloadRoot_ + "NewsGrab.LOG: " + std::strerror(errno));
    Action("Connecting..");

    NntpClient::Endpoint endpoint;
    endpoint.host = QString::fromStdString(Trimmed(settings_.Server));
    // A port outside 1 to kMaxPort falls back to the standard one: 563 for NNTP over TLS, 119 for
    // plain NNTP. In the same way a timeout of 0 or less becomes 60 seconds.
    endpoint.port = static_cast<quint16>(settings_.Port > 0 && settings_.Port <= kMaxPort ? settings_.Port
                                                                                         : (settings_.TLS ? 563 : 119));
    endpoint.tls = settings_.TLS;
    endpoint.caFile = QString::fromStdString(settings_.CAFile);
    endpoint.timeoutSeconds = settings_.Timeout > 0 ? settings_.Timeout : 60;
    client_.Connect(endpoint);

    Result result = Result::Ran;
    try {
        Result login = Result::Ran;
        // If this first wait fails, login stays Ran and the wait below meets the failure, so a
        // lost connection is reported in one place.
        if (!settings_.Name.empty() && WaitReady()) login = Login();
        if (login != Result::Ran) {
            result = login;
        } else {
            if (!WaitReady()) {
                // The log is closed before the message waits for the user; Cleanup's last action
                // line then reaches the host alone.
                if (log_) std::fclose(log_);
                log_ = nullptr;
                std::string why = client_.ErrorText().toStdString();
                host_.ShowMessage(NewsMessageKind::Warning, kCouldNotConnect + (why.empty() ? "" : "\n\n(" + why + ")"));
                result = Result::NoConnection;
            } else {
                Action("Connected OK..");
                connected_ = true;
                statsTimer_.start();
                // Groups are stored under "0", "1", "2" and so on, and the first empty or absent
                // entry ends the list: with 0, 1 and 3 present, 3 is not reached.
                for (int i = 0;; ++i) {
                    if (settings_.StopFlag) break;
                    std::string name =
                        IniFile(settingsFile_).ReadString(section::NNTP_Grps, std::to_string(i), "");
                    if (name.empty()) break;
                    if (!ProcessGroup(i, name)) break;
                }
            }
        }
    } catch (const End&) {
        result = Result::Failed;
    } catch (const IniWriteError& e) {
        host_.ShowMessage(NewsMessageKind::Error, e.what());
        result = Result::Failed;
    }
    Cleanup();
    return result;
}

// The password problem and the question about a plain login come before Authenticate, so declining
// sends no credentials. Status 281 is the protocol's "authentication accepted"; another status is
// logged in both files and shown.
NewsSession::Result NewsSession::Login() {
    if (!settings_.PassProblem.empty()) host_.ShowMessage(NewsMessageKind::Warning, settings_.PassProblem);
    std::string question = client_.PlainLoginQuestion();
    if (!question.empty() && !host_.Confirm(question)) return Result::LoginDeclined;
    client_.Authenticate(QByteArray::fromStdString(settings_.Name), QByteArray::fromStdString(settings_.Pass));
    // A wait that fails here is the connection's failure, reported as such.
    if (!WaitReady()) return Result::Ran;
    if (client_.StatusCode() == 281) return Result::Ran;
    std::string text = "Login refused: " + Bytes(client_.LastResponse());
    Action(text);
    ErrLine(text);
    host_.ShowMessage(NewsMessageKind::Error, text);
    return Result::LoginRefused;
}

// The closing action line has to come before the log is closed. Abandon drops an attachment that
// was still being received. connected_ guards the final statistics, which mean nothing if no
// connection was made.
void NewsSession::Cleanup() {
    statsTimer_.stop();
    if (connected_) UpdateStatistics();
    Action("Termination requested.");
    receiver_.Abandon();
    CloseRawDataStream();
    if (log_) std::fclose(log_);
    log_ = nullptr;
    running_ = false;
    host_.SetRunning(false);
    settings_.StopFlag = true;
}

// A missing or malformed entry reads as 0, which ProcessGroup then raises to the group's first
// article.
std::int64_t NewsSession::ReadCounter(int index, const char* suffix) {
    std::string text = IniFile(settingsFile_).ReadString(section::NNTP_Grps, std::to_string(index) + suffix, "0");
    std::int64_t v = 0;
    return ParseArticleNumber(Trimmed(text), v) ? v : 0;
}

void NewsSession::WriteCounter(int index, const char* suffix, std::int64_t value) {
    IniFile(settingsFile_).WriteString(section::NNTP_Grps, std::to_string(index) + suffix, Num(value));
}

// Called after the scan and again after the downloads, so the rows found by a scan are on disk
// before the first body is fetched. A failed write is logged and the session goes on.
void NewsSession::SavePending() {
    if (groupName_.empty()) return;
    if (!pending_.Save(downloadRoot_ + groupName_ + ".Pend")) {
        std::string text = "Cannot write " + downloadRoot_ + groupName_ + ".Pend: " + std::strerror(errno);
        Action(text);
        ErrLine(text);
    }
}

// True lets Run go on to the next group, also when this one was skipped; false ends the round over
// the groups, as after a stop or a lost connection.
bool NewsSession::ProcessGroup(int index, const std::string& name) {
    host_.SetText(NewsText::GroupLabel, name);
    Action("retrieving data from subscribed group #" + Num(index) + " [" + name + "] ..");
    std::string group = Trimmed(name);
    if (!ValidGroupName(group)) {
        // Such a name would become a folder or file outside the download root.
        std::string text = "invalid group name \"" + PendingList::CellText(name) + "\" ..";
        Action(text);
        ErrLine(text);
        return true;
    }
    client_.Group(QByteArray::fromStdString(group));
    if (!WaitReady()) return false;
    // 211 means the group is selected. Any other reply, such as 411 for an unknown group, skips it
    // before its counters or folders are touched.
    if (client_.StatusCode() != 211) return true;

    std::int64_t last = client_.ArticleLast();
    // Articles below the server's first number have expired: with a first article of 1000, a
    // stored 1500 starts at 1500, but a stored 500 starts at 1000.
    std::int64_t start = std::max<std::int64_t>(client_.ArticleFirst(), ReadCounter(index, key::CurrSuffix));
    WriteCounter(index, key::LastSuffix, last);
    WriteCounter(index, key::CurrSuffix, start);

    SetGroup(group);
    std::string pendFile = downloadRoot_ + group + ".Pend";
    struct stat st {};
    // Without a file the list has to be emptied, or the previous group's rows would be taken for
    // this one's and saved under its name.
    if (::stat(pendFile.c_str(), &st) == 0) pending_.Load(pendFile);
    else pending_.Clear();
    host_.PendingChanged();

    // Limits the scan to the newest kScanWindow articles, the last one included: a window of 100
    // with a last article of 5000 would start at 4901. Older articles are passed over, even if
    // they were never scanned.
    start = std::max(last - (kScanWindow - 1), start);
    host_.SetText(NewsText::ArticleLabel, "# " + Num(start));
    host_.SetText(NewsText::CountLabel, "of " + Num(last - start + 1));
    Action("retrieving articles #" + Num(start) + " - " + Num(last) + " ..");
    groupStart_ = QDateTime::currentDateTime();
    host_.SetFillingEnabled(true);

    std::int64_t current = start;
    if (!stopFilling_) HeaderScan(current, start, last);

    host_.SetFillingEnabled(false);
    // HeaderScan moves `current` along by reference, so the position is kept even when the scan
    // was stopped or the connection failed halfway.
    WriteCounter(index, key::CurrSuffix, current);
    SavePending();
    if (current == last) return true;

    DownloadPhase();
    SavePending();
    return WaitReady();
}

// Reads a header by number, then lets NEXT find the following article, which jumps gaps in the
// numbering without trying each number. On return `current` is the last article asked for.
void NewsSession::HeaderScan(std::int64_t& current, std::int64_t start, std::int64_t last) {
    // Until one header has been read the server's article pointer is not in
    // the window: NEXT would walk the group from its first article. A
    // missing article at the window's start is therefore stepped over by
    // number.
    bool anchored = false;
    while (!stopFilling_) {
        Action("retrieving article header #" + Num(current) + " ..");
        std::int64_t span = std::max<std::int64_t>(1, last - start + 1);
        host_.SetGauge(NewsGauge::Group, static_cast<int>(std::clamp<std::int64_t>((current - start) * 100 / span, 0, 100)));
        if (!WaitReady()) return;
        // Cleared for each article, so that a header without "Lines:" does not inherit the count
        // of the article before it.
        lineCount_ = -1;
        QIODevice* raw = OpenRawDataStream();
        client_.Head(current, raw);
        if (!WaitReady()) return;
        int status = client_.StatusCode();
        if (status == 221 && client_.LastError() == 0) {
            anchored = true;
            // The size in KB is an estimate from the line count: 1000 lines give 63000 / 1024 =
            // 61. The lower limit is exclusive and the upper one inclusive. An unknown count of -1
            // gives -63 / 1024, which truncates to 0.
            std::int64_t size = lineCount_ * 63 / 1024;
            if (double(size) > settings_.KBfrom && double(size) <= settings_.KBTo) {
                pending_.Append(subject_, sender_, Num(size), Num(current));
                host_.PendingChanged();
            }
        }
        host_.HeaderScanned();
        // "stop filling" ends the scan after the article just read.
        if (stopFilling_) return;
        if (!anchored) {
            // 423 and 430 both say that the article does not exist, so the next number is tried,
            // up to `last`. Any other failure before the first header ends the scan.
            if ((status == 423 || status == 430) && current < last) {
                ++current;
                continue;
            }
            return;
        }
        client_.Next();
        // 223 confirms that the pointer has moved to another article; at the end of the group the
        // server answers 421 and the scan is over.
        if (!WaitReady()) return;
        // A server that does not move forward would keep the scan going forever.
        if (client_.StatusCode() != 223 || client_.ArticleNumber() <= current) return;
        current = client_.ArticleNumber();
    }
}

void NewsSession::DropRow(std::uint64_t id, const std::string& errText) {
    Action(errText);
    ErrLine(errText);
    pending_.RemoveId(id);
    host_.PendingChanged();
}

// Works on row 0 until the list is empty or the session has to stop. Each round either removes its
// row or returns; a new branch has to do the same, or the loop would fetch one article forever.
void NewsSession::DownloadPhase() {
    host_.ShowMessageProgress();
    // At least 1, as it is a divisor below. With 4 rows at the start and one handled, the group
    // gauge shows 25.
    std::size_t initial = std::max<std::size_t>(1, pending_.Count());
    std::size_t done = 0;
    while (pending_.Count() > 0) {
        // A copy, because host events during the waits may change the list; `art` refers into this
        // copy. For the same reason the row is removed by its id and not by its position.
        const PendingList::Row row = pending_.At(0);
        if (Trimmed(row.cells[PendingList::Subject]).empty()) return;
        const std::string& art = row.cells[PendingList::Number];
        host_.SetText(NewsText::CountLabel, Num(static_cast<std::int64_t>(pending_.Count())) + " to go in this group.");
        host_.SetGauge(NewsGauge::Group, static_cast<int>(std::min<std::size_t>(100, done * 100 / initial)));
        lineCount_ = -1;
        host_.SetText(NewsText::ArticleLabel, "# " + art);
        host_.SetText(NewsText::BytesRead, Num(bytesRead_ / 1024) + "kb");
        host_.AddStatusLine("Article #" + art);
        Action("retrieving article #" + art + " ..");
        if (!WaitReady()) return;
        ++done;
        std::int64_t n = 0;
        if (!ParseArticleNumber(Trimmed(art), n)) {
            // The row could never be fetched; keeping it would stop every
            // later session here.
            DropRow(row.id, "Article number \"" + art + "\" is not a number; removed from the list");
            continue;
        }
        // The header is fetched again although the scan has seen it: rows may come from an earlier
        // session, and the gauge and the article info need this article's line count, subject and
        // sender.
        client_.Head(n, OpenRawDataStream());
        bool ready = WaitReady();
        int status = client_.StatusCode();
        int error = client_.LastError();
        if (ready && status == 221 && error == 0) {
            ++messagesChecked_;
            sizeText_ = Num(lineCount_ * 63 / 1024) + " KB";
            // The mode and the receiver have to be ready before BODY is sent, since its lines
            // arrive during the wait. The mode is reset right after that wait, before another HEAD
            // can be sent.
            bodyMode_ = true;
            receiver_.Begin(groupFolder_);
            client_.Body(n, OpenRawDataStream());
            ready = WaitReady();
            bodyMode_ = false;
            status = client_.StatusCode();
            error = client_.LastError();
            if (ready && status == 222 && error == 0) {
                // The attachment is finished before its row goes.
                EndOfArticle(status);
                pending_.RemoveId(row.id);
                host_.PendingChanged();
                if (!WaitReady()) return;
                continue;
            }
            // The body did not arrive whole, so what the receiver has begun is dropped before the
            // failure is sorted out below.
            receiver_.Abandon();
        }
        // Failures that would recur with every try remove the row; all
        // others keep it for the next session.
        if (error == NntpClient::ErrLineTooLong) {
            DropRow(row.id, "Article #" + art + " has a line longer than " + Num(NntpClient::kMaxLineBytes) +
                                " bytes; removed from the list");
            if (!ready) return;
            continue;
        }
        if (error == NntpClient::ErrBadReply) {
            DropRow(row.id, "Article #" + art + ": the server's reply could not be read; removed from the list");
            return;
        }
        if (!ready) return;
        std::string text = "Retrieval stopped due to status code #" + Num(status);
        Action(text);
        ErrLine(text);
        // The article is gone from the server, so its row goes and the next one is tried. Other
        // codes end the phase and leave the row in place.
        if (status == 423 || status == 430) {
            pending_.RemoveId(row.id);
            host_.PendingChanged();
            continue;
        }
        return;
    }
}

// Called by the receiver while the body is arriving; sizeText_, subject_ and sender_ were set from
// the HEAD just before. The old values move to previous_ first, so the host can show both articles
// side by side.
void NewsSession::AttachmentOpened(const std::string& name) {
    previous_ = current_;
    current_.fileName = name;
    current_.size = sizeText_;
    current_.subject = subject_;
    current_.sender = sender_;
    host_.ArticleInfoChanged(current_, previous_);
}

// Failures go to the log and the error file, plain actions to the log alone. The previews are
// shifted before the new picture is shown, or it would replace the one that should move left. The
// caption is the path without groupFolder_: "/dl/grp/cat.jpg" becomes "cat.jpg".
void NewsSession::EndOfArticle(int status) {
    ArticleReceiver::Report report = receiver_.End(status);
    for (const std::string& failure : report.failures) {
        Action(failure);
        ErrLine(failure);
    }
    for (const std::string& action : report.actions) Action(action);
    if (report.shiftPreviews) host_.ShiftPreviews();
    if (!report.picture.empty()) {
        std::string name = report.picture.substr(groupFolder_.size());
        if (!host_.ShowPreview(report.picture, name)) Action("Error displaying " + report.picture + " ..");
    }
}

}  // namespace trovex

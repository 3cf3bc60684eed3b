/*
 * Fetches the update page over HTTP or HTTPS and keeps the product data read from it.
 * FetchUpdateInfo drives the work: it calls Get for one request at a time, follows redirects from
 * the server or from the page itself, and stores the parsed page once no further address is named.
 * Get blocks in a local event loop, so the timer and the cancel callback can run while it waits;
 * both note their reason in abort_ and then abort the reply. A fetch needs an accepted home URL
 * and some tag information, and a successful result is reused until SetHomeURL accepts an address
 * again.
 */
#include "TWebFileInfo.h"

#include <charconv>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "UpdateHost.h"

namespace trovex {

namespace {

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// The answers that send the client on with a Location header. 300, 304 and
// 305 name no single new address and count as errors like any code above
// 200.
bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string ToStd(const QString& s) { return s.toStdString(); }

}  // namespace

// Holds either an error or an answer: when `error` is set, status stays 0 and the body is empty.
struct TWebFileInfo::Reply {
    std::string error;  // the request ended without a usable HTTP answer
    int status = 0;
    std::string reason;
    std::string location;
    QByteArray body;
};

TWebFileInfo::TWebFileInfo() = default;

TWebFileInfo::~TWebFileInfo() = default;

void TWebFileInfo::SetHomeURL(const std::string& url) {
    std::string lower(url);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // An address that is too short or has another scheme is ignored, and the earlier one stays in
    // force with its fetched data.
    if (url.size() <= 6 || (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)) return;
    homeURL_ = url;
    // Makes the next FetchUpdateInfo ask the server again, even for the same address.
    active_ = false;
}

// Splits "proxy:3128" into host and port; plain "proxy" gets port 80, and an empty setting means
// no proxy. On false, ProxyHost and ProxyPort keep their old values, because they are assigned
// only after the checks.
bool TWebFileInfo::SetProxy(const std::string& hostAndPort) {
    std::string host = hostAndPort;
    std::string port;
    if (!host.empty() && host.front() == '[') {
        // [::1]:3128: the port follows the closing bracket.
        std::size_t close = host.find(']');
        if (close == std::string::npos) return false;
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return false;
            port = host.substr(close + 2);
        }
        host = host.substr(1, close - 1);
    } else if (std::size_t colon = host.rfind(':'); colon != std::string::npos) {
        // The last colon starts the port, so an IPv6 address has to come in brackets.
        port = host.substr(colon + 1);
        host.resize(colon);
    }
    std::uint16_t number = 80;
    if (!port.empty() || hostAndPort.find(':') != std::string::npos) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The comparison with the end of the text refuses trailing characters: "80x" parses as 80
        // but stops early. "proxy:" fails for its empty port, 70000 for its range.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return false;
        number = static_cast<std::uint16_t>(value);
    }
    ProxyHost = host;
    ProxyPort = number;
    return true;
}

// Runs one request to its end and returns only then. Events are still handled meanwhile, so other
// code of the program can run during this call.
TWebFileInfo::Reply TWebFileInfo::Get(const QUrl& url, std::int64_t deadlineMs) {
    Reply result;
    // Created at the first fetch and kept, so later fetches reuse its
    // connections.
    if (!http_) http_ = std::make_unique<QNetworkAccessManager>();
    // Set before each request, since SetProxy may have changed the values since the last one.
    http_->setProxy(ProxyHost.empty() ? QNetworkProxy(QNetworkProxy::NoProxy)
                                      : QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(ProxyHost),
                                                      ProxyPort));
    QNetworkRequest request(url);
    // Redirects are followed here, counted together with the page's own.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Trovex/%1").arg(CurrentVersion.c_str()));

    QNetworkReply* reply = http_->get(request);
    running_ = reply;
    abort_ = Abort::None;
    // Collects what has arrived and stops a body that exceeds the limit; one of exactly the limit
    // passes. The test of abort_ keeps the first reason for an abort from being overwritten.
    auto take = [&] {
        result.body += reply->readAll();
        if (result.body.size() > kMaxUpdatePageBytes && abort_ == Abort::None) {
            abort_ = Abort::TooLarge;
            reply->abort();
        }
    };
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        // Set before abort(), which finishes the reply at once and so leads out of the loop.
        abort_ = Abort::Timeout;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The time left may be 0 after a slow redirect; the timer then fires as soon as the loop runs.
    timer.start(static_cast<int>(std::max<std::int64_t>(0, deadlineMs)));
    // A reply that has already finished sends no further signal, and the loop would wait until the
    // timer fired.
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    running_ = nullptr;
    // Fetches the bytes that came after the last readyRead. This can still find the body too
    // large, so abort_ is evaluated only afterwards.
    if (abort_ == Abort::None) take();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Network and proxy errors (codes below 200 in Qt's list) end a request
    // even after an answer began; HTTP error codes are the server's answer.
    const bool transportError = error != QNetworkReply::NoError && (error < 200 || !status.isValid());
    switch (abort_) {
    case Abort::Cancel: result.error = "Cancelled"; break;
    case Abort::Timeout:
        result.error = "The server did not answer within " + std::to_string(TimeoutSeconds) +
                       (TimeoutSeconds == 1 ? " second" : " seconds");
        break;
    case Abort::TooLarge:
        result.error =
            "The update page is larger than " + std::to_string(kMaxUpdatePageBytes / (1024 * 1024)) + " MiB";
        break;
    case Abort::None:
        if (transportError) result.error = ToStd(reply->errorString());
        break;
    }
    if (result.error.empty()) {
        result.status = status.toInt();
        result.reason = ToStd(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        result.location = reply->rawHeader("Location").toStdString();
    } else {
        result.body.clear();
    }
    // The slots refer to local variables of this call, while the reply itself lives on until the
    // event loop deletes it.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    reply->deleteLater();
    return result;
}

// Ends a failed fetch: closes the wait window before the message appears and drops half-read
// product data. After a cancel the text is only recorded, not shown. `waiting` must be false if
// EndWait was already called.
bool TWebFileInfo::Fail(UpdateHost& host, bool waiting, const std::string& message) {
    if (waiting) host.EndWait();
    lastError_ = message;
    product_ = {};
    productDate_.reset();
    if (!cancelled_)
        host.ShowMessage(UpdateMessageKind::Warning, "Exception",
                         "Error retrieving update information.\nException: " + message + ".");
    return false;
}

bool TWebFileInfo::FetchUpdateInfo(UpdateHost& host) {
    if (active_) return true;
    // The wait window is modal, so only a caller outside the windows could
    // ask again while a fetch runs.
    if (fetching_) return false;
    if (homeURL_.empty()) {
        host.ShowMessage(UpdateMessageKind::Warning, "Missing Home URL",
                         "Can not retrieve version information\nbecause no home url was provided.");
        return false;
    }
    if (InfoTags.AllEmpty()) {
        host.ShowMessage(UpdateMessageKind::Warning, "Missing Tag Information",
                         "Can not retrieve version information\nbecause no tag information was provided.");
        return false;
    }

    // Clears fetching_ on each way out; if it stayed set, later fetches would be refused.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(fetching_);
    cancelled_ = false;
    lastError_.clear();
    product_ = {};
    productDate_.reset();

    // One deadline covers the whole chain: with 30 seconds, a redirect that took 20 leaves 10 for
    // the next request.
    const QDeadlineTimer deadline(std::int64_t{TimeoutSeconds} * 1000);
    const bool waiting = (Options & wfioDisplayUI) != 0;
    if (waiting)
        host.BeginWait([this] {
            // Recorded even when no request is running, so the loop below can still see it after
            // Get returns.
            cancelled_ = true;
            if (running_) {
                abort_ = Abort::Cancel;
                running_->abort();
            }
        });

    QUrl url(QString::fromStdString(homeURL_));
    int redirects = 0;
    for (;;) {
        Reply reply = Get(url, deadline.remainingTime());
        if (!reply.error.empty()) return Fail(host, waiting, reply.error);
        if (cancelled_) return Fail(host, waiting, "Cancelled");

        std::string next;
        // A redirect status without a Location falls through to the error branch, as it is above
        // 200.
        if (IsRedirectStatus(reply.status) && !reply.location.empty()) {
            next = reply.location;
        } else {
            if (reply.status > 200) {
                if (waiting) host.EndWait();
                lastError_ = reply.reason.empty() ? "HTTP " + std::to_string(reply.status) : reply.reason;
                host.ShowMessage(UpdateMessageKind::Plain, "",
                                 "Webserver returned error code #" + std::to_string(reply.status) + ".");
                return false;
            }
            UpdatePage page = UpdatePage::Parse(std::string_view(reply.body.constData(), reply.body.size()), InfoTags);
            if (page.RedirectURL.empty()) {
                product_ = std::move(page);
                break;
            }
            next = page.RedirectURL;
        }
        // Server and page redirects share this count. The one numbered kMaxUpdateRedirects is
        // still followed; the next fails.
        if (++redirects > kMaxUpdateRedirects)
            return Fail(host, waiting,
                        "The update page was redirected more than " + std::to_string(kMaxUpdateRedirects) + " times");
        // Allows relative addresses: "c.txt" named by a page at /a/b.txt leads to /a/c.txt. The
        // scheme is therefore checked after resolving.
        QUrl target = url.resolved(QUrl(QString::fromStdString(next)));
        if (!IsWebAddress(target))
            return Fail(host, waiting,
                        "The update page was redirected to \"" + next + "\", which is not a web address");
        url = target;
    }
    // The window closes before the date is read, which is why the failure below passes false for
    // `waiting`.
    if (waiting) host.EndWait();

    if (DateFormat == TDateFormat::wfidDFSDate && !product_.ProductDateStr.empty()) {
        productDate_ = ParseDFSDate(product_.ProductDateStr);
        if (!productDate_)
            return Fail(host, false,
                        "The date \"" + product_.ProductDateStr + "\" on the update page cannot be read");
    }
    // Reached only on full success, so a failed or cancelled fetch is tried again at the next
    // call.
    active_ = true;
    return true;
}

}  // namespace trovex

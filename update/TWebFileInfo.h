// The update page of the program's maker: fetched over HTTP or HTTPS, its
// META tags read into product values. Nothing it names is downloaded or
// run; the values only ever reach a message.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QDate>

#include "TWfiTags.h"
#include "UpdatePage.h"

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace trovex {

class UpdateHost;

// A hostile or broken server must not hold the check for ever or fill the
// memory: redirects followed per fetch (HTTP 3xx and the page's own redirect
// tag alike), and the largest page read.
inline constexpr int kMaxUpdateRedirects = 5;
inline constexpr std::int64_t kMaxUpdatePageBytes = 1024 * 1024;

class TWebFileInfo {
public:
    enum Option : unsigned {
        wfioDisplayUI = 1u << 0,  // the fetch shows the wait window
        wfioDisplayReadMe = 1u << 1,
        wfioRunUpdate = 1u << 2,
        wfioExitDuringUpdate = 1u << 3,
        wfioAlwaysOverwrite = 1u << 4,
    };
    enum class TDateFormat { wfidDFSDate, wfidNone };

    TWebFileInfo();
    ~TWebFileInfo();
    TWebFileInfo(const TWebFileInfo&) = delete;
    TWebFileInfo& operator=(const TWebFileInfo&) = delete;

    // Accepted only when longer than 6 characters and starting with
    // "http://" or "https://" (any letter case); a refused address leaves the
    // old one. Setting it makes the values of an earlier fetch stale.
    void SetHomeURL(const std::string& url);
    const std::string& HomeURL() const { return homeURL_; }

    TWfiTags InfoTags;
    unsigned Options = wfioDisplayUI;
    std::string ProxyHost;  // empty: no proxy
    std::uint16_t ProxyPort = 80;
    std::string CurrentVersion;
    TDateFormat DateFormat = TDateFormat::wfidDFSDate;
    int TimeoutSeconds = 20;  // for the whole fetch, redirects included

    // True once a fetch succeeded; the values then stay for the rest of the
    // run.
    bool Active() const { return active_; }
    // Empty, or the reason of the last failure.
    const std::string& LastError() const { return lastError_; }
    // True when the last fetch ended because the user cancelled it.
    bool Cancelled() const { return cancelled_; }
    const UpdatePage& Product() const { return product_; }
    // Parsed from Product().ProductDateStr (wfidDFSDate only).
    const std::optional<QDate>& ProductDate() const { return productDate_; }

    // True when the page was fetched and read, now or earlier in this run.
    // Failures set LastError and are told to the user through `host` (the
    // wait window too, with wfioDisplayUI).
    bool FetchUpdateInfo(UpdateHost& host);

    // Sets ProxyHost and ProxyPort from a "host" or "host:port" text (IPv6
    // addresses in brackets); empty means no proxy. False, changing
    // nothing, for a port that is not a number from 1 to 65535.
    bool SetProxy(const std::string& hostAndPort);

private:
    struct Reply;
    Reply Get(const QUrl& url, std::int64_t deadlineMs);
    bool Fail(UpdateHost& host, bool waiting, const std::string& message);

    std::string homeURL_;
    bool active_ = false;
    bool fetching_ = false;
    bool cancelled_ = false;
    std::string lastError_;
    UpdatePage product_;
    std::optional<QDate> productDate_;
    std::unique_ptr<QNetworkAccessManager> http_;
    QNetworkReply* running_ = nullptr;
    enum class Abort { None, Cancel, Timeout, TooLarge } abort_ = Abort::None;
};

}  // namespace trovex

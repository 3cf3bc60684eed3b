// A news client on Qt sockets (TCP, or TLS with the server's certificate
// verified). One request at a time: a request is sent when the client is
// ready, its reply is read line by line as it arrives, and the client is
// ready again once the reply is complete, whatever its status. Multi-line
// replies lose their line ends, dot-stuffing and final "." line; each text
// line is reported, and also written with CR LF to the request's raw-text
// destination when it has one.
//
// After the greeting the client asks for CAPABILITIES and sends MODE READER
// unless the server already reads (a server in transit mode answers reader
// commands only after it); these exchanges are its own and report nothing.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "NntpLineFramer.h"

class QIODevice;
class QTcpSocket;

namespace trovex {

class NntpClient : public QObject {
    Q_OBJECT
public:
    enum class State { NotConnected, DnsLookup, WaitingBanner, Ready, WaitingResponse };
    enum class Request { None, Connect, Group, Head, Body, Next, Auth, List, Quit, Abort };

    // Error codes of a request besides the reply's own status (which is the
    // error when it is 400 or above).
    enum Error {
        NoError = 0,
        ErrConnectionLost = 901,  // the connection closed before the reply was complete
        ErrTimeout = 902,         // no byte arrived for the time limit
        ErrLineTooLong = 903,     // a reply line was longer than kMaxLineBytes
        ErrBadReply = 904,        // the status line was no status line
        ErrNotConnected = 905,    // a request without a connection
        ErrConnectFailed = 906,   // the name, the connection or TLS failed
    };

    // A reply line longer than this fails its request: no article line or
    // group name comes near it, and an endless line must not fill memory.
    static constexpr int kMaxLineBytes = 64 * 1024;

    struct Endpoint {
        QString host;
        quint16 port = 119;
        bool tls = false;
        // PEM certificates trusted besides the system's (TLS only).
        QString caFile;
        int timeoutSeconds = 60;
    };

    explicit NntpClient(QObject* parent = nullptr);
    ~NntpClient() override;

    void Connect(const Endpoint& endpoint);
    void Group(const QByteArray& name);
    void Head(qint64 number, QIODevice* raw = nullptr);
    void Body(qint64 number, QIODevice* raw = nullptr);
    void Next();
    // AUTHINFO USER, and AUTHINFO PASS when the server asks for it (381).
    void Authenticate(const QByteArray& user, const QByteArray& password);
    void List(QIODevice* raw = nullptr);
    void Quit();
    // Closes the connection at once (no QUIT).
    void Abort();

    // Waits in an event loop of its own until the client is ready; false
    // when the connection closes or `cancelled` (asked a few times a
    // second) says so first.
    bool WaitReady(const std::function<bool()>& cancelled);
    // The question to ask before a login would travel unencrypted (no TLS,
    // a server other than this computer); "" when there is none to ask.
    std::string PlainLoginQuestion() const;

    State GetState() const { return state_; }
    bool IsReady() const { return state_ == State::Ready; }
    bool IsConnected() const;
    bool IsTls() const { return endpoint_.tls; }
    const Endpoint& GetEndpoint() const { return endpoint_; }

    Request LastRequest() const { return request_; }
    int StatusCode() const { return status_; }
    int LastError() const { return error_; }
    const QByteArray& LastResponse() const { return lastResponse_; }
    // Why the connection failed (the socket's text), when it did.
    const QString& ErrorText() const { return errorText_; }

    // From the last GROUP reply.
    qint64 ArticleEstimated() const { return estimated_; }
    qint64 ArticleFirst() const { return first_; }
    qint64 ArticleLast() const { return last_; }
    // From the last HEAD, BODY or NEXT reply; the id without its brackets.
    qint64 ArticleNumber() const { return number_; }
    const QByteArray& ArticleId() const { return articleId_; }

signals:
    void SessionConnected(int status);
    void SessionClosed();
    void RequestDone(trovex::NntpClient::Request request, int error);
    // A line that arrived while no request waited for it.
    void DataAvailable(const QByteArray& line);
    void MessageBegin();
    void MessageEnd();
    void MessageLine(const QByteArray& line);
    void StateChanged();

private:
    enum class Internal { None, Capabilities, ModeReader, AuthPass };

    void Send(Request request, const QByteArray& command, QIODevice* raw = nullptr, bool multiLine = false);
    void SendInternal(Internal step, const QByteArray& command);
    void SetState(State state);
    void OnReadyRead();
    void OnDisconnected();
    void OnSocketError();
    void OnTimeout();
    void HandleLine(const QByteArray& line);
    void HandleStatus(const QByteArray& line);
    void HandleTextLine(const QByteArray& line);
    void ParseReplyValues();
    void CompleteRequest(int error);
    void InternalDone();
    void Closed(int error);

    std::unique_ptr<QTcpSocket> socket_;
    Endpoint endpoint_;
    State state_ = State::NotConnected;
    QTimer timer_;
    NntpLineFramer framer_{kMaxLineBytes};

    Request request_ = Request::None;
    Internal internal_ = Internal::None;
    QIODevice* raw_ = nullptr;
    bool expectMulti_ = false;  // the request's success reply is multi-line
    bool inText_ = false;       // inside a multi-line reply
    bool lineTooLong_ = false;
    QByteArray password_;
    bool serverReads_ = false;  // CAPABILITIES listed READER
    int status_ = 0;
    int error_ = 0;
    QByteArray lastResponse_;
    QString errorText_;
    bool closedReported_ = true;

    qint64 estimated_ = 0, first_ = 0, last_ = 0, number_ = 0;
    QByteArray articleId_;
};

}  // namespace trovex

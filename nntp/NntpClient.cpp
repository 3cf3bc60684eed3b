/*
 * Runs one NNTP connection as a state machine driven by socket signals, with one request in flight
 * at a time. Bytes received pass through the framer to HandleLine, which treats each line as reply
 * text or as a status line, depending on inText_. Connecting is itself a request: banner,
 * CAPABILITIES and, if needed, MODE READER must be answered before the state becomes Ready. A
 * request ends in CompleteRequest, which keeps the connection, or in Closed, which drops it; both
 * report through RequestDone. Callers that want to block use WaitReady after sending.
 */
#include "NntpClient.h"

#include "NntpReply.h"

#include <algorithm>

#include <QEventLoop>
#include <QHostAddress>
#include <QIODevice>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace trovex {

NntpClient::NntpClient(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NntpClient::OnTimeout);
}

// Signals are cut first, so that aborting the socket cannot call back into an object being
// destroyed.
NntpClient::~NntpClient() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool NntpClient::IsConnected() const {
    return socket_ && !closedReported_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void NntpClient::SetState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit StateChanged();
}

// An earlier connection is ended first, so its pending request fails before the fields are reset.
// The old socket goes through deleteLater because Connect may be running inside one of its
// signals.
void NntpClient::Connect(const Endpoint& endpoint) {
    if (socket_) {
        Abort();
        socket_->disconnect(this);
        socket_.release()->deleteLater();
    }
    endpoint_ = endpoint;
    closedReported_ = false;
    framer_.Clear();
    inText_ = false;
    lineTooLong_ = false;
    serverReads_ = false;
    status_ = 0;
    error_ = 0;
    errorText_.clear();
    lastResponse_.clear();
    request_ = Request::Connect;
    internal_ = Internal::None;
    raw_ = nullptr;
    expectMulti_ = false;

    if (endpoint.tls) {
        auto* ssl = new QSslSocket;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // The file adds to the default authorities and does not replace them. If it yields no
        // certificate the connection is still tried, with the reason kept in errorText_.
        if (!endpoint.caFile.isEmpty()) {
            QList<QSslCertificate> extra = QSslCertificate::fromPath(endpoint.caFile, QSsl::Pem);
            if (extra.isEmpty()) errorText_ = QStringLiteral("no certificate in ") + endpoint.caFile;
            conf.addCaCertificates(extra);
        }
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl->setSslConfiguration(conf);
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            if (!errors.isEmpty()) errorText_ = errors.first().errorString();
        });
        socket_.reset(ssl);
    } else {
        socket_ = std::make_unique<QTcpSocket>();
    }
    // A connected socket still counts as WaitingBanner, since nothing can be sent before the
    // server's greeting.
    connect(socket_.get(), &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (closedReported_) return;
        if (s == QAbstractSocket::HostLookupState) SetState(State::DnsLookup);
        else if (s == QAbstractSocket::ConnectingState || s == QAbstractSocket::ConnectedState)
            SetState(State::WaitingBanner);
    });
    connect(socket_.get(), &QIODevice::readyRead, this, &NntpClient::OnReadyRead);
    connect(socket_.get(), &QAbstractSocket::disconnected, this, &NntpClient::OnDisconnected);
    connect(socket_.get(), &QAbstractSocket::errorOccurred, this, &NntpClient::OnSocketError);

    // Leaving NotConnected here matters: WaitReady takes that state as the end and would return at
    // once.
    SetState(State::DnsLookup);
    timer_.start(std::max(1, endpoint.timeoutSeconds) * 1000);
    if (endpoint.tls)
        static_cast<QSslSocket*>(socket_.get())->connectToHostEncrypted(endpoint.host, endpoint.port);
    else
        socket_->connectToHost(endpoint.host, endpoint.port);
}

// Needs the Ready state. Otherwise RequestDone is emitted with ErrNotConnected before this
// returns, so a caller must be prepared for the answer inside its own call.
void NntpClient::Send(Request request, const QByteArray& command, QIODevice* raw, bool multiLine) {
    if (state_ != State::Ready || !socket_) {
        request_ = request;
        error_ = ErrNotConnected;
        emit RequestDone(request, ErrNotConnected);
        return;
    }
    request_ = request;
    internal_ = Internal::None;
    raw_ = raw;
    expectMulti_ = multiLine;
    error_ = 0;
    lineTooLong_ = false;
    socket_->write(command + "\r\n");
    SetState(State::WaitingResponse);
    timer_.start(std::max(1, endpoint_.timeoutSeconds) * 1000);
}

// Sends a step of the connection set-up. The state and request_ stay as they are, so callers see
// one Connect request until the last step is answered.
void NntpClient::SendInternal(Internal step, const QByteArray& command) {
    internal_ = step;
    expectMulti_ = step == Internal::Capabilities;
    socket_->write(command + "\r\n");
    timer_.start(std::max(1, endpoint_.timeoutSeconds) * 1000);
}

// Returns true when Ready, even if the server refused the request; the refusal is in the error
// given to RequestDone. A cancelled wait returns false and leaves the request running.
bool NntpClient::WaitReady(const std::function<bool()>& cancelled) {
    auto done = [&] { return IsReady() || state_ == State::NotConnected || (cancelled && cancelled()); };
    if (!done()) {
        QEventLoop loop;
        connect(this, &NntpClient::StateChanged, &loop, [&] {
            if (done()) loop.quit();
        });
        // The stop flags are plain values: they are looked at, not signalled.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(50);
        while (!done()) loop.exec();
    }
    return IsReady();
}

// An empty string means no question is needed: TLS, "localhost" or a literal loopback address such
// as 127.0.0.1. Names are not resolved, so any other host name gets the question.
std::string NntpClient::PlainLoginQuestion() const {
    if (endpoint_.tls) return {};
    const QString& host = endpoint_.host;
    QHostAddress address;
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        (address.setAddress(host) && address.isLoopback()))
        return {};
    return "The login for " + host.toStdString() + " would travel unencrypted. Log in anyway?";
}

void NntpClient::Group(const QByteArray& name) { Send(Request::Group, "GROUP " + name); }

void NntpClient::Head(qint64 number, QIODevice* raw) {
    Send(Request::Head, "HEAD " + QByteArray::number(number), raw, true);
}

void NntpClient::Body(qint64 number, QIODevice* raw) {
    Send(Request::Body, "BODY " + QByteArray::number(number), raw, true);
}

void NntpClient::Next() { Send(Request::Next, "NEXT"); }

// The password is held back until the server asks for it with 381; see HandleStatus.
void NntpClient::Authenticate(const QByteArray& user, const QByteArray& password) {
    password_ = password;
    Send(Request::Auth, "AUTHINFO USER " + user);
}

void NntpClient::List(QIODevice* raw) { Send(Request::List, "LIST", raw, true); }

void NntpClient::Quit() { Send(Request::Quit, "QUIT"); }

void NntpClient::Abort() { Closed(ErrConnectionLost); }

void NntpClient::OnReadyRead() {
    if (!socket_ || closedReported_) return;
    // Each arrival restarts the timer, so the timeout limits silence, not the length of a whole
    // reply.
    if (state_ == State::WaitingResponse || state_ == State::WaitingBanner)
        timer_.start(std::max(1, endpoint_.timeoutSeconds) * 1000);
    framer_.Feed(
        socket_->readAll(),
        [this](const QByteArray& line) {
            HandleLine(line);
            return !closedReported_;
        },
        [this] {
            // Inside a text reply its request fails once the reply is
            // complete; a status line that long is no reply at all.
            if (!inText_) {
                Closed(ErrLineTooLong);
                return false;
            }
            lineTooLong_ = true;
            return true;
        });
}

void NntpClient::HandleLine(const QByteArray& line) {
    if (inText_) {
        // The end mark is tested before unstuffing: a text line "." travels as ".." and must not
        // end the reply.
        if (line == ".") {
            inText_ = false;
            if (internal_ == Internal::None) emit MessageEnd();
            if (internal_ != Internal::None) InternalDone();
            else CompleteRequest(lineTooLong_ ? ErrLineTooLong : NoError);
            return;
        }
        HandleTextLine(NntpReply::Unstuffed(line));
        return;
    }
    // No request is waiting here, so the line is passed on as unsolicited data.
    if (state_ == State::Ready || state_ == State::NotConnected) {
        emit DataAvailable(line);
        return;
    }
    HandleStatus(line);
}

void NntpClient::HandleTextLine(const QByteArray& line) {
    if (internal_ == Internal::Capabilities) {
        QByteArray word = line.trimmed().split(' ').value(0).toUpper();
        if (word == "READER") serverReads_ = true;
        return;
    }
    if (raw_) raw_->write(line + "\r\n");
    emit MessageLine(line);
}

void NntpClient::HandleStatus(const QByteArray& line) {
    int code = NntpReply::StatusOf(line);
    if (code < 0) {
        lastResponse_ = line;
        Closed(ErrBadReply);
        return;
    }
    // Replies to set-up steps leave status_ and lastResponse_ alone, so the banner's stay readable
    // after connecting. The password reply is the exception, being the real outcome of the login.
    if (internal_ != Internal::None) {
        if (internal_ == Internal::AuthPass) {
            status_ = code;
            lastResponse_ = line;
            CompleteRequest(code >= 400 ? code : NoError);
            return;
        }
        if (internal_ == Internal::Capabilities && code == 101) {
            inText_ = true;
            return;
        }
        // A refusal is no error here: a 500 to CAPABILITIES leads to MODE READER, and any valid
        // status to that completes the connection.
        InternalDone();
        return;
    }
    status_ = code;
    lastResponse_ = line;
    if (request_ == Request::Connect) {
        emit SessionConnected(code);
        if (code != 200 && code != 201) {
            Closed(code);
            return;
        }
        SendInternal(Internal::Capabilities, "CAPABILITIES");
        return;
    }
    if (request_ == Request::Auth && code == 381) {
        internal_ = Internal::AuthPass;
        socket_->write("AUTHINFO PASS " + password_ + "\r\n");
        password_.clear();
        timer_.start(std::max(1, endpoint_.timeoutSeconds) * 1000);
        return;
    }
    ParseReplyValues();
    // Text follows only the matching success code. A 430 to BODY skips this and completes the
    // request with error 430; waiting for a "." would end in a timeout.
    if (expectMulti_ && code < 300 && code >= 100 &&
        ((request_ == Request::Head && code == 221) || (request_ == Request::Body && code == 222) ||
         (request_ == Request::List && code == 215))) {
        inText_ = true;
        emit MessageBegin();
        return;
    }
    CompleteRequest(code >= 400 ? code : NoError);
}

void NntpClient::InternalDone() {
    if (internal_ == Internal::Capabilities && !serverReads_) {
        SendInternal(Internal::ModeReader, "MODE READER");
        return;
    }
    internal_ = Internal::None;
    CompleteRequest(NoError);
}

void NntpClient::ParseReplyValues() {
    if (request_ == Request::Group && status_ == 211) {
        NntpReply::ParseGroup(lastResponse_, estimated_, first_, last_);
    } else if ((request_ == Request::Head || request_ == Request::Body || request_ == Request::Next) &&
               status_ >= 220 && status_ <= 223) {
        NntpReply::ParseArticle(lastResponse_, number_, articleId_);
    }
}

// The request is copied and the state set before RequestDone, because slots of either signal may
// send the next request, which overwrites request_.
void NntpClient::CompleteRequest(int error) {
    timer_.stop();
    internal_ = Internal::None;
    raw_ = nullptr;
    error_ = error;
    Request done = request_;
    SetState(State::Ready);
    emit RequestDone(done, error);
}

void NntpClient::OnDisconnected() { Closed(ErrConnectionLost); }

void NntpClient::OnSocketError() {
    if (!socket_ || closedReported_) return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        Closed(ErrConnectionLost);
        return;
    }
    // After a failed handshake the certificate error noted earlier is kept, as it says more than
    // the socket's general text.
    if (errorText_.isEmpty() || socket_->error() != QAbstractSocket::SslHandshakeFailedError)
        errorText_ = socket_->errorString();
    bool connecting = state_ == State::DnsLookup || state_ == State::WaitingBanner;
    Closed(connecting ? ErrConnectFailed : ErrConnectionLost);
}

void NntpClient::OnTimeout() {
    if (state_ == State::Ready || state_ == State::NotConnected) return;
    errorText_ = QStringLiteral("no reply within %1 seconds").arg(endpoint_.timeoutSeconds);
    Closed(ErrTimeout);
}

// Acts once per connection; the flag is set first because the signals below can lead back here.
// Whether a request was pending is read before the state changes. The socket object is kept, since
// this may run inside its signal.
void NntpClient::Closed(int error) {
    if (closedReported_) return;
    closedReported_ = true;
    timer_.stop();
    bool pending = state_ != State::Ready && state_ != State::NotConnected;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    inText_ = false;
    internal_ = Internal::None;
    raw_ = nullptr;
    password_.clear();
    SetState(State::NotConnected);
    if (pending) {
        error_ = error;
        emit RequestDone(request_, error);
    }
    emit SessionClosed();
}

}  // namespace trovex

#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace trovex {

namespace {
// A running first instance answers within this time; a lock whose holder
// does not answer belongs to a process that is starting or hanging.
constexpr int kConnectMs = 2000;
// The message ends with this line; a file to open comes before it, on a
// line of its own: "open " and the path's UTF-8 bytes in Base64 (a path may
// hold any byte but NUL, line feeds included).
constexpr QByteArrayView kActivate = "activate\n";
constexpr QByteArrayView kOpen = "open ";
// A message longer than this is no message of Trovex.
constexpr qsizetype kMaxMessage = 64 * 1024;
}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

QString SingleInstance::InstanceKey() {
    QString key = QStringLiteral("Trovex-%1").arg(getuid());
    QByteArray home = qgetenv("TROVEX_HOME");
    if (!home.isEmpty())
        key += '-' + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12));
    return key;
}

bool SingleInstance::Claim(const QString& file) {
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QStringLiteral(".lock")));
    // The lock lives as long as the process; a lock left by a crashed
    // process is stale and taken over by QLockFile.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        AskFirstToActivate(file);
        return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(key_);
    server_->listen(key_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                QByteArray message = socket->property("message").toByteArray() + socket->readAll();
                if (message.endsWith(kActivate) || message.size() > kMaxMessage) {
                    socket->disconnectFromServer();
                    Received(message);
                } else {
                    socket->setProperty("message", message);
                }
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::Received(const QByteArray& message) {
    if (!message.endsWith(kActivate)) return;
    emit ActivationRequested();
    for (const QByteArray& line : message.split('\n')) {
        if (!line.startsWith(kOpen)) continue;
        QString file = QString::fromUtf8(QByteArray::fromBase64(line.mid(kOpen.size())));
        if (!file.isEmpty()) emit OpenRequested(file);
    }
}

bool SingleInstance::AskFirstToActivate(const QString& file) {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kConnectMs)) return false;
    QByteArray message;
    // The first instance runs in another folder: the path goes absolute.
    if (!file.isEmpty()) message += kOpen.toByteArray() + QFileInfo(file).absoluteFilePath().toUtf8().toBase64() + '\n';
    message += kActivate.toByteArray();
    socket.write(message);
    socket.waitForBytesWritten(kConnectMs);
    socket.waitForDisconnected(kConnectMs);
    return true;
}

}  // namespace trovex

#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace trovex {

namespace {
// A running first instance answers within this time; a lock whose holder
// does not answer belongs to a process that is starting or hanging.
constexpr int kConnectMs = 2000;
constexpr QByteArrayView kActivate = "activate\n";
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

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QStringLiteral(".lock")));
    // The lock lives as long as the process; a lock left by a crashed
    // process is stale and taken over by QLockFile.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        AskFirstToActivate();
        return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(key_);
    server_->listen(key_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("activate")) emit ActivationRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

bool SingleInstance::AskFirstToActivate() {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(kActivate.data(), kActivate.size());
    socket.waitForBytesWritten(kConnectMs);
    socket.waitForDisconnected(kConnectMs);
    return true;
}

}  // namespace trovex

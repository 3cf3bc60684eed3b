// One Trovex per user: the first start holds a lock file and listens on a
// local socket; a later start finds the lock taken, asks the first one over
// the socket to come to the front, and ends.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace trovex {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the lock and the socket; InstanceKey() gives the program's.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first one (it then holds the lock and
    // listens). False when another one runs: it has been asked to come to
    // the front, and to open `file` in its resource browser when one is
    // given.
    bool Claim(const QString& file = QString());

    // The per-user key; a separate TROVEX_HOME (a separate settings file)
    // is a separate program.
    static QString InstanceKey();

signals:
    // A later start asked this one to come to the front.
    void ActivationRequested();
    // A later start was given a file to browse (its absolute path).
    void OpenRequested(const QString& file);

private:
    bool AskFirstToActivate(const QString& file);
    void Received(const QByteArray& message);

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace trovex

// Stands in for the desktop's handler of file URLs: it notes what the
// program asked to open instead of starting another program.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace trovex::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url);
};

}  // namespace trovex::test

/*
 * Builds a fixed-size information dialog entirely in its constructor: the icon, name picture,
 * version and maker text are read once and laid out in a two-column grid. The OK button closes it
 * through QDialog::accept, and the key handler adds F1 for help in front of QDialog's own keys.
 */
#include "AboutBox.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "settings/AppSettings.h"
#include "widgets/Art.h"
#include "widgets/HelpBook.h"

namespace trovex {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(360, 347);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(AppIconImage(96)));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(this);
    name->setPixmap(QPixmap::fromImage(NameImage(220, 64)));
    name->setAlignment(Qt::AlignCenter);
    auto* versionCaption = new QLabel(QStringLiteral("Version"), this);
    auto* version = new QLabel(QString::fromStdString(Settings().ShortVersion), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // The palette is a copy, so it has to be set back on the label; only the version number turns
    // navy, and the caption beside it keeps the normal colour.
    QPalette navy = version->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    version->setPalette(navy);
    auto* maker = new QLabel(QStringLiteral("Trovex digs the media out of Windows executables.\n\n"
                                            "The Trovex project\n"
                                            "https://trovex.example.org\n"
                                            "support@trovex.example.org"),
                             this);
    maker->setAlignment(Qt::AlignCenter);
    maker->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 1, 2);
    grid->addWidget(name, 1, 0, 1, 2);
    grid->addWidget(versionCaption, 2, 0, Qt::AlignRight);
    grid->addWidget(version, 2, 1, Qt::AlignLeft);
    grid->addWidget(maker, 3, 0, 1, 2);
    grid->addWidget(ok, 4, 0, 1, 2, Qt::AlignCenter);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // F1 ends here. Other keys must go on to QDialog, which closes the box on Escape and presses
    // the default button on Enter.
    if (event->key() == Qt::Key_F1) {
        OpenHelp(QString(), this);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace trovex

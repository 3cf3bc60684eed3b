/*
 * Lays out a fixed-size notice, runs it and writes its key to the settings file. Derived notices
 * only pass texts and a size to the constructor; Run then enters the modal loop or calls the
 * handler shared by all notices. The button and the handler path both end in Ok; closing the
 * window by its frame does not, so nothing is written then.
 */
#include "InfoDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/Prompt.h"

namespace trovex {

namespace {
// Built at first use, so a handler can be set however early.
InfoDialog::Handler& TheHandler() {
    static InfoDialog::Handler handler;
    return handler;
}
}  // namespace

void InfoDialog::SetHandler(Handler handler) { TheHandler() = std::move(handler); }

InfoDialog::InfoDialog(QWidget* parent, const char* key, int width, int height, const QString& heading,
                       const QString& text)
    : QDialog(parent), key_(key), heading_(heading), text_(text) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* inner = new QVBoxLayout(bevel);
    if (!heading.isEmpty()) {
        auto* title = new QLabel(heading, bevel);
        title->setObjectName(QStringLiteral("lblHeading"));
        title->setTextFormat(Qt::PlainText);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setStyleSheet(QStringLiteral("color: #008000;"));
        inner->addWidget(title);
    }
    // The texts come with "\r\n"; the label gets plain line feeds, so no carriage return is drawn.
    auto* body = new QLabel(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), bevel);
    body->setObjectName(QStringLiteral("lblText"));
    body->setTextFormat(Qt::PlainText);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(body, 1);

    check_ = new QCheckBox(QStringLiteral("don't show this message again"), this);
    check_->setEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &InfoDialog::Ok);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(check_);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel, 1);
    layout->addLayout(bottom);
    // The notice's own size, unless the text needs more in the fonts at hand.
    setFixedSize(sizeHint().expandedTo(QSize(width, height)));
}

void InfoDialog::Ok() {
    try {
        // The box starts clear and disabled, so the value written is true unless a handler checks
        // it. A failed write is reported and the notice still closes.
        IniFile(SettingsFile()).WriteBool(section::Config, key_, !check_->isChecked());
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    accept();
}

void InfoDialog::Run() {
    if (TheHandler()) {
        // This path does not show the dialog itself; Ok runs once the handler returns.
        TheHandler()(*this);
        Ok();
        return;
    }
    // Centred on the screen, as a notice of its own.
    setWindowModality(Qt::ApplicationModal);
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    exec();
}

}  // namespace trovex

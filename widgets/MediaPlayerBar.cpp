/*
 * Drives a ClipPlayer from three buttons and greys out those its state does not allow. Clicks go
 * straight to the player; the buttons change only when its StateChanged signal brings
 * UpdateButtons round. The bar keeps a plain pointer to a player it does not own, and without one
 * all three buttons are disabled.
 */
#include "MediaPlayerBar.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "ClipPlayer.h"

namespace trovex {

MediaPlayerBar::MediaPlayerBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MPlayer"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto button = [&](QStyle::StandardPixmap icon, const QString& name, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(false);
        b->setFixedSize(28, 24);
        layout->addWidget(b);
        return b;
    };
    play_ = button(QStyle::SP_MediaPlay, QStringLiteral("btPlay"), tr("Play"));
    pause_ = button(QStyle::SP_MediaPause, QStringLiteral("btPause"), tr("Pause"));
    stop_ = button(QStyle::SP_MediaStop, QStringLiteral("btStop"), tr("Stop"));
    // With no margins and a spacing of 1, three buttons of 28 by 24 make a bar 86 wide and 24
    // high. The lambdas below read player_ at click time, so they serve whichever player is set
    // later.
    setFixedSize(sizeHint());
    connect(play_, &QToolButton::clicked, this, [this] { if (player_) player_->Play(); });
    connect(pause_, &QToolButton::clicked, this, [this] { if (player_) player_->Pause(); });
    connect(stop_, &QToolButton::clicked, this, [this] { if (player_) player_->Stop(); });
    UpdateButtons();
}

void MediaPlayerBar::SetPlayer(ClipPlayer* player) {
    // Otherwise the former player would still refresh these buttons, and setting the same player
    // twice would connect it twice.
    if (player_) player_->disconnect(this);
    player_ = player;
    if (player_) connect(player_, &ClipPlayer::StateChanged, this, &MediaPlayerBar::UpdateButtons);
    UpdateButtons();
}

void MediaPlayerBar::SetLook(const QIcon& play, const QIcon& pause, const QIcon& stop, QSize button) {
    play_->setIcon(play);
    pause_->setIcon(pause);
    stop_->setIcon(stop);
    for (QToolButton* b : {play_, pause_, stop_}) b->setFixedSize(button);
    // The bar's own size was fixed for the old buttons, so it has to be taken again.
    setFixedSize(sizeHint());
}

void MediaPlayerBar::UpdateButtons() {
    ClipPlayer::State s = player_ ? player_->GetState() : ClipPlayer::State::Closed;
    play_->setEnabled(s == ClipPlayer::State::Stopped || s == ClipPlayer::State::Paused);
    pause_->setEnabled(s == ClipPlayer::State::Playing);
    stop_->setEnabled(s == ClipPlayer::State::Playing || s == ClipPlayer::State::Paused);
}

}  // namespace trovex

/*
 * Plays one sound through a player of its own and keeps the button and status line in step with
 * it. Clicks, loading, clearing and the player's StateChanged signal all end in UpdateLook, which
 * works everything out again from the player's state and error_.
 */
#include "SoundButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ClipPlayer.h"
#include "media/MediaError.h"

namespace trovex {

SoundButton::SoundButton(QWidget* parent) : QWidget(parent), player_(new ClipPlayer(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("btSound"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblSound"));
    layout->addWidget(button_);
    layout->addWidget(status_, 1);
    connect(button_, &QPushButton::clicked, this, &SoundButton::Toggle);
    connect(player_, &ClipPlayer::StateChanged, this, &SoundButton::UpdateLook);
    UpdateLook();
}

bool SoundButton::SetSound(const MediaBytes& bytes) {
    error_.clear();
    try {
        player_->Open(bytes);
    } catch (const MediaError& e) {
        error_ = QString::fromStdString(e.what());
    }
    // A signal sent during Open would have run UpdateLook while error_ was still empty, so the
    // reason for a failure appears only through this call.
    UpdateLook();
    return error_.isEmpty();
}

void SoundButton::Clear() {
    error_.clear();
    player_->Close();
    UpdateLook();
}

void SoundButton::Toggle() {
    // Any state but Playing leads to Play, so a sound that has ended starts again.
    if (player_->GetState() == ClipPlayer::State::Playing) player_->Stop();
    else player_->Play();
    UpdateLook();
}

QString SoundButton::StatusText() const { return status_->text(); }

void SoundButton::UpdateLook() {
    bool playing = player_->GetState() == ClipPlayer::State::Playing;
    button_->setText(playing ? tr("&Stop") : tr("&Play"));
    button_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    button_->setEnabled(player_->GetState() != ClipPlayer::State::Closed);
    // The order sets the priority: a load error hides the rest, and missing output is mentioned
    // only while nothing plays.
    if (!error_.isEmpty()) status_->setText(error_);
    else if (playing) status_->setText(tr("Playing..."));
    else if (player_->SoundState() == SoundPlayer::State::NoOutput) status_->setText(tr("No audio output on this computer."));
    else status_->clear();
}

}  // namespace trovex

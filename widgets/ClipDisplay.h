// Where a playing clip is drawn: at its natural size from (2, 2) of the
// panel (the grab window's preview, the organizer), or stretched into the
// rectangle (2, 2, width - 4, height), as the browser gives its player.
#pragma once

#include <QWidget>

namespace trovex {

class ClipPlayer;

class ClipDisplay : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Natural, Stretch };

    explicit ClipDisplay(QWidget* parent = nullptr);

    void SetPlayer(ClipPlayer* player);
    void SetFit(Fit fit);
    Fit GetFit() const { return fit_; }

    // Where the frame goes in a display of `size`.
    QRect FrameRect(QSize size) const;
    // The display as it would look at `size`: with the player's picture, or
    // with `frame` in its place (the frame export draws each frame this way,
    // as the panel shows it).
    QImage Render(QSize size) const;
    QImage Render(QSize size, const QImage& frame) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, QSize size, const QImage& frame) const;
    ClipPlayer* player_ = nullptr;
    Fit fit_ = Fit::Natural;
};

}  // namespace trovex

// A patch of colour the user clicks to choose another: the background colour
// of icons converted to bitmaps in the file scanning options, the colours of
// the news grabber's progress bars in its options. It keeps the
// value as the settings file stores colours (0x00BBGGRR) and changes it only
// when a colour is chosen, so a stored value it cannot show is kept as is.
#pragma once

#include <cstdint>

#include <QFrame>

namespace trovex {

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    void SetValue(std::int32_t value);
    std::int32_t Value() const { return value_; }
    // The colour shown (the low 24 bits of the value).
    QColor Colour() const;
    void SetColour(const QColor& colour);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::int32_t value_ = 0;
};

}  // namespace trovex

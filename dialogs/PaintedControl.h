// The controls that draw themselves rather than being Qt widgets: static
// texts, pictures, rectangles, frames and etched lines, and the parts of
// common controls that show no content in a freshly created dialog (the
// empty frame of an owner-drawn button, an up-down's arrows, the dots of an
// IP address field, the pane of a tab control, status bars, toolbars and
// header bars).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace trovex {

class PaintedControl : public QWidget {
public:
    enum class Kind {
        Text,         // a static's text
        Picture,      // a static's icon or bitmap
        FillRect,     // a filled rectangle
        FrameRect,    // a one-pixel rectangle outline
        EtchedHorz,   // an etched line along the top
        EtchedVert,   // an etched line along the left side
        EtchedFrame,  // an etched rectangle
        Empty,        // nothing at all (owner-drawn statics, animations)
        EmptyFrame,   // the outline an owner-drawn button leaves
        UpDown,       // two arrow buttons
        IpAddress,    // four empty fields separated by dots
        TabPane,      // the raised pane of a tab control without tabs
        StatusBar,    // a status bar with one sunken part
        Toolbar,      // an empty toolbar
        Header,       // an empty header bar
        SizeGrip,     // the grip of a size box
    };

    PaintedControl(Kind kind, QWidget* parent);

    Kind ControlKind() const { return kind_; }

    // Text: the text and Qt's alignment and wrapping flags; mnemonics ("&x")
    // are underlined unless `mnemonics` is false.
    void SetText(const QString& text, int flags, bool mnemonics);
    const QString& Text() const { return text_; }
    // Text: the height the text is laid out in, when the widget is taller
    // (room for underlines); 0 for the widget's height.
    void SetTextHeight(int height) { textHeight_ = height; }
    // Picture: drawn at the top left, centred, or stretched to the control.
    enum class Placement { TopLeft, Centred, Stretched };
    void SetImage(const QImage& image, Placement placement);
    const QImage& Image() const { return image_; }
    // FillRect, FrameRect: the colour.
    void SetColour(const QColor& colour) { colour_ = colour; }
    // UpDown: arrows side by side instead of one above the other.
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    // StatusBar: a size grip at the right; Toolbar: an etched line on top.
    void SetGrip(bool grip) { grip_ = grip; }
    void SetDivider(bool divider) { divider_ = divider; }
    // TabPane: the height of the (empty) row of tabs above the pane.
    void SetTabRowHeight(int height) { tabRow_ = height; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintText(class QPainter& p, const QRect& r, const QString& text, int flags);
    void PaintArrowButton(class QPainter& p, const QRect& r, bool up, bool horizontal);
    void PaintGrip(class QPainter& p, const QRect& r);

    Kind kind_;
    QString text_;
    int flags_ = 0;
    QImage image_;
    Placement placement_ = Placement::TopLeft;
    QColor colour_;
    bool horizontal_ = false;
    bool grip_ = false;
    bool divider_ = false;
    int tabRow_ = 0;
    int textHeight_ = 0;
};

}  // namespace trovex

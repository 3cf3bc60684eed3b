// The look of re-created dialogs: the classic Windows style and its system
// colours, applied to every re-created window whatever the program's own
// style is, so that a dialog looks the way the file's authors saw it.
#pragma once

#include <QColor>
#include <QPalette>

class QPainter;
class QRect;
class QStyle;
class QWidget;

namespace trovex {

class DialogLook {
public:
    // The system colours of the classic scheme.
    static inline const QColor Face{212, 208, 200};
    static inline const QColor Light{255, 255, 255};
    static inline const QColor Shadow{128, 128, 128};
    static inline const QColor DarkShadow{64, 64, 64};
    static inline const QColor Window{255, 255, 255};
    static inline const QColor WindowText{0, 0, 0};
    static inline const QColor WindowFrame{0, 0, 0};
    static inline const QColor Desktop{58, 110, 165};
    static inline const QColor GrayText{128, 128, 128};
    static inline const QColor Highlight{10, 36, 106};
    static inline const QColor CaptionStart{10, 36, 106};
    static inline const QColor CaptionEnd{166, 202, 240};
    static inline const QColor CaptionText{255, 255, 255};
    static inline const QColor Link{0, 0, 255};

    // One style object for every re-created dialog, owned by the application.
    static QStyle* Style();
    static QPalette Palette();
    // Gives `widget` and everything below it the style (Qt hands a widget's
    // style to no child).
    static void ApplyStyle(QWidget* widget);

    // The 3-D edges the window manager draws around windows, outside in:
    // a sunken 2-pixel edge (client edge), a sunken 1-pixel edge (static
    // edge), a raised 2-pixel edge (the outer part of dialog frames).
    static void DrawSunkenEdge(QPainter& p, const QRect& r);
    static void DrawStaticEdge(QPainter& p, const QRect& r);
    static void DrawRaisedEdge(QPainter& p, const QRect& r);
    // A rectangle outline one pixel wide.
    static void DrawOutline(QPainter& p, const QRect& r, const QColor& colour);
    // A 1-pixel sunken and a 1-pixel raised line, side by side: the etched
    // look of group boxes and separators.
    static void DrawEtchedRect(QPainter& p, const QRect& r);
};

}  // namespace trovex

/*
 * Draws a control's edges from the outside in and keeps the control filling the space they leave.
 */
#include "ControlFrame.h"

#include <QPainter>

#include "DialogLook.h"

namespace trovex {

ControlFrame::ControlFrame(unsigned edges, QWidget* parent) : QWidget(parent), edges_(edges) {}

// Edges add up: Outline with Sunken gives 3, so a 100 by 20 frame leaves 94 by 14 inside.
int ControlFrame::Thickness(unsigned edges) {
    int t = 0;
    if (edges & Raised) t += 3;
    if (edges & Outline) t += 1;
    if (edges & Static) t += 1;
    if (edges & Sunken) t += 2;
    return t;
}

void ControlFrame::SetInner(QWidget* inner) {
    inner_ = inner;
    inner_->setParent(this);
    int t = Thickness(edges_);
    inner_->setGeometry(rect().adjusted(t, t, -t, -t));
}

void ControlFrame::resizeEvent(QResizeEvent*) {
    // A resize can arrive before SetInner has supplied a control.
    if (!inner_) return;
    int t = Thickness(edges_);
    inner_->setGeometry(rect().adjusted(t, t, -t, -t));
}

void ControlFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (edges_ & Raised) {
        DialogLook::DrawRaisedEdge(p, r);
        DialogLook::DrawOutline(p, r.adjusted(2, 2, -2, -2), DialogLook::Face);
        // This inset and those below must match Thickness, or the inner control would overlap the
        // edges or leave a gap.
        r.adjust(3, 3, -3, -3);
    }
    if (edges_ & Outline) {
        DialogLook::DrawOutline(p, r, DialogLook::WindowFrame);
        r.adjust(1, 1, -1, -1);
    }
    if (edges_ & Static) {
        DialogLook::DrawStaticEdge(p, r);
        r.adjust(1, 1, -1, -1);
    }
    // Innermost edge, so r needs no further inset.
    if (edges_ & Sunken) DialogLook::DrawSunkenEdge(p, r);
}

}  // namespace trovex

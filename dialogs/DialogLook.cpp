/*
 * Gives re-created dialogs their shared look: a cached style object, a palette built from the
 * classic system colours, and bevelled edges painted by hand. The edges come down to DrawBevel,
 * which draws a one-pixel ring in two colours; a two-pixel edge is two rings, the second inset by
 * one. ApplyStyle reaches just the children that exist when it is called, so it belongs after the
 * controls are created.
 */
#include "DialogLook.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace trovex {

QStyle* DialogLook::Style() {
    static QPointer<QStyle> style;
    // The guarded pointer turns null once the application has destroyed the style, so a later call
    // creates a new one instead of returning a dangling pointer.
    if (!style) {
        style = QStyleFactory::create("Windows");
        if (!style) style = QStyleFactory::create("Fusion");
        if (style) style->setParent(qApp);
    }
    return style;
}

QPalette DialogLook::Palette() {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Face);
        p.setColor(group, QPalette::Button, Face);
        p.setColor(group, QPalette::Base, Window);
        p.setColor(group, QPalette::AlternateBase, Window);
        p.setColor(group, QPalette::Light, Light);
        p.setColor(group, QPalette::Midlight, Face);
        p.setColor(group, QPalette::Mid, Shadow);
        p.setColor(group, QPalette::Dark, Shadow);
        p.setColor(group, QPalette::Shadow, DarkShadow);
        p.setColor(group, QPalette::WindowText, WindowText);
        p.setColor(group, QPalette::Text, WindowText);
        p.setColor(group, QPalette::ButtonText, WindowText);
        p.setColor(group, QPalette::BrightText, Light);
        p.setColor(group, QPalette::Highlight, Highlight);
        p.setColor(group, QPalette::HighlightedText, Light);
        p.setColor(group, QPalette::Link, Link);
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, WindowText);
        p.setColor(group, QPalette::PlaceholderText, GrayText);
    }
    // These have to follow the loop, which gives the disabled group the same colours as the other
    // two and would overwrite them.
    p.setColor(QPalette::Disabled, QPalette::WindowText, GrayText);
    p.setColor(QPalette::Disabled, QPalette::Text, GrayText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, GrayText);
    p.setColor(QPalette::Disabled, QPalette::Base, Face);
    return p;
}

void DialogLook::ApplyStyle(QWidget* widget) {
    QStyle* style = Style();
    if (!style) return;
    widget->setStyle(style);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->setStyle(style);
}

namespace {

// Top and left in `topLeft`, bottom and right in `bottomRight`, one pixel.
void DrawBevel(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // Insetting a rectangle 2 pixels wide by one on both sides leaves a width of 0, so the inner
    // ring of a tiny edge is skipped.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Drawn second, so the bottom-left and top-right corner pixels take this colour.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

void DialogLook::DrawSunkenEdge(QPainter& p, const QRect& r) {
    DrawBevel(p, r, Shadow, Light);
    DrawBevel(p, r.adjusted(1, 1, -1, -1), DarkShadow, Face);
}

void DialogLook::DrawStaticEdge(QPainter& p, const QRect& r) { DrawBevel(p, r, Shadow, Light); }

void DialogLook::DrawRaisedEdge(QPainter& p, const QRect& r) {
    DrawBevel(p, r, Face, DarkShadow);
    DrawBevel(p, r.adjusted(1, 1, -1, -1), Light, Shadow);
}

void DialogLook::DrawOutline(QPainter& p, const QRect& r, const QColor& colour) { DrawBevel(p, r, colour, colour); }

void DialogLook::DrawEtchedRect(QPainter& p, const QRect& r) {
    DrawOutline(p, r.adjusted(1, 1, 0, 0), Light);
    // Drawn over the light outline, so the dark line wins where the two cross.
    DrawOutline(p, r.adjusted(0, 0, -1, -1), Shadow);
}

}  // namespace trovex

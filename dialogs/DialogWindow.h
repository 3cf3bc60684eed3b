// A dialog re-created from its template: the window with the frame and
// caption bar its styles ask for, its menu bar, and its controls at the
// places the template gives in dialog units. It lives as a widget (the
// browser's preview) or is drawn into a picture (the scan's snapshot).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "ControlFactory.h"
#include "DialogUnits.h"
#include "exeimage/DialogTemplate.h"
#include "platform/ByteView.h"

namespace trovex {

class DialogResources;

class DialogWindow : public QWidget {
public:
    // No real dialog comes near this many controls; a template that claims
    // more is hostile, and the controls past it count as ones that cannot
    // be created (they are stripped).
    static constexpr std::size_t kMaxControls = 1024;
    // The system keeps windows within about the screen's size; a template
    // asking for more would make a picture of gigabytes.
    static constexpr int kMaxSide = 4096;

    // Re-creates the template in `bytes` (`win16`: the 16-bit layout).
    // Controls are dropped from the end of the template until every one
    // left can be created; `stripped` gets how many were dropped. Null when
    // the dialog cannot be re-created at all: its header is damaged, its
    // menu is missing, or not even its first control can be created.
    static std::unique_ptr<DialogWindow> Recreate(ByteView bytes, bool win16, DialogResources& resources,
                                                  int& stripped);
    // The number of leading controls of `dialog` that can be created.
    static std::size_t CreatableControls(const DialogTemplate& dialog);

    const DialogTemplate& Template() const { return template_; }
    const DialogUnits& Units() const { return units_; }
    const std::vector<CreatedControl>& Controls() const { return controls_; }
    QWidget* Client() const { return client_; }
    // The client area within the window.
    QRect ClientRect() const { return clientRect_; }
    QRect CaptionRect() const { return captionRect_; }
    QRect MenuRect() const { return menuRect_; }
    // Whether the template asks for a child window (a page of a wizard or
    // of a property sheet) rather than a window of its own.
    bool IsChild() const;

    // The whole window, frame included, drawn into a picture without ever
    // appearing on the screen.
    QImage Snapshot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DialogWindow(DialogTemplate dialog, std::size_t controls, DialogResources& resources,
                 std::vector<std::string> menu);

    enum class CaptionButton { None, Close, Minimize, Maximize, Help };
    struct ButtonPlace {
        CaptionButton Button;
        QRect Rect;
        bool Enabled;
    };
    std::vector<ButtonPlace> CaptionButtons() const;
    void PaintFrame(class QPainter& p);
    void PaintCaption(class QPainter& p);
    void PaintMenuBar(class QPainter& p);
    void AlignUpDowns();
    void GroupRadioButtons();

    DialogTemplate template_;
    DialogUnits units_;
    std::vector<std::string> menu_;
    std::vector<CreatedControl> controls_;
    QWidget* client_ = nullptr;
    QRect clientRect_, captionRect_, menuRect_;
    int frame_ = 0;
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace trovex

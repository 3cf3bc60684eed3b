// The border the window manager draws around a control (its non-client
// area): a black outline, a sunken client edge, a sunken static edge or a
// raised dialog frame, with the control itself filling what is inside.
#pragma once

#include <QWidget>

namespace trovex {

class ControlFrame : public QWidget {
public:
    enum Edge : unsigned {
        Outline = 1,  // one black pixel (a plain border)
        Sunken = 2,   // two pixels sunk into the dialog (client edge)
        Static = 4,   // one pixel sunk (static edge)
        Raised = 8,   // two raised pixels and one of face colour (dialog frame)
    };

    ControlFrame(unsigned edges, QWidget* parent);

    // How far the edges reach in from each side.
    static int Thickness(unsigned edges);

    // Makes `inner` the control inside the edges.
    void SetInner(QWidget* inner);
    QWidget* Inner() const { return inner_; }
    unsigned Edges() const { return edges_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned edges_;
    QWidget* inner_ = nullptr;
};

}  // namespace trovex

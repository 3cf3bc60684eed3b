// The browser's hex view: the lines of THexConversion drawn on demand, so an
// item of any size shows at once and scrolls without building the dump.
// Text can be selected with the mouse or wholly (select all) and copied.
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractScrollArea>
#include <QString>

#include "platform/ByteView.h"

namespace trovex {

class HexView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit HexView(QWidget* parent = nullptr);

    // Shows the dump of `bytes`, from its first line, nothing selected.
    void SetData(std::vector<std::uint8_t> bytes);
    // The same for bytes the view does not own (a mapped file): the caller
    // keeps them alive until the view is cleared or given others.
    void SetView(ByteView bytes);
    void Clear() { SetData({}); }
    ByteView Data() const { return data_; }

    std::uint64_t LineCount() const;
    QString LineText(std::uint64_t line) const;
    // The first line in view.
    std::uint64_t TopLine() const;

    void SelectAll();
    bool HasSelection() const;
    // The selected text, lines joined by "\n".
    QString SelectedText() const;
    // Copies the selection to the clipboard (nothing when there is none).
    void Copy();

signals:
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A place in the text: a line and a column within it.
    struct Spot {
        std::uint64_t Line = 0;
        int Column = 0;
        bool operator<(const Spot& o) const { return Line != o.Line ? Line < o.Line : Column < o.Column; }
        bool operator==(const Spot& o) const { return Line == o.Line && Column == o.Column; }
    };
    Spot SpotAt(const QPoint& pos) const;
    int VisibleLines() const;
    void UpdateScrollBars();

    std::vector<std::uint8_t> owned_;
    ByteView data_;
    Spot anchor_, caret_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
};

}  // namespace trovex

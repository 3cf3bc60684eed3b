// The about box: the program's icon and name, its version and the maker.
#pragma once

#include <QDialog>

namespace trovex {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace trovex

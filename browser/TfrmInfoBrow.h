// "Welcome!": the notice the resource browser shows each time it opens.
#pragma once

#include "InfoDialog.h"

namespace trovex {

class TfrmInfoBrow : public InfoDialog {
    Q_OBJECT
public:
    explicit TfrmInfoBrow(QWidget* parent = nullptr);
};

}  // namespace trovex

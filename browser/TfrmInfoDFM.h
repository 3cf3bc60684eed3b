// "Form detected!": the notice the resource browser shows with every form.
#pragma once

#include "InfoDialog.h"

namespace trovex {

class TfrmInfoDFM : public InfoDialog {
    Q_OBJECT
public:
    explicit TfrmInfoDFM(QWidget* parent = nullptr);
};

}  // namespace trovex

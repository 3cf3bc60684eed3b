// What the screenshot programs share: a user stand-in that answers Yes and
// notes the messages, and saving a window's picture.
#pragma once

#include <cstdio>

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include "widgets/Prompt.h"

namespace trovex::shots {

inline void AnswerEveryQuestion() {
    SetPromptHandler([](PromptKind kind, const QString& text) {
        if (kind != PromptKind::YesNo) std::printf("message: %s\n", qPrintable(text.left(80).replace('\n', ' ')));
        return true;
    });
}

inline bool Save(QWidget& w, const QString& path) {
    QCoreApplication::processEvents();
    bool ok = w.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace trovex::shots

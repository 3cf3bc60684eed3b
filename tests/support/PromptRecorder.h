// The user's stand-in for window tests: answers every Yes/No question with
// `answer`, every request for text with `textAnswer`, and remembers each
// message box it was shown. Installed for its lifetime.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "widgets/Prompt.h"

namespace trovex::test {

class PromptRecorder {
public:
    PromptRecorder() {
        SetPromptHandler([this](PromptKind kind, const QString& text) {
            prompts.emplace_back(kind, text);
            return answer;
        });
        SetTextPromptHandler([this](const QString&, const QString&) { return textAnswer; });
    }
    ~PromptRecorder() {
        SetPromptHandler({});
        SetTextPromptHandler({});
    }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    std::vector<std::pair<PromptKind, QString>> prompts;
    bool answer = true;
    std::optional<QString> textAnswer;

    // Whether a box of `kind` whose text starts with `start` was shown.
    bool Saw(PromptKind kind, const QString& start) const {
        for (const auto& [k, t] : prompts)
            if (k == kind && t.startsWith(start)) return true;
        return false;
    }
    // The texts of every box of `kind`, in order.
    QStringList Texts(PromptKind kind) const {
        QStringList out;
        for (const auto& [k, t] : prompts)
            if (k == kind) out.append(t);
        return out;
    }
};

}  // namespace trovex::test

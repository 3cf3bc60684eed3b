// One article's attachment, from its body lines to a file in a folder: the
// decoder, the writer and the report at the article's end. The session and
// trovex-cli decode both receive articles through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ArticleDecoder.h"
#include "AttachmentSink.h"
#include "AttachmentWriter.h"

namespace trovex {

class ArticleReceiver : private AttachmentSink {
public:
    // What an article's end shows.
    struct Report {
        // Texts for the error file as well as the action line: a file that
        // could not be created or written.
        std::vector<std::string> failures;
        // The action lines, in order ("NAME decoded ... [Status n]" and the
        // like).
        std::vector<std::string> actions;
        // A file was saved: the previews move on.
        bool shiftPreviews = false;
        // A JPEG picture to show (full path), or "".
        std::string picture;
    };

    // `opened` runs when an attachment's file has been opened, with its name.
    explicit ArticleReceiver(std::function<void(const std::string& name)> opened = {});
    ~ArticleReceiver() override;

    // The next article's attachment goes into `folder` (ending in "/").
    void Begin(const std::string& folder);
    void Line(std::string_view line);
    // The body is complete; `status` is the reply's status code.
    Report End(int status);
    // The body will not be completed: nothing is kept of it.
    void Abandon();

private:
    bool Open(const AttachmentStart& start) override;
    void Write(std::string_view bytes) override;

    std::function<void(const std::string&)> opened_;
    ArticleDecoder decoder_;
    std::unique_ptr<AttachmentWriter> writer_;
    std::string folder_;
    std::vector<std::string> failures_;
};

}  // namespace trovex

/*
 * Connects the decoder to the file writer for one article at a time and words the outcome for
 * display. The calls run Begin(), Line() for each body line, then End() or Abandon(); the decoder
 * calls back into Open() and Write() here, which pass the data to writer_. The writer exists only
 * between Begin() and the closing call, so a header arriving outside that span opens no file.
 */
#include "ArticleReceiver.h"

#include <sys/stat.h>

#include "platform/Text.h"

namespace trovex {

ArticleReceiver::ArticleReceiver(std::function<void(const std::string&)> opened)
    : opened_(std::move(opened)), decoder_(*this) {}

ArticleReceiver::~ArticleReceiver() { Abandon(); }

void ArticleReceiver::Begin(const std::string& folder) {
    Abandon();
    folder_ = folder;
    writer_ = std::make_unique<AttachmentWriter>(folder);
    failures_.clear();
    decoder_.Reset();
}

void ArticleReceiver::Line(std::string_view line) { decoder_.BodyLine(line); }

void ArticleReceiver::Abandon() {
    if (writer_) writer_->Abandon();
    writer_.reset();
    decoder_.Reset();
}

// Returning false makes the decoder ignore the rest of the article. The callback gets the name as
// made safe for the disk, which can differ from the one in the article.
bool ArticleReceiver::Open(const AttachmentStart& start) {
    if (!writer_) return false;
    std::string name = AttachmentWriter::SafeName(start.name);
    if (!writer_->Open(start)) {
        failures_.push_back("Cannot create " + folder_ + name + ": " + writer_->Error());
        return false;
    }
    if (opened_) opened_(name);
    return true;
}

void ArticleReceiver::Write(std::string_view bytes) {
    if (writer_) writer_->Write(bytes);
}

ArticleReceiver::Report ArticleReceiver::End(int status) {
    Report report;
    // Taken before the writer finishes, because the writer needs the yEnc verdict to decide
    // whether a part counts.
    ArticleResult result = decoder_.Finish();
    AttachmentWriter::Outcome out;
    if (writer_) {
        out = writer_->Finish(result);
        // A failed Open() also leaves an error in the writer, but the decoder's file name is then
        // empty, so the failure is not listed twice.
        if (!writer_->Error().empty() && !result.fileName.empty())
            failures_.push_back("Cannot write " + folder_ + AttachmentWriter::SafeName(result.fileName) + ": " +
                                writer_->Error());
    }
    writer_.reset();
    decoder_.Reset();
    report.failures = std::move(failures_);
    failures_.clear();

    const std::string& name = out.name;
    std::string statusText = " [Status " + std::to_string(status) + "]";
    // The name is empty when nothing was saved; names of up to three characters, such as "a.c",
    // end here as well.
    if (name.size() < 4) {
        report.actions.push_back("invalid filename \"" + name + "\" ..");
        return report;
    }
    if (result.encoding == Encoding::YEnc) {
        if (out.complete)
            report.actions.push_back(name + " decoded yEnc" + statusText);
        else
            report.actions.push_back(name + " part " + std::to_string(out.part) + " of " + std::to_string(out.total) +
                                     statusText);
        if (out.failedCheck) report.actions.push_back("CRC error in " + name);
        // A part that does not complete its file stops here, whereas a single-part file with a CRC
        // error goes on to the previews.
        if (!out.complete) return report;
    } else {
        report.actions.push_back(name + " decoded " + (result.encoding == Encoding::Base64 ? "Base64" : "UUdecoded") +
                                 statusText);
    }
    report.shiftPreviews = true;
    std::string path = folder_ + name;
    struct stat st {};
    // A file of 20 bytes or less is reported like a missing one.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 20)
        report.actions.push_back("File not found: " + path + " ..");
    else if (UpperAscii(name).find(".JPG") != std::string::npos)
        report.picture = path;
    return report;
}

}  // namespace trovex

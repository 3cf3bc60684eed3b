// How the newsgroup session reaches the world outside it: the grabber
// window in the desktop program, the terminal in trovex-cli, a recorder in
// the tests. The session itself includes no window code; it waits for the
// server in event loops of its own, so the host's events run meanwhile.
#pragma once

#include <string>

namespace trovex {

enum class NewsMessageKind { Error, Warning, Information };

// The texts of the window's "Info" tab that the session fills.
enum class NewsText {
    GroupLabel,     // the group being processed
    ArticleLabel,   // "# " + article number
    CountLabel,     // "of " + count, or rows + " to go in this group."
    MsgsChecked,    // "Msgs. checked:"
    BytesRead,      // "Bytes read:"
    OnlineInGroup,  // "Online in group:"
    OnlineTotal,    // "Online total:"
};

enum class NewsGauge { Message, Group };

// One column of the "Message info:" box.
struct ArticleInfo {
    std::string sender = ".";
    std::string subject = ".";
    std::string fileName = ".";
    std::string size = ".";
};

class NewsHost {
public:
    virtual ~NewsHost() = default;

    // The action line: the text of what the session does now. The session
    // writes the same line to its log.
    virtual void ShowAction(const std::string& text) = 0;
    // The status list (the window keeps its newest 1001 lines).
    virtual void AddStatusLine(const std::string& text) {}
    virtual void ClearStatus() {}
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowMessage(NewsMessageKind kind, const std::string& text) = 0;

    // A session runs (start and close disabled) or has ended.
    virtual void SetRunning(bool running) {}
    // The connection is up (stop enabled) or has closed (start enabled).
    virtual void SetConnected(bool connected) {}
    // The session found nothing to do without settings: the window closes.
    virtual void CloseWindow() {}

    virtual void SetText(NewsText which, const std::string& text) {}
    virtual void SetGauge(NewsGauge which, int percent) {}
    // The message progress bar and its labels appear (first download phase).
    virtual void ShowMessageProgress() {}
    virtual void SetFillingEnabled(bool enabled) {}
    // The header scan has read one article's header.
    virtual void HeaderScanned() {}
    virtual void ArticleInfoChanged(const ArticleInfo& current, const ArticleInfo& previous) {}
    // The pending list was loaded, grew or lost rows.
    virtual void PendingChanged() {}
    // The left preview takes over the right one's picture and caption.
    virtual void ShiftPreviews() {}
    // The right preview shows the picture file `path` captioned `caption`;
    // false when it cannot be loaded or drawn.
    virtual bool ShowPreview(const std::string& path, const std::string& caption) { return true; }
};

}  // namespace trovex

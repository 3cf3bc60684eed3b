// How the refresh of the group list reaches the world outside it: the
// options dialog, or trovex-cli newsgroups.
#pragma once

#include <string>

#include "NewsHost.h"

namespace trovex {

class RefreshHost {
public:
    virtual ~RefreshHost() = default;
    // The status line of the refresh.
    virtual void Status(const std::string& text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& title, const std::string& text) = 0;
    virtual void Message(NewsMessageKind kind, const std::string& title, const std::string& text) = 0;
};

}  // namespace trovex

// The names of the META HTTP-EQUIV tags that the update page carries, one
// per value of TWebFileInfo; an empty name is never looked for.
#pragma once

#include <string>

namespace trovex {

struct TWfiTags {
    std::string VersionTag = "res_version";
    std::string DateTag = "res_date";
    std::string DownloadTag = "res_url";
    std::string ProductNameTag = "res_name";
    std::string ReadMeTag = "res_readme";
    std::string RedirectTag = "res_redir";
    std::string ReadMeExtTag;
    std::string AuthorTag;
    std::string AuthorEMailTag;
    std::string RunParamsTag;

    bool AllEmpty() const {
        return VersionTag.empty() && DateTag.empty() && DownloadTag.empty() && ProductNameTag.empty() &&
               ReadMeTag.empty() && RedirectTag.empty() && ReadMeExtTag.empty() && AuthorTag.empty() &&
               AuthorEMailTag.empty() && RunParamsTag.empty();
    }
};

}  // namespace trovex

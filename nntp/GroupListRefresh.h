// The refresh of the newsgroup list: LIST from the news server into a raw
// file, then the group names, sorted, into the list file. The old list
// stays as it was until a complete list has arrived; it is kept as .BAK
// beside the new one.
#pragma once

#include <cstdint>
#include <string>

#include "NntpClient.h"

namespace trovex {

class RefreshHost;

class GroupListRefresh {
public:
    // A list beyond these is no group list a reader could use; taking it
    // would only fill the disk and the memory.
    static constexpr std::uint64_t kMaxLines = 2000000;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t(256) << 20;

    enum class Result { Refreshed, NotConfirmed, Failed };

    explicit GroupListRefresh(RefreshHost& host) : host_(host) {}
    // Other limits than the ones above (the tests take small ones).
    void SetLimits(std::uint64_t lines, std::uint64_t bytes) {
        maxLines_ = lines;
        maxBytes_ = bytes;
    }

    // Asks first, then connects to `server` (logging in when `user` is not
    // empty), lists the groups and writes them into `listFile`.
    Result Run(const NntpClient::Endpoint& server, const std::string& user, const std::string& password,
               const std::string& listFile);
    // "&abort": the connection is closed and the refresh fails.
    void Abort();
    bool Running() const { return running_; }
    // Groups written by the last refresh.
    std::size_t Count() const { return count_; }
    // Lines received so far (-1 before the list was asked for).
    std::int64_t Counter() const { return counter_; }

    // The list file's name with ".BAK" in place of its extension.
    static std::string BackupName(const std::string& listFile);
    // The group name of a raw LIST line (the text before the first blank or
    // TAB), or "" when it is no usable name (controls, "/", "\").
    static std::string GroupOfListLine(const std::string& line);

private:
    Result Fail(const std::string& text);
    bool Convert(const std::string& listFile);

    RefreshHost& host_;
    NntpClient client_;
    std::string raw_;
    bool running_ = false;
    bool aborted_ = false;
    bool capped_ = false;
    std::int64_t counter_ = -1;
    std::uint64_t bytes_ = 0;
    std::size_t count_ = 0;
    std::uint64_t maxLines_ = kMaxLines;
    std::uint64_t maxBytes_ = kMaxBytes;
};

}  // namespace trovex

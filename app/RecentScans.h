// The recent-scans list of the main window: the folders and files scanned
// last, newest first.
#pragma once

#include <string_view>

#include <QStringList>

namespace trovex {

class IniFile;

class RecentScans {
public:
    // The list keeps this many entries; older ones drop off.
    static constexpr int kCapacity = 12;

    // Puts `entry` at the top; an entry already listed (the very same path)
    // moves to the top instead of appearing twice.
    void Add(const QString& entry);
    const QStringList& Entries() const { return entries_; }
    bool IsEmpty() const { return entries_.isEmpty(); }

    // The section's keys Item_0 ... Item_11; empty and missing items are
    // skipped.
    void Load(const IniFile& ini, std::string_view section);
    // Replaces the section with the list.
    void Save(IniFile& ini, std::string_view section) const;

private:
    QStringList entries_;
};

}  // namespace trovex

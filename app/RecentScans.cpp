/*
 * Holds a list of unique entries, newest first, and moves it to and from numbered keys of an INI
 * section.
 */
#include "RecentScans.h"

#include <string>

#include "platform/IniFile.h"

namespace trovex {

void RecentScans::Add(const QString& entry) {
    if (entry.isEmpty()) return;
    // Paths compare exactly: on Linux /data/Photos and /data/photos are two
    // folders.
    entries_.removeOne(entry);
    entries_.prepend(entry);
    while (entries_.size() > kCapacity) entries_.removeLast();
}

void RecentScans::Load(const IniFile& ini, std::string_view section) {
    entries_.clear();
    for (int i = 0; i < kCapacity; ++i) {
        // A gap does not end the loop: Item_0 and Item_2 alone load as two entries.
        std::string item = ini.ReadString(section, "Item_" + std::to_string(i), "");
        if (item.empty()) continue;
        QString entry = QString::fromStdString(item);
        if (!entries_.contains(entry)) entries_.append(entry);
    }
}

void RecentScans::Save(IniFile& ini, std::string_view section) const {
    // Erasing first removes higher-numbered keys that a shorter list would not overwrite.
    ini.EraseSection(section);
    for (qsizetype i = 0; i < entries_.size(); ++i)
        ini.WriteString(section, "Item_" + std::to_string(i), entries_[i].toStdString());
}

}  // namespace trovex

// The scan driver: walks the configured folders (or one folder, or one
// file), opens every file that matches a mask as an executable image, and
// hands each resource to the typed extraction or to the embedded-data
// recognition. Runs on the caller's thread; the host pumps events at fixed
// points and sets StopFlag to stop.
#pragma once

#include <string>

#include "ContentIndex.h"
#include "GrabHost.h"
#include "GrabStats.h"
#include "ScanLog.h"
#include "settings/AppSettings.h"

namespace trovex {

class tExeObjList;
class tResourceItem;

class GrabEngine {
public:
    // `settingsFile`: where the resume marker and the crash marker are
    // stored; `logFile`: the scan log's file.
    GrabEngine(AppSettings& settings, GrabHost& host, std::string settingsFile, std::string logFile);

    // A global search of SrchDir (or of the resume marker, when the user
    // agrees to re-scan it).
    void ScanAll();
    // One folder, with or without its sub-folders.
    void ScanDir(const std::string& dir, bool recursive);
    // One file.
    void ScanFile(const std::string& file);
    // Asks "Stop scanning?" and sets StopFlag on Yes.
    void Stop();

    // Appends one line to the scan log.
    void Log(const std::string& text);
    // Lets the host pump its events.
    void ProcessMessages() { host_.ProcessMessages(); }

    AppSettings& Settings() { return settings_; }
    GrabHost& Host() { return host_; }
    GrabStats& Stats() { return stats_; }
    ScanLog& Lines() { return log_; }
    const ScanLog& Lines() const { return log_; }
    // The picture files written in this scan, by content (NoDupes).
    ContentIndex& WrittenFiles() { return written_; }
    // Whether the last scan start succeeded (the scan ran).
    bool LastScanRan() const { return startComplete_; }

    // The steps of a scan, public for the tests.
    bool ScanStart();
    void ScanEnd();
    void ProcessFile(const std::string& file);
    void WalkResources(tExeObjList* list);

private:
    void WalkList(const std::string& list, bool recursive);
    void WalkSubTree(const std::string& dir);
    // Logs why the walk ended early.
    void EndAfterError(const std::string& what);
    void ProcessFiles(const std::string& dir);
    void EmptyFolder(const std::string& folder);
    void WriteSetting(const char* key, const std::string& value);
    void WriteSetting(const char* key, bool value);

    AppSettings& settings_;
    GrabHost& host_;
    std::string settingsFile_;
    std::string logFile_;
    GrabStats stats_;
    ScanLog log_;
    ContentIndex written_;
    bool startComplete_ = false;
    bool singleFile_ = false;
    // The resume marker belongs to the global search: only it skips
    // folders by the marker, sets it on a stop and clears it at the end.
    bool global_ = false;
};

// The hand-over points of the resource walk.
void ExtractTyped(GrabEngine& engine, tResourceItem& item);
void ExtractPackedIcon(GrabEngine& engine, tResourceItem& group);
void ExtractEmbedded(GrabEngine& engine, tResourceItem& item);

}  // namespace trovex

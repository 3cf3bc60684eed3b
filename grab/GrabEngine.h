// The scan driver: walks the configured folders (or one folder, or one
// file), opens every file that matches a mask as an executable image, and
// hands each resource to the typed extraction or to the embedded-data
// recognition. Runs on the caller's thread; the host pumps events at fixed
// points and sets StopFlag to stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ContentIndex.h"
#include "GrabHost.h"
#include "GrabStats.h"
#include "OutputNames.h"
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
    // The files of a list, in its order, whatever their names: the masks of
    // ExtDefs choose files in folders, while a list names them outright.
    // ExcludeList still applies.
    void ScanFiles(const std::vector<std::string>& files);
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
    // What this scan knows of the names in its output folders.
    OutputNames& Names() { return names_; }
    // Writes `bytes` under the first free name of `target`'s sequence, never
    // over a file, logs "writing " + that name + " .." and returns the name.
    std::string WriteNewFile(const std::string& target, ByteView bytes);
    // A writer that replaces files has written `path`: what NoDupes knew of
    // the file before no longer holds.
    void Replaced(const std::string& path);
    // Whether the last scan start succeeded (the scan ran).
    bool LastScanRan() const { return startComplete_; }

    // The steps of a scan, public for the tests.
    bool ScanStart();
    void ScanEnd();
    void ProcessFile(const std::string& file);
    void WalkResources(tExeObjList* list);

private:
    // ScanStart, then `walk`, then ScanEnd (also when `walk` throws, after
    // logging why the walk ended early).
    void RunScan(const std::function<void()>& walk);
    void WalkList(const std::string& list, bool recursive);
    void WalkSubTree(const std::string& dir);
    // Logs why the walk ended early.
    void EndAfterError(const std::string& what);
    void ProcessFiles(const std::string& dir);
    // Logs, pumps, processes one file and pumps again.
    void VisitFile(const std::string& file);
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
    OutputNames names_;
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

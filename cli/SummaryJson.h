// The summary of a scan as one line of JSON, for scripts.
#pragma once

#include <string>

namespace trovex {
struct GrabStats;
}

namespace trovex::cli {

// {"BitmapsFound":1,"BitmapsSaved":1,...,"TotalFound":n,"TotalSaved":m,"exit":0}:
// every counter under its name in GrabStats, the summary's totals, and the
// command's exit status.
std::string SummaryJson(const GrabStats& stats, int exitStatus);

}  // namespace trovex::cli

#pragma once
// The program-wide trace log. Every component writes its trace through
// BugOutLog(level, source name, line, printf format, ...): a line is written
// when its level is at most the trace level (0 and 1 errors, 2 notable events,
// 3 and 4 detail, higher for debugging). Any thread may call it.
#include <atomic>
#include <cstdint>
#include <string>

namespace dov {

// A line is accepted when its level is at most this value.
extern std::atomic<int> g_bugOutTraceLevel;

inline int GetBugOutTraceLevel() { return g_bugOutTraceLevel.load(std::memory_order_relaxed); }
void SetBugOutTraceLevel(int level);
// The debugger copy's level; 0 until set, then taken from the trace level.
int GetBugOutDebugLevel();
void SetBugOutDebugLevel(int level);

} // namespace dov

// Writes one line when the level is within the trace level. Never fails outward.
void BugOutWriteLog(int level, const char *source, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

// BugOutLog(level, source, line, format, ...): the level is tested where the
// line is traced, so a line above the trace level (most detail lines of the
// hot paths) costs one relaxed load and a compare, and its arguments are not
// evaluated.
#define BugOutLog(level, ...)                                                                                          \
  ((level) <= ::dov::GetBugOutTraceLevel() ? ::BugOutWriteLog((level), __VA_ARGS__) : void())

// Writes one raw line (no prefix, time or level test) to the debugger output
// and the log file.
void BugOutWriteLine(const char *text);

// Opens the log (rotating the older generations) when an open is pending.
void OpenBugLogFile();

// Name of a structured-exception code, else the code as "0x%x".
std::string GetExceptionCodeName(uint32_t code);

// Writes a crash report beside the program for a fault the program survives
// (never from a signal handler), logs its banners and queues it for upload.
// Returns 1. exception_info is a platform-specific pointer (a siginfo here)
// or null.
int WriteMiniDump(const char *context, const char *comment, uint32_t code, const void *exception_info);

namespace dov {

// Closes the log and marks it to be opened (and rotated) by the next line.
void CloseBugLogForUpload();
// Whether the log is open; the name of the log opened with rotation ("" for
// a numbered log of a second instance or when none is open).
bool IsBugLogOpen();
std::string GetCurrentBugLogName();

uint32_t GetLastExceptionCode();
void RecordLastException(uint32_t code, const std::string &name);
std::string GetLastExceptionName();

// The version record of the program, as written into the log header.
struct VersionStrings {
  std::string exe_name;         // file name without folder, upper case, <= 63
  std::string product_name;     // <= 127
  std::string product_version;  // <= 31, compacted
  std::string file_version;     // <= 31, compacted
  std::string file_description; // <= 63
  std::string comments;         // <= 127
};
VersionStrings ReadVersionStrings();
// White space dropped and every ',' turned into '.'.
std::string CompactVersionText(const std::string &text);

// Start-up of crash reports: sends the report a crash of the last run left
// (SendCrashReportOfLastRun), opens this run's report file and installs the
// handlers of fatal signals. A handler only writes the report into that file
// and ends the process with the signal: it takes no lock and allocates
// nothing, so a crash inside the allocator or under the log's lock still
// leaves its report. Install the log hooks first.
void InstallCrashHandlers();

// The station's identity or branch changed: a later crash report carries
// the new ones (the handler's copy is prepared here, never in the handler).
void RefreshCrashReportHeader();

// A report left by a crash of an earlier run is renamed to the name a crash
// report has beside the program, its banners are logged and it is queued
// for upload. Nothing happens when no crash left one.
void SendCrashReportOfLastRun();

// Whether opening the log makes it the process's standard-error output
// (on by default; tests turn it off to keep their own output).
void SetBugOutRedirectStdErr(bool redirect);

// Creates the empty trace log when there is none, so that the first line
// opens it (the program's start-up does this before it logs).
void CreateBugFileIfMissing();

} // namespace dov

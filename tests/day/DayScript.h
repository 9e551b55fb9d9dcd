#pragma once
// Reads a day script (the form is at the top of DayArea.h) into its events
// and its ledger lines. A bad line stops the reading with its line number:
// the day runs only a script that says exactly what it means.
#include <string>
#include <vector>

#include "tests/day/DayArea.h"

namespace day {

struct DayScript {
  std::vector<DayLine> events; // in time order
  std::vector<DayLine> ledger; // the expected end of the day
};

// "HH:MM:SS" as milliseconds after midnight; -1 when it is no time of a day.
int64_t ReadDayTime(const std::string &text);
// "HH:MM:SS" of milliseconds after midnight.
std::string DayTimeText(int64_t ms);

// Splits one line (without its comment) into words: blank-separated, a
// double-quoted text is one word (its quotes removed, "\"" inside it is a
// quote). quoted[i]: word i began with a quote (it is text, never key=value).
// False, with what is wrong, for a quote left open.
bool SplitDayWords(const std::string &text, std::vector<std::string> &words, std::vector<bool> &quoted,
                   std::string &error);

// Reads a whole script. On a bad line: false, and error names the line
// ("line 12: ...").
bool ParseDayScript(const std::string &text, DayScript &script, std::string &error);
bool ReadDayScriptFile(const std::string &path, DayScript &script, std::string &error);

} // namespace day

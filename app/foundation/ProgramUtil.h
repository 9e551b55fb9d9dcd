#pragma once
// Small program-wide helpers: a whole settings section at once, the program's
// version text, keeping the windows alive during long work, and the greatest
// common divisor that reduces option spread leg ratios.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace qel {

// Reads every "key=value" line of a settings section into the map (a later
// line of the same key wins; a line without "=" has the empty key). Returns
// the number of lines read, 0 for a missing section.
int ReadIniSection(const std::string &section, std::map<std::string, std::string> &values);

// The program's file version with blanks removed and commas turned into
// points ("10, 7, 3, 0" gives "10.7.3.0"); "Unavailable" without one.
std::string GetFileVersionText();

// Euclid's algorithm; both 0 gives 0.
uint64_t GreatestCommonDivisor(uint64_t a, uint64_t b);

// Dispatches up to 50 waiting messages of the loop so that windows keep up
// while a long operation runs; true when any was dispatched.
bool PumpMessages();
// The bounded dispatch every pump of the station goes through: delivers
// waiting loop messages one at a time until maxMessages were delivered, none
// is waiting, maxMs passed or stop (asked before each message) says so.
// Returns how many were delivered; 0 without a loop or off its thread.
size_t PumpMessages(size_t maxMessages, uint64_t maxMs, const std::function<bool()> &stop = {});

} // namespace qel

/*
 * Reads settings sections, formats the version text, reduces numbers and dispatches waiting
 * messages. The short PumpMessages hands over to the bounded one, which works on the current loop
 * and simply returns 0 when there is none.
 */
#include "app/foundation/ProgramUtil.h"

#include <algorithm>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/Profile.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

constexpr uint32_t kSectionRoom = 32767;
// Bounded so that a long operation gets back to its own work.
constexpr size_t kMaxPumpedMessages = 50;

} // namespace

// Entries already in the map stay unless a line replaces them. The result counts lines, not keys,
// so a key given twice adds 2.
int ReadIniSection(const std::string &section, std::map<std::string, std::string> &values) {
  std::string lines;
  const uint32_t n = plat::GetPrivateProfileSection(section.c_str(), lines, kSectionRoom, dov::GetIniPath());
  lines.resize(std::min<size_t>(n, lines.size()));
  int count = 0;
  size_t pos = 0;
  while (pos < lines.size()) {
    size_t end = lines.find('\0', pos);
    // Text without a final '\0' is taken up to its end; pos then passes the size and the loop
    // stops.
    if (end == std::string::npos)
      end = lines.size();
    if (end == pos)
      break; // the list's closing '\0'
    const std::string line = lines.substr(pos, end - pos);
    // Only the first '=' splits, so "C=x=y" stores "x=y" under "C".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      values[""] = line;
    } else {
      values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    ++count;
    pos = end + 1;
  }
  return count;
}

std::string GetFileVersionText() {
  const std::string &version = plat::GetVersionInfo().file_version;
  if (version.empty())
    return "Unavailable";
  std::string text;
  for (char c : version) {
    if (c == ' ')
      continue;
    text += c == ',' ? '.' : c;
  }
  return text;
}

uint64_t GreatestCommonDivisor(uint64_t a, uint64_t b) {
  if (a < b)
    std::swap(a, b);
  while (b != 0) {
    // For 18 and 12 the remainders are 6 and then 0, leaving 6. The loop condition keeps b from
    // being zero here.
    const uint64_t rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

bool PumpMessages() { return PumpMessages(kMaxPumpedMessages, UINT64_MAX) > 0; }

size_t PumpMessages(size_t maxMessages, uint64_t maxMs, const std::function<bool()> &stop) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return 0;
  const uint64_t start = plat::GetTickCount64();
  size_t delivered = 0;
  // Time is checked between messages, so one slow handler can overrun maxMs. An empty stop is
  // skipped, as calling it would throw.
  while (delivered < maxMessages && plat::GetTickCount64() - start < maxMs && !(stop && stop())) {
    if (!loop->PumpWaiting(1))
      break;
    ++delivered;
  }
  return delivered;
}

} // namespace qel

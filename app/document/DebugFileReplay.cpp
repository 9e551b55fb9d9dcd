#include "app/document/DebugFileReplay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/document/BarDocState.h"
#include "app/document/DocumentRouter.h"
#include "app/document/RouterModule.h"
#include "app/foundation/ProgramUtil.h"
#include "app/orders/appliers/AppliersModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/UserFile.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kDebugFileReplaySource = "app\\document\\DebugFileReplay";

int TwoDigits(std::string_view word, size_t at) {
  if (word.size() < at + 2)
    return 0;
  const char a = word[at], b = word[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9')
    return 0;
  return (a - '0') * 10 + (b - '0');
}

long LeadingNumber(std::string_view word) {
  long value = 0;
  size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (negative || (!word.empty() && word[0] == '+'))
    ++i;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9' && value < 100000000L; ++i)
    value = value * 10 + (word[i] - '0');
  return negative ? -value : value;
}

} // namespace

DebugRecord ParseDebugRecord(std::string_view record, int year, int month, int day) {
  // A record is a C text: what follows a zero byte is padding.
  record = record.substr(0, record.find('\0'));
  DebugRecord out;
  dov::RouterMessageHeader &h = out.header;
  // The header words lie in the first 64 characters and end at the line end.
  std::string_view head = record.substr(0, 64);
  head = head.substr(0, head.find('\n'));
  std::string_view words[6];
  size_t count = 0, pos = 0;
  while (count < 6) {
    while (pos < head.size() && (head[pos] == ' ' || head[pos] == '\r' || head[pos] == '\t'))
      ++pos;
    if (pos >= head.size())
      break;
    const size_t start = pos;
    while (pos < head.size() && head[pos] != ' ' && head[pos] != '\r' && head[pos] != '\t')
      ++pos;
    words[count++] = head.substr(start, pos - start);
  }
  h.queue_name = std::string(words[0].substr(0, 7));
  h.sender_name = std::string(words[1].substr(0, 7));
  h.number = static_cast<int32_t>(LeadingNumber(words[2]));
  h.type = words[3].empty() ? 0 : words[3][0];
  // Word 5 is when the router took the message; the header keeps the time
  // it was sent (word 6), which every rule on message age reads.
  h.hour = TwoDigits(words[5], 0);
  h.minute = TwoDigits(words[5], 2);
  h.second = TwoDigits(words[5], 4);
  h.year = year;
  h.month = month;
  h.day = day;
  const size_t lineEnd = record.find('\n');
  out.text = std::string(lineEnd == std::string_view::npos ? record : record.substr(lineEnd + 1));
  char key[64];
  std::snprintf(key, sizeof key, "%s~%5ld", h.sender_name.c_str(), static_cast<long>(h.number));
  out.key = key;
  return out;
}

bool CBarDoc::State::InitFromDebugFile(const std::string &path, long *replayed) {
  if (replayed)
    *replayed = 0;
  // Read record by record, so a whole day's file takes no more memory than
  // one record; a FIFO or a device in its place is refused, not waited on.
  std::string refusal;
  const plat::UserFileStream file = plat::OpenUserFileStream(path, plat::UserFileMode::kRead, refusal);
  if (!file) {
    BugOutLog(1, kDebugFileReplaySource, __LINE__, "CBarDoc::InitFromDebugFile() %s", refusal.c_str());
    ShowBox("Can't find " + path + " starting as usual", "QEL",
            plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return Init();
  }
  BugOutLog(2, kDebugFileReplaySource, __LINE__, "CBarDoc::InitFromDebugFile('%s') replaying", path.c_str());
  // Without a logon nobody else makes the appliers the intake's entry points.
  if (!m_routerModule->AreAppliersChosen())
    m_routerModule->SetAppliers(&m_appliersModule->Station());
  plat::SystemTime today;
  dov::GetNewYorkSystemTime(today);
  const int year = today.wYear % 100, month = today.wMonth, day = today.wDay;
  char buffer[kDebugRecordSize];
  long count = 0;
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) == sizeof buffer) {
    const DebugRecord record = ParseDebugRecord(std::string_view(buffer, got), year, month, day);
    Router().OnData(record.text, record.header, record.key);
    ++count;
    if (count % kDebugPumpEvery == 0 && !m_bClosing)
      qel::PumpMessages(kDebugPumpMaxMessages, kDebugPumpMaxMs, [this] { return m_bClosing; });
  }
  if (got != 0)
    BugOutLog(1, kDebugFileReplaySource, __LINE__,
              "CBarDoc::InitFromDebugFile('%s') the last %zu bytes are not a whole record and were not replayed",
              path.c_str(), got);
  BugOutLog(2, kDebugFileReplaySource, __LINE__, "CBarDoc::InitFromDebugFile('%s') %ld records replayed", path.c_str(),
            count);
  if (replayed)
    *replayed = count;
  return true;
}

} // namespace qel

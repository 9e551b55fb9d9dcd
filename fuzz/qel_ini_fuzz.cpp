// Settings updates the router pushes ("<QelIni" messages) are read into kept
// sections and items and nothing else: whatever the message, no file is
// written (the working folder stays empty), every kept name and value is
// within its 31 characters, and reading the same update again changes
// nothing, since the first update of a section keeps its items.
//
// Input: one byte of mode (bit 0: the update is addressed to this station, so
// that the lines after the first are read), then the message.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/foundation/QelIniUpdater.h"
#include "app/foundation/testing/FakeFoundationHost.h"
#include "fuzz/ScratchFolder.h"
#include "libdov/log/BugOut.h"

#include "fuzz/FuzzTarget.h"

namespace qel_ini_fuzz {
using namespace qel;

namespace {

constexpr size_t kMaxName = 31;

using Snapshot = std::map<std::string, std::map<std::string, std::string>>;

Snapshot Take(const QelIniUpdater &updater) {
  Snapshot snapshot;
  for (const auto &[name, section] : updater.GetSections()) {
    if (name.empty() || name.size() > kMaxName || section->GetName() != name)
      __builtin_trap();
    auto &items = snapshot[name];
    for (const auto &[item_name, item] : section->GetItems()) {
      if (item_name.empty() || item_name.size() > kMaxName || item->m_value.empty() ||
          item->m_value.size() > kMaxName || item->m_position < -1)
        __builtin_trap();
      items[item_name] = item->m_value + "@" + std::to_string(item->m_position) + (item->m_todayOnly ? "!" : "");
    }
  }
  return snapshot;
}

} // namespace

int Initialize(int *, char ***) {
  fuzz::ScratchFolder();
  dov::SetBugOutRedirectStdErr(false);
  return 0;
}

int TestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  std::string message(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 1)
    message = "<QelIni Branch=\"NYC\" Trader=\"JOHN\">\r\n" + message;

  const fuzz::InScratchFolder here;
  FakeFoundationHost host;
  host.branch = "NYC";
  host.traderName = "JOHN";
  QelIniUpdater updater(&host);
  IsQelIniMessage(message);
  updater.ParseUpdate(message);
  const Snapshot once = Take(updater);
  updater.ParseUpdate(message);
  if (Take(updater) != once)
    __builtin_trap();
  if (fuzz::CountEntries(fuzz::ScratchFolder()) != 0)
    __builtin_trap();
  return 0;
}

} // namespace qel_ini_fuzz

QEL_FUZZ_ENTRY_WITH_INIT(qel_ini_fuzz)

// The day's journal is read back at every start, and a journal file may be
// cut short or damaged. Any file reads without harm and each message is
// within a frame's length. A journal that reads to its end takes the next
// message, which a fresh reader then finds after the old ones; messages the
// station journals read back exactly.
//
// Input: one byte of mode, then either the journal file itself (mode bit 0
// clear) or a list of messages, each as [length byte][bytes], that the
// station journals (bit 0 set; bit 1: in plain form, as the old protocol
// writes them).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/ScratchFolder.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QueueCache.h"
#include "libdov/session/StationId.h"
#include "platform/core/Registry.h"

#include "fuzz/FuzzTarget.h"

namespace journal_fuzz {
namespace {

const char kJournal[] = "qel_host_2_QUE_RtrQueueMsgs.0AB";
const char kNextMessage[] = "QUE S 9 A 031226 093000\nnext";

// Every message up to the end; false when a read fails on the way.
bool ReadAll(dov::QueueCache &journal, std::vector<std::string> &messages) {
  std::string message;
  while (!journal.AtEnd()) {
    const int n = journal.Read(message);
    if (n < 0)
      return false;
    if (n == 0)
      break;
    if (static_cast<size_t>(n) != message.size() || message.size() > dov::QueueCache::kMaxRecordBytes)
      __builtin_trap();
    messages.push_back(message);
  }
  return true;
}

// Journals are made once and opened again for each input: each builds its
// cipher tables when made. A journal opened afresh behaves as a new one.
dov::QueueCache &Journal() {
  static dov::QueueCache *const journal = new dov::QueueCache;
  journal->Close();
  journal->SetVersion2(true);
  return *journal;
}

std::vector<std::string> ReadBack() {
  dov::QueueCache &journal = Journal();
  std::vector<std::string> messages;
  if (journal.Open(kJournal) != 0 || !ReadAll(journal, messages))
    __builtin_trap();
  return messages;
}

// The station's identity fixes the journal key; a fixed one keeps every
// finding reproducible.
void FixStationIdentity() {
  for (plat::Hive hive : {plat::Hive::LocalMachine, plat::Hive::CurrentUser}) {
    plat::RegKey key;
    if (plat::RegCreateKey(hive, dov::kStationKeyPath, key) == 0) {
      plat::RegSetValueString(key, "GUID", "FuzzStation0000000000");
      plat::RegCloseKey(key);
    }
  }
}

// Router messages are never empty (each has its header line), and an empty
// record would read as the end of the journal.
void JournalMessages(std::string_view input, bool plain) {
  dov::QueueCache &journal = Journal();
  journal.SetVersion2(!plain);
  if (journal.Open(kJournal) != 0)
    __builtin_trap();
  std::vector<std::string> written;
  while (!input.empty()) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
    const std::string message(input.substr(1, n));
    input.remove_prefix(1 + n);
    if (message.empty())
      continue;
    if (journal.Append(message.data(), static_cast<int>(message.size())) < 0)
      __builtin_trap();
    written.push_back(message);
  }
  if (ReadBack() != written)
    __builtin_trap();
}

void ReadFile(std::string_view input) {
  std::ofstream(kJournal, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  dov::QueueCache &journal = Journal();
  std::vector<std::string> messages;
  if (journal.Open(kJournal) != 0 || !ReadAll(journal, messages) || !journal.AtEnd())
    return;
  if (journal.Append(kNextMessage, static_cast<int>(sizeof kNextMessage - 1)) < 0)
    return;
  messages.emplace_back(kNextMessage);
  if (ReadBack() != messages)
    __builtin_trap();
}

} // namespace

int Initialize(int *, char ***) {
  dov::SetBugOutRedirectStdErr(false);
  const fuzz::InScratchFolder here;
  FixStationIdentity();
  return 0;
}

int TestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
  const fuzz::InScratchFolder here;
  std::remove(kJournal);
  if (data[0] & 1)
    JournalMessages(input, data[0] & 2);
  else
    ReadFile(input);
  return 0;
}

} // namespace journal_fuzz

QEL_FUZZ_ENTRY_WITH_INIT(journal_fuzz)

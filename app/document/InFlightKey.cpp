#include "app/document/InFlightKey.h"

#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"

namespace qel {
namespace {
const char *const kSource = "app\\document\\InFlightKey";
}

InFlightKey::InFlightKey(std::string path) : path_(std::move(path)) {}

InFlightKey::~InFlightKey() = default;

std::string InFlightKey::DefaultPath() {
  return plat::JoinPath(plat::GetCurrentDirectory(), dov::GetExeBaseName() + "_InFlightMsg.key");
}

bool InFlightKey::Ready() {
  if (opened_)
    return file_.Valid();
  opened_ = true;
  if (path_.empty())
    return false;
  file_ = plat::CreateFile(path_, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kOpenAlways,
                           plat::kFlagOwnerOnly);
  if (!file_.Valid()) {
    BugOutLog(1, kSource, __LINE__, "InFlightKey::Ready() cannot open '%s', error %u", path_.c_str(),
              plat::GetLastError());
  }
  return file_.Valid();
}

bool InFlightKey::WriteAt0(const char *bytes, uint32_t count) {
  uint32_t written = 0;
  return plat::SetFilePointer(file_, 0, plat::kSeekBegin) && plat::WriteFile(file_, bytes, count, &written) &&
         written == count;
}

bool InFlightKey::TakeLeftover(char &router, std::string &key) {
  if (!Ready())
    return false;
  char record[kRecordSize] = {};
  uint32_t read = 0;
  if (!plat::SetFilePointer(file_, 0, plat::kSeekBegin) || !plat::ReadFile(file_, record, kRecordSize, &read) ||
      read < 3 || record[0] == '\0') {
    return false;
  }
  record[kRecordSize - 1] = '\0';
  if ((record[0] != 'O' && record[0] != 'B') || record[1] != ' ')
    return false;
  router = record[0];
  key.assign(record + 2, strnlen(record + 2, kRecordSize - 3));
  const char none = '\0';
  WriteAt0(&none, 1);
  return !key.empty();
}

void InFlightKey::Begin(char router, const std::string &key) {
  if (!Ready())
    return;
  char record[kRecordSize] = {};
  record[0] = router;
  record[1] = ' ';
  memcpy(record + 2, key.data(), std::min(key.size(), kRecordSize - 3));
  set_ = WriteAt0(record, static_cast<uint32_t>(kRecordSize));
}

void InFlightKey::Clear() {
  // Nothing to clear after a message that was never begun (a repeat).
  if (!set_ || !Ready())
    return;
  const char none = '\0';
  WriteAt0(&none, 1);
  set_ = false;
}

} // namespace qel

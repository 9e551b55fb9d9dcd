/*
 * Gives order lists their two-letter ids and keeps the lists in one map under the key made of
 * branch, station and id. An id comes from the stored series after the owning collection has been
 * asked which ids are held. Lists arrive from the start-up read, the rescan or a received order;
 * the first two hand them to Add, which leaves the caller's pointer filled when the key is taken.
 * The file time noted on a list tells the rescan what to skip, and the last save time tells the
 * autosave which items have changed.
 */
#include "app/tools/lists/LiztCollection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/GroupKey.h"
#include "app/foundation/LetterCodes.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/ListServices.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"

namespace qel {

namespace {

constexpr const char *kLiztCollectionSource = "lizt.cpp";
constexpr const char *kFirstLiztId = "NA";
// The autosave's pass: every 10 seconds of the clock.
constexpr plat::FileTime kAutosaveInterval = 100'000'000;
// 48 hours in 100-nanosecond ticks, 1,728,000,000,000 in all; the LL suffix keeps the product in
// 64 bits, as it does not fit in 32.
constexpr plat::FileTime kRescanAttachAge = 48LL * 3600 * 10'000'000;

std::string UpperText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool IsLiztId(const std::string &id) {
  return id.size() == 2 && id[0] >= 'N' && id[0] <= 'Z' && id[1] >= 'A' && id[1] <= 'Z';
}

// The series wraps: "NC" gives "ND" and "ZZ" leads back to "NA", which also stands in when the
// increment yields no value.
std::string NextLiztId(const std::string &id) { return IncrementLetterSuffix(id, false).value_or(kFirstLiztId); }

// "BRANCH_STATION_ID.LST" in any letter case: the files this collection
// names, the only ones its start-up clean-up deletes.
bool IsCollectionFileName(const std::string &upperName) {
  static constexpr std::string_view kSuffix = ".LST";
  if (upperName.size() <= kSuffix.size() || !upperName.ends_with(kSuffix))
    return false;
  const std::string stem = upperName.substr(0, upperName.size() - kSuffix.size());
  const size_t first = stem.find('_');
  const size_t last = stem.rfind('_');
  // Branch and station must both have text. "BR1_ST1_NB" has its underscores at 3 and 7 and goes
  // on to the id check with "NB"; "KEEP" has none, and "BR1__NB" leaves nothing between its two.
  if (first == std::string::npos || first == 0 || last == first || last == first + 1)
    return false;
  return IsLiztId(stem.substr(last + 1));
}

// A file name made of an order's texts is opened only when it can name
// nothing but a file of the list folder.
bool IsPlainFileName(const std::string &name) {
  return !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// The last-write time of a file (UTC); 0 when it cannot be read.
plat::FileTime LastWriteTime(const std::string &path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return 0;
  // File times count in 100-nanosecond ticks, so the nanoseconds are divided by 100: half a
  // second, 500,000,000 ns, adds 5,000,000 ticks.
  return plat::FileTimeFromUnixSeconds(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 100;
}

bool IsLocalToday(plat::FileTime utc) {
  plat::SystemTime file;
  plat::SystemTime today;
  // The offset is asked for at the file's own moment, not for now, so a change of summer time
  // between the two does not shift the file's date.
  if (!plat::FileTimeToSystemTime(utc + plat::GetClock().LocalOffset(utc), file))
    return false;
  plat::GetLocalTime(today);
  return file.wYear == today.wYear && file.wMonth == today.wMonth && file.wDay == today.wDay;
}

// The real name of a file of the folder, found without regard to case.
std::string RealFileName(const std::string &folder, const std::string &name) {
  for (const plat::FindData &file : plat::FindFiles(folder + name))
    if (!file.is_directory && UpperText(file.name) == UpperText(name))
      return file.name;
  return {};
}

int32_t TodayYyyymmdd() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return local.wYear * 10000 + local.wMonth * 100 + local.wDay;
}

} // namespace

std::string LiztIdOfListNumber(int32_t number) {
  if (number < 1 || number > kLiztIdsInCycle)
    return {};
  // Counted from 0, the place gives the first letter by its whole 26s and the second by the rest:
  // number 27 is place 26, so 26 / 26 = 1 gives 'O' and 26 % 26 = 0 gives 'A'.
  const int32_t place = number - 1;
  return {static_cast<char>('N' + place / 26), static_cast<char>('A' + place % 26)};
}

int32_t ListNumberOfLiztId(const std::string &id) {
  if (!IsLiztId(id))
    return 0;
  return (id[0] - 'N') * 26 + (id[1] - 'A') + 1;
}

// ---- the list's id and key

std::string Lizt::GetListID() {
  // The key is built once and kept, so later changes to the branch, station or id do not reach it;
  // set them before the first call. When no id can be made, the key stays empty too.
  if (m_ListID.empty() && MakeLiztID().empty())
    return {};
  if (m_key.empty())
    m_key = FormatGroupKey(m_Branch, m_StationID, m_ListID);
  return m_key;
}

std::string Lizt::MakeLiztID() {
  if (m_ListDate == 0)
    m_ListDate = TodayYyyymmdd();
  if (!m_station) {
    BugOutLog(1, kLiztCollectionSource, __LINE__, "Lizt::MakeLiztID() no station: no list id");
    return {};
  }
  const std::string today = LiztSettingsDate();
  // These settings name no branch, so lists of different branches draw on the same series, while
  // the held check below looks at one branch and station.
  const std::string storedDay = m_station->ReadSetting("Basket", "BasketDate", "");
  std::string candidate = m_station->ReadSetting("Basket", "ListID", kFirstLiztId);
  // A new day starts the series again before the held ids are passed over,
  // so a list kept from yesterday never shares its id with today's first.
  if (storedDay != today || !IsLiztId(candidate))
    candidate = kFirstLiztId;
  auto held = [this](const std::string &id) { return m_owner && m_owner->HasListID(m_Branch, m_StationID, id); };
  int32_t steps = 0;
  while (held(candidate)) {
    // The count ends the walk once each of the 338 ids has been found held; a full series would
    // otherwise loop for ever. The settings are then left as they were.
    if (++steps >= kLiztIdsInCycle) {
      BugOutLog(1, kLiztCollectionSource, __LINE__,
                "Lizt::MakeLiztID() every list id of branch '%s' station '%s' is taken: no list id", m_Branch.c_str(),
                m_StationID.c_str());
      return {};
    }
    candidate = NextLiztId(candidate);
  }
  m_ListID = candidate;
  // The candidate is not filed yet, so it does not count as held. If the other 337 ids are, the
  // loop ends after 337 steps back at the candidate, and a later call passes over it once it is
  // filed.
  std::string next = NextLiztId(candidate);
  for (int32_t more = 1; more < kLiztIdsInCycle && held(next); ++more)
    next = NextLiztId(next);
  BugOutLog(4, kLiztCollectionSource, __LINE__, "Lizt::MakeLiztID() assigned '%s', next available ID is '%s'",
            m_ListID.c_str(), next.c_str());
  m_station->WriteSetting("Basket", "ListID", next);
  m_station->WriteSetting("Basket", "BasketDate", today);
  return m_ListID;
}

// ---- the collection

LiztCollection::LiztCollection(ListStation &station)
    : m_station(station), m_folder(station.ReadSetting("Basket", "FilesDirectory", "")) {}

LiztCollection::~LiztCollection() = default;

Lizt *LiztCollection::Find(const std::string &branch, const std::string &station, const std::string &id) const {
  auto it = m_lists.find(FormatGroupKey(branch, station, id));
  return it == m_lists.end() ? nullptr : it->second.get();
}

Lizt *LiztCollection::FindByName(const std::string &name) const {
  auto it = m_lists.find(name.substr(0, name.find('.')));
  return it == m_lists.end() ? nullptr : it->second.get();
}

// The name must come in upper case, as only the keys are converted here. Keys keep their own
// letter case, so the map's own lookup cannot serve.
Lizt *LiztCollection::FindByFileName(const std::string &upperName) const {
  const std::string stem = upperName.substr(0, upperName.find('.'));
  for (const auto &[key, list] : m_lists)
    if (UpperText(key) == stem)
      return list.get();
  return nullptr;
}

Lizt *LiztCollection::Add(std::unique_ptr<Lizt> &list) {
  if (!list)
    return nullptr;
  // The owner goes first: GetListID may have to make an id, and that asks the owner which ids are
  // held.
  list->SetOwner(this);
  const std::string key = list->GetListID();
  if (key.empty())
    return nullptr;
  auto it = m_lists.find(key);
  // The caller's pointer stays filled here, which is how LoadTodaysFiles and ReloadFiles tell a
  // taken key from a list just filed.
  if (it != m_lists.end())
    return it->second.get();
  Lizt *added = list.get();
  m_lists.emplace(key, std::move(list));
  return added;
}

bool LiztCollection::HasListID(const std::string &branch, const std::string &station, const std::string &id) const {
  return std::any_of(m_lists.begin(), m_lists.end(), [&](const auto &entry) {
    const Lizt &list = *entry.second;
    return list.m_Branch == branch && list.m_StationID == station && list.m_ListID == id;
  });
}

Lizt *LiztCollection::FindOrLoadForOrder(DotOrder &order) {
  const std::string id = order.GetListID();
  if (id.empty())
    return nullptr;
  // For a child, the text before the first '-' of the parent's name replaces this branch in the
  // key: "BR1-123" gives "BR1".
  std::string branch = order.GetBranch();
  const std::string station = order.GetEffectiveStationID();
  // The children of a parent join the parent's list.
  if (order.HasMasterLink())
    if (SlaveOrder *child = order.GetSlaveOrder())
      if (MasterOrder *parent = child->GetMaster())
        branch = parent->GetName().substr(0, parent->GetName().find('-'));
  const std::string key = FormatGroupKey(branch, station, id);
  if (key.empty())
    return nullptr;
  auto fillFromOrder = [&](Lizt &list) {
    list.m_Description = key;
    list.m_Branch = order.GetBranch();
    list.m_ListDate = order.GetDateYyyymmdd();
    list.m_StationID = station;
    list.m_ListID = id;
    list.m_Customer = order.GetAccount();
    list.m_orderExtra = order.GetCustomerExtraU();
  };
  Lizt *list = nullptr;
  if (auto it = m_lists.find(key); it != m_lists.end()) {
    list = it->second.get();
  } else {
    auto made = std::make_unique<Lizt>(this, &m_station);
    const std::string fileName = MakeLiztFileName(order.GetBranch(), station, id);
    const std::string folder = LiztFolderOf(m_folder);
    if (IsPlainFileName(fileName)) {
      const std::string real = RealFileName(folder, fileName);
      // A file that does not load (another day's list, or one without its
      // header) lends the list none of its rows: the order fills it.
      if (made->Load(folder + (real.empty() ? fileName : real)) != 0)
        made = std::make_unique<Lizt>(this, &m_station);
    } else {
      BugOutLog(1, kLiztCollectionSource, __LINE__,
                "LiztCollection::FindOrLoadForOrder('%s') the order's texts name no list file: none read", key.c_str());
    }
    // An id read from the file means the file's own fields stand, and the order only joins the
    // list below.
    if (made->m_ListID.empty())
      fillFromOrder(*made);
    made->m_ListName = fileName.empty() ? key : fileName;
    // Set to the key the map uses, so GetListID does not build another from the fields the file
    // supplied.
    made->m_key = key;
    list = made.get();
    m_lists.emplace(key, std::move(made));
  }
  if (list->m_Branch.empty()) {
    fillFromOrder(*list);
    list->m_ListName = key;
  }
  list->AddOrder(order, m_securities);
  return list;
}

int LiztCollection::LoadTodaysFiles(const std::string &folder) {
  m_folder = folder;
  const std::string where = LiztFolderOf(folder);
  int count = 0;
  for (const plat::FindData &file : plat::FindFiles(where + "*.LST")) {
    if (file.is_directory)
      continue;
    const std::string upperName = UpperText(file.name);
    const std::string path = where + file.name;
    const plat::FileTime written = LastWriteTime(path);
    if (!IsLocalToday(written)) {
      if (!IsCollectionFileName(upperName)) {
        BugOutLog(3, kLiztCollectionSource, __LINE__,
                  "LiztCollection::LoadTodaysFiles() '%s' is of another day but not a list file of the station: kept",
                  path.c_str());
        continue;
      }
      BugOutLog(3, kLiztCollectionSource, __LINE__, "LiztCollection::LoadTodaysFiles() deleting '%s'", path.c_str());
      plat::DeleteFile(path);
      continue;
    }
    auto list = std::make_unique<Lizt>(this, &m_station);
    if (list->Load(path) != 0)
      continue;
    Lizt *held = Add(list);
    // A second file of a key already held is left alone.
    if (list || !held)
      continue;
    held->AttachSecurities(m_securities);
    // ReloadFiles compares this time with the file's and skips the file while the two are equal.
    held->m_fileTime = written;
    ++count;
  }
  return count;
}

void LiztCollection::ReloadFiles(Securities *securities) {
  // Cleared only at the end of the scan; a return added in between would stop the autosave for
  // good.
  m_scanning = true;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  const std::string where = LiztFolderOf(m_folder);
  for (const plat::FindData &file : plat::FindFiles(where + "*.LST")) {
    if (file.is_directory)
      continue;
    const std::string upperName = UpperText(file.name);
    const std::string path = where + file.name;
    const plat::FileTime written = LastWriteTime(path);
    Lizt *read = FindByFileName(upperName);
    // Any difference counts, earlier or later, so a file replaced by an older copy is read too.
    if (read && read->m_fileTime == written)
      continue;
    if (read) {
      (void)read->Load(path);
    } else {
      auto list = std::make_unique<Lizt>(this, &m_station);
      if (list->Load(path) != 0)
        continue;
      read = Add(list);
      if (list || !read)
        continue;
      read->AttachSecurities(securities);
      read->m_fileTime = written;
      read->m_ListName = file.name;
    }
    // A file written 47 hours ago gets its securities attached here, one of 49 hours does not. A
    // write time ahead of now gives a negative age and counts as recent.
    if (now - written < kRescanAttachAge)
      read->AttachSecurities(securities);
  }
  m_scanning = false;
}

void LiztCollection::OnTimer() {
  if (m_scanning)
    return;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // The first call finds 0 and saves at once. Later, a call after 6 seconds returns and one after
  // exactly 10 runs. A call turned away by a rescan leaves the time unchanged, so a due pass runs
  // on the next call.
  if (m_lastAutosave != 0 && now - m_lastAutosave < kAutosaveInterval)
    return;
  m_lastAutosave = now;
  SaveChangedLists();
}

void LiztCollection::SaveChangedLists() {
  for (auto &[key, list] : m_lists) {
    const plat::FileTime saved = list->m_lastSaved;
    if (saved == 0)
      continue;
    // Only the items' change times are looked at. A new account on the list alone would go
    // unnoticed, so SetListAccount saves the list itself.
    const auto &items = list->Items();
    // A change in the clock tick of the save may have come after it: such a
    // list is saved once more rather than left with the change unwritten.
    const bool changed = std::any_of(items.begin(), items.end(),
                                     [saved](const auto &entry) { return entry.second->m_lastChange >= saved; });
    if (!changed)
      continue;
    BugOutLog(4, kLiztCollectionSource, __LINE__, "LiztCollection::OnTimer() saving File for Lizt %s",
              list->m_ListName.c_str());
    (void)list->Save({});
  }
}

bool LiztCollection::SetListAccount(const std::string &branch, int32_t number, const std::string &station,
                                    const std::string &account) {
  const std::string id = LiztIdOfListNumber(number);
  if (id.empty()) {
    BugOutLog(1, kLiztCollectionSource, __LINE__,
              "LiztCollection::SetListAccount() list number %ld of branch '%s' is no list id: nothing changed",
              static_cast<long>(number), branch.c_str());
    return false;
  }
  for (auto &[key, list] : m_lists) {
    // An empty station matches any station, and the first match in key order is the only list
    // changed. Number 27 looks for the id "OA".
    if (list->m_Branch != branch || list->m_ListID != id || (!station.empty() && list->m_StationID != station))
      continue;
    list->m_Customer = account;
    // A list with a file keeps its account across a restart.
    if (list->m_lastSaved != 0)
      (void)list->Save({});
    list->OnChange();
    return true;
  }
  return false;
}

} // namespace qel

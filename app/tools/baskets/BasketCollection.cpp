/*
 * Keeps baskets in a map by key, with a settings-backed id counter, bench files on disk and an
 * exposure table beside it. Baskets enter through Add, or directly in FindOrLoadForOrder, and
 * leave when Remove erases their entry. An id is checked against the held baskets of the same
 * branch and station, so both must be set before MakeBasketID or GetBasketKey runs.
 * LoadTodaysBenchFiles sets the folder FindOrLoadForOrder reads from, so it has to run before
 * orders can find their files. OnBasketEchoMessage hands accepted messages to UpdatePosition,
 * which counts exposure even when no matching basket is held.
 */
#include "app/tools/baskets/BasketCollection.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/LetterCodes.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/BenchFile.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"

namespace qel {

namespace {

constexpr const char *kBasketCollectionSource = "BasketCollection.cpp";
// Where the counter starts on a new day, and also what stands in for a stored id that is absent or
// malformed.
constexpr const char *kFirstBasketId = "AA";
// 13 first letters by 26 second letters.
constexpr int kBasketIdsPerDay = 338;
// File times count units of 100 nanoseconds, hence the factor; the result can be compared directly
// with a difference of two clock readings.
constexpr plat::FileTime kBenchSaveInterval = 10 * plat::kFileTimePerSecond;

// Makes the lookup form of a position key: " ndx\t" becomes "NDX", and text of blanks alone
// becomes empty. Both FindPosition and UpdatePosition must use it, or an exposure would be filed
// under one spelling and sought under another.
std::string TrimmedUpper(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
    ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
    --end;
  std::string out(text.substr(begin, end - begin));
  // std::toupper is undefined for negative values other than EOF, so a char above 0x7f has to pass
  // through unsigned char first.
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A value that can stand in an attribute of the definition message as it is
// written: no quote, no angle bracket, no control character.
bool IsPlainAttributeValue(std::string_view value) {
  // The unsigned copy keeps bytes from 0x80 up from comparing as negative and being taken for
  // control characters. An ampersand passes, and so does an empty value.
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '"' || c == '<' || c == '>' || u < ' ' || u == 0x7f;
  });
}

// The size test keeps longer or shorter letter codes out. The increment test matters to
// MakeBasketID, which dereferences the incremented id without looking: an id accepted here is
// known to have a successor.
bool IsValidBasketId(const std::string &id) { return id.size() == 2 && IncrementLetterSuffix(id, true).has_value(); }

// Packs the date so that numeric order is date order: 5 January 2026 gives 20260000 + 100 + 5 =
// 20260105.
int32_t DateNumber(const plat::SystemTime &when) { return when.wYear * 10000 + when.wMonth * 100 + when.wDay; }

// The match is exact, capitals included. An absent or unknown word gives no weighting, and
// OnBasketEchoMessage then fills in no defaults for delta, divisor or base shares.
int32_t WeightingOfWord(const std::string *word) {
  if (!word)
    return kWeightingNone;
  if (*word == "CapWeighted")
    return kCapWeighted;
  if (*word == "PriceWeighted")
    return kPriceWeighted;
  if (*word == "EqualDollarWeighted")
    return kEqualDollarWeighted;
  return kWeightingNone;
}

// Null means the side code has no special spelling; BasketEchoOf then sends the code itself as a
// one-character text.
const char *SideAttribute(char code) {
  switch (code) {
  case 'H':
    return "T";
  case '+':
    return "P";
  case '-':
    return "M";
  default:
    return nullptr;
  }
}

} // namespace

// Local time, so that the date agrees with the day TodayDateText compares for the id counter.
int32_t LocalDateNumber() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return DateNumber(local);
}

std::string IniBasketSettings::Read(const std::string &key, const std::string &defaultValue) {
  return dov::GetIniString("Basket", key, defaultValue);
}

void IniBasketSettings::Write(const std::string &key, const std::string &value) {
  dov::WriteIniString("Basket", key, value);
}

// Both references are kept, not copied, so the services and the settings must outlive the
// collection.
BasketCollection::BasketCollection(BasketServices &services, BasketSettingsPort &settings)
    : m_services(services), m_settings(settings) {}

// The baskets go with the collection at the end of the program: no id is
// given back and no bench file deleted.
BasketCollection::~BasketCollection() = default;

// The basket receives this collection as its owner, which is how its later requests to save, roll
// back an id or be removed come back here. Until it is filed, the caller alone owns it.
std::unique_ptr<Basket> BasketCollection::MakeBasket() { return std::make_unique<Basket>(m_services, this); }

// The pointer is borrowed: it dangles once Remove erases the entry.
Basket *BasketCollection::Find(const std::string &key) const {
  const auto found = m_baskets.find(key);
  return found == m_baskets.end() ? nullptr : found->second.get();
}

Basket *BasketCollection::FindByParts(const std::string &branch, int32_t date, const std::string &station,
                                      const std::string &basketId) const {
  return Find(Basket::FormatBasketKey(branch, date, station, basketId));
}

// The date is left out on purpose of the comparison: a basket held from another day still blocks
// its id for the same branch and station. Ids are compared in full, so the three-letter id of a
// back-out order does not match here.
bool BasketCollection::ExistsByParts(const std::string &branch, const std::string &station,
                                     const std::string &basketId) const {
  return std::any_of(m_baskets.begin(), m_baskets.end(), [&](const auto &entry) {
    const Basket &basket = *entry.second;
    return basket.GetBranch() == branch && basket.GetStationId() == station && basket.GetBasketId() == basketId;
  });
}

Basket *BasketCollection::Add(std::unique_ptr<Basket> basket) {
  if (!basket)
    return nullptr;
  // This comes before the id test because GetBasketKey gives a missing id; an id still empty
  // afterwards means that none was left.
  const std::string key = GetBasketKey(*basket);
  if (basket->GetBasketId().empty())
    return nullptr;
  // The held basket gets no further reference, so repeated adding does not keep it alive longer.
  // The new one is destroyed on return.
  if (Basket *held = Find(key))
    return held;
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
  Basket *added = basket.get();
  added->AddRef();
  m_baskets.emplace(key, std::move(basket));
  return added;
}

// Builds the basket completely before filing it, so a failure to get an id leaves nothing in the
// map. Template quantities are per unit: 3 units of a line of 100 give a target of 300.
Basket *BasketCollection::CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate,
                                             const std::string &branch, const std::string &station, double units) {
  if (!basketTemplate)
    return nullptr;
  std::unique_ptr<Basket> basket = MakeBasket();
  // Station and branch come first because MakeBasketID looks for held ids under them, and the date
  // because it becomes part of the key.
  basket->SetStationId(station);
  basket->SetBranch(branch);
  basket->SetBasketDate(LocalDateNumber());
  if (MakeBasketID(*basket).empty())
    return nullptr;
  const BasketTemplate &t = *basketTemplate;
  basket->SetCurrency(t.m_currency);
  basket->SetCustomer(t.m_customer);
  basket->SetUnderlying(t.m_underlying);
  basket->SetDelta(t.m_delta);
  basket->SetDescription(t.m_description);
  basket->SetDivisor(t.m_divisor);
  basket->SetBaseShares(t.m_baseShares);
  basket->SetWeighting(t.m_weighting);
  basket->SetTemplate(basketTemplate);
  basket->SetShares(units);
  for (const BasketTemplateItem &item : t.m_items)
    basket->AddItem(item.symbol, units * item.quantity);
  for (const FillAdjustment &adjustment : t.m_fillAdjustments)
    basket->AddFillAdjustment(adjustment);
  Basket *added = Add(std::move(basket));
  if (added && m_securities)
    added->Subscribe(*m_securities);
  return added;
}

// Looks in memory, then on disk, then falls back to the order's own fields. The basket is put into
// the map here rather than through Add, because the key is already fixed by the order and no new
// id may be drawn from the counter.
Basket *BasketCollection::FindOrLoadForOrder(const BasketOrderParts &parts, const BasketOrderView &order,
                                             const BasketTemplateStore *templates) {
  if (parts.basketId.empty())
    return nullptr;
  const std::string key = Basket::FormatBasketKey(parts.branch, parts.date, parts.station, parts.basketId);
  const auto takeFromOrder = [&](Basket &basket) {
    basket.SetBasketName(key);
    basket.SetKey(key);
    basket.SetBranch(parts.branch);
    basket.SetBasketDate(parts.date);
    basket.SetStationId(parts.station);
    // A back-out order's id is cut to its two letters, "ADB" to "AD", so that it names the basket
    // it backs out of.
    basket.SetBasketId(parts.basketId.substr(0, 2));
    basket.SetCustomer(parts.account);
    basket.SetUnderlying(parts.underlying);
  };
  Basket *basket = Find(key);
  if (!basket) {
    std::unique_ptr<Basket> made = MakeBasket();
    // Only a key that can name a file is looked for on disk.
    if (IsBenchKey(key))
      (void)LoadBenchFile(*made, m_folder, key + ".Bch", templates, m_services);
    if (made->GetBasketId().empty())
      takeFromOrder(*made);
    // The key replaces the name stored in a file too. The basket's own key must equal the map key,
    // since Remove looks the entry up by it.
    made->SetBasketName(key);
    made->SetKey(key);
    basket = made.get();
    basket->AddRef();
    m_baskets.emplace(key, std::move(made));
  }
  // Covers a basket that has an id but no branch, whether held already or just read from its file;
  // the order then fills in the fields.
  if (basket->GetBranch().empty())
    takeFromOrder(*basket);
  if (m_securities)
    basket->AddOrder(order, *m_securities);
  else
    BugOutLog(1, kBasketCollectionSource, __LINE__,
              "BasketCollection::FindOrLoadForOrder('%s') no securities: the order is not counted", key.c_str());
  return basket;
}

std::string BasketCollection::TodayDateText() const {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return fmt::sprintf("%02d/%02d/%02d", local.wMonth, local.wDay, local.wYear % 100);
}

// Starts from the stored id if it is valid and was stored today, otherwise from "AA", then passes
// over held ids. Both settings are written only once an id is found, so a failed search leaves the
// counter as it was. The basket is not filed here: until it is, only the advanced counter keeps
// its id from being given again.
std::string BasketCollection::MakeBasketID(Basket &basket) {
  if (basket.GetBasketDate() == 0) {
    plat::SystemTime utc;
    plat::GetSystemTime(utc);
    basket.SetBasketDate(DateNumber(utc));
  }
  const std::string today = TodayDateText();
  std::string id = m_settings.Read("BasketID", kFirstBasketId);
  if (m_settings.Read("BasketDate", "") != today || !IsValidBasketId(id))
    id = kFirstBasketId;
  const std::string &branch = basket.GetBranch();
  const std::string &station = basket.GetStationId();
  // The stored id is normally free; one held by a basket read back from its
  // file is passed over, so two baskets never share a key.
  int tried = 0;
  while (ExistsByParts(branch, station, id)) {
    // The count reaches 338 just after the last of the 338 ids has been found held, so each id is
    // tested once before giving up.
    if (++tried >= kBasketIdsPerDay) {
      BugOutLog(1, kBasketCollectionSource, __LINE__,
                "Basket::MakeBasketID() every basket id of the day is held for branch '%s' station '%s'",
                branch.c_str(), station.c_str());
      return {};
    }
    id = *IncrementLetterSuffix(id, true);
  }
  basket.SetBasketId(id);
  std::string next = *IncrementLetterSuffix(id, true);
  // At most 337 further steps are taken. If the other ids are all held, that comes back round to
  // the id just given, and the loop ends there instead of running on.
  for (int step = 1; step < kBasketIdsPerDay && ExistsByParts(branch, station, next); ++step)
    next = *IncrementLetterSuffix(next, true);
  BugOutLog(4, kBasketCollectionSource, __LINE__, "Basket::MakeBasketID() assigned '%s', next available ID is '%s'",
            id.c_str(), next.c_str());
  m_settings.Write("BasketID", next);
  m_settings.Write("BasketDate", today);
  return id;
}

// Takes the counter back one place, but only if this basket got the id just before the stored one.
// With "AD" stored, "AC" goes back and "AB" does not, as later ids have been given since.
void BasketCollection::RollBackBasketID(Basket &basket) {
  const std::string &id = basket.GetBasketId();
  if (id.empty())
    return;
  std::string stored = m_settings.Read("BasketID", kFirstBasketId);
  if (stored.size() != 2)
    stored = kFirstBasketId;
  // "AA" has no predecessor here: stepping back would take the first letter below 'A', and the
  // wrap from "MZ" is not undone.
  if (stored == kFirstBasketId)
    return;
  std::string previous = stored;
  // Borrows as in subtraction: "AD" gives "AC", while "BA" gives "AZ".
  if (previous[1] > 'A') {
    --previous[1];
  } else {
    previous[1] = 'Z';
    --previous[0];
  }
  if (previous != id)
    return;
  BugOutLog(4, kBasketCollectionSource, __LINE__,
            "Basket::RollBackBasketID(), change next available ID from '%s' to '%s'", stored.c_str(), id.c_str());
  m_settings.Write("BasketID", id);
}

// A key once set is returned unchanged, so later changes to branch, date, station or id do not
// move the basket in the map. An empty result means no id was left.
std::string BasketCollection::GetBasketKey(Basket &basket) {
  if (!basket.GetKey().empty())
    return basket.GetKey();
  if (basket.GetBasketId().empty() && MakeBasketID(basket).empty())
    return {};
  basket.SetKey(
      Basket::FormatBasketKey(basket.GetBranch(), basket.GetBasketDate(), basket.GetStationId(), basket.GetBasketId()));
  return basket.GetKey();
}

// An empty path means there is no file to delete.
void BasketCollection::DeleteBenchFile(Basket &basket) {
  const std::string &path = basket.GetBenchFilePath();
  if (!path.empty() && plat::FileExists(path))
    plat::DeleteFile(path);
}

// Erasing the entry destroys the basket, so the caller's reference is dead on return. The pointer
// comparison protects a held basket when a different one with the same key asks to be removed.
void BasketCollection::Remove(Basket &basket) {
  const auto found = m_baskets.find(basket.GetKey());
  if (found != m_baskets.end() && found->second.get() == &basket)
    m_baskets.erase(found);
}

// Returns 0 on success, otherwise an error code. The folder setting is read anew for each write,
// with the folder of the last scan as its default.
int BasketCollection::SaveBenchFile(Basket &basket) {
  if (basket.GetBasketId().empty() && MakeBasketID(basket).empty())
    return static_cast<int>(plat::kErrorInvalidParameter);
  if (basket.GetKey().empty())
    GetBasketKey(basket);
  return WriteBenchFile(basket, m_settings.Read("FilesDirectory", m_folder), m_services);
}

// A recent file is loaded on the strength of its file time. Other files are opened a second time
// for their basket date, and may be deleted but are not loaded in this scan, whatever the second
// decision says.
int BasketCollection::LoadTodaysBenchFiles(const std::string &folder, const BasketTemplateStore *templates,
                                           int32_t days) {
  m_folder = BenchFolderFromSetting(folder);
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  int loaded = 0;
  for (const plat::FindData &file : plat::FindFiles(m_folder + "*.BCH")) {
    if (file.is_directory)
      continue;
    const std::string path = m_folder + file.name;
    const size_t dot = file.name.rfind('.');
    // The name is tested without its extension and before the file is opened, so a file with a
    // foreign name is neither read nor deleted.
    if (!IsBenchKey(std::string_view(file.name).substr(0, dot))) {
      BugOutLog(1, kBasketCollectionSource, __LINE__,
                "BasketCollection::LoadTodaysBenchFiles() '%s' skipped: a bench key holds only letters, digits, "
                "'_' and '-'",
                path.c_str());
      continue;
    }
    const plat::FileTime written = BasketFileTime(path);
    // Date 0 stands for a basket date not known yet; passing it first spares recent files an extra
    // read.
    BenchFileFate fate = DecideBenchFile(written, 0, now, days);
    if (fate != BenchFileFate::kLoad) {
      // Only a file whose basket is as old as the file itself is deleted.
      std::unique_ptr<Basket> dated = MakeBasket();
      // No templates are passed because this basket is thrown away once its date has been read.
      if (LoadBenchFile(*dated, m_folder, file.name, nullptr, m_services) == 0)
        fate = DecideBenchFile(written, dated->GetBasketDate(), now, days);
      if (fate == BenchFileFate::kDelete) {
        BugOutLog(2, kBasketCollectionSource, __LINE__,
                  "BasketCollection::LoadTodaysBenchFiles() deleting old bench file '%s' (basket date %ld)",
                  path.c_str(), static_cast<long>(dated->GetBasketDate()));
        plat::DeleteFile(path);
      }
      continue;
    }
    std::unique_ptr<Basket> basket = MakeBasket();
    if (LoadBenchFile(*basket, m_folder, file.name, templates, m_services) != 0)
      continue;
    if (basket->GetBasketId().empty()) {
      BugOutLog(1, kBasketCollectionSource, __LINE__,
                "BasketCollection::LoadTodaysBenchFiles() '%s' has no basket id: not loaded", path.c_str());
      continue;
    }
    Basket *added = Add(std::move(basket));
    if (!added)
      continue;
    if (m_securities)
      added->Subscribe(*m_securities);
    ++loaded;
  }
  return loaded;
}

// Does nothing within 10 seconds of its last run: after a run at second 11, a call at second 12
// returns at once and one at second 22 runs. Changes passed over are not lost, because the test
// compares against the last write and not the last run.
void BasketCollection::OnTimer() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // The flag lets the first call through whatever the clock reads, as the stored time means
  // nothing before then.
  if (m_timerRan && now - m_lastTimerRun < kBenchSaveInterval)
    return;
  m_timerRan = true;
  m_lastTimerRun = now;
  std::vector<Basket *> changed;
  for (const auto &[key, basket] : m_baskets) {
    const plat::FileTime saved = basket->GetSaveTime();
    // Time 0 means no write has been recorded, as for a basket just created or read from its file.
    // The timer leaves it alone until it has been saved once.
    if (saved == 0)
      continue;
    const auto &items = basket->Items();
    // The clock may read the same for the write and for a change right
    // after it: the basket's count of changes tells them apart.
    if (basket->GetChangeCount() != basket->GetWrittenChangeCount() ||
        std::any_of(items.begin(), items.end(),
                    [saved](const auto &entry) { return entry.second->GetChangeTime() > saved; }))
      changed.push_back(basket.get());
  }
  // The writes run after the walk, so nothing they do can disturb the iteration over the map.
  for (Basket *basket : changed) {
    BugOutLog(4, kBasketCollectionSource, __LINE__, "BasketCollection::OnTimer() saving Bench File for Basket %s",
              basket->GetName().c_str());
    basket->SaveBenchFile();
  }
}

const BasketPosition *BasketCollection::FindPosition(const std::string &underlying, const std::string &account) const {
  const auto byUnderlying = m_positions.find(TrimmedUpper(underlying));
  if (byUnderlying == m_positions.end())
    return nullptr;
  const auto byAccount = byUnderlying->second.find(TrimmedUpper(account));
  return byAccount == byUnderlying->second.end() ? nullptr : byAccount->second.get();
}

// Adds delta times units for sides starting with 'B' or 'M' and subtracts it for others: 'M' with
// 1 x 2 then 'S' with 0.5 x 2 leaves 1. The filter comes before the table is touched, so a refused
// message leaves no empty position behind.
void BasketCollection::UpdatePosition(const std::string &branch, const std::string &station,
                                      const std::string &underlying, const std::string &side, double delta,
                                      double units, const std::string &account, const std::string &basketId,
                                      int32_t date) {
  if (underlying.empty() || branch.empty() || station.empty() || side.empty())
    return;
  if (m_positionFilter && !m_positionFilter(branch, account))
    return;
  const std::string underlyingKey = TrimmedUpper(underlying);
  const std::string accountKey = TrimmedUpper(account);
  std::unique_ptr<BasketPosition> &position = m_positions[underlyingKey][accountKey];
  if (!position)
    position = std::make_unique<BasketPosition>(
        BasketPosition{.underlying = underlyingKey, .account = accountKey, .net = 0, .quantities = {}});
  const double x = delta * units;
  if (side[0] == 'B' || side[0] == 'M')
    position->net += x;
  else
    position->net -= x;
  Basket *basket = FindByParts(branch, date, station, basketId);
  // The line quantities need a held basket whose underlying and customer match exactly, without
  // the trimming and capitals used for the table. Otherwise only the net changes.
  if (!basket || basket->GetUnderlying() != underlying || basket->GetCustomer() != account)
    return;
  // The sign comes from the held basket's own side, not from the side in the message.
  for (const auto &[symbol, item] : basket->Items())
    position->quantities[symbol] += basket->IsBuySide() ? item->GetTargetQuantity() : -item->GetTargetQuantity();
}

// Reads and checks the whole message before changing anything, so a refused one leaves baskets and
// positions untouched.
void BasketCollection::OnBasketEchoMessage(std::string_view text, const std::string &source) {
  if (source == "ECHO")
    return;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element)
    return;
  const auto text_of = [&element](const char *name) {
    const std::string *value = element->GetAttribute(name);
    return value ? *value : std::string();
  };
  // "Sym" is not in this list. Without it a basket can still be filled in below, but
  // UpdatePosition returns early and counts no exposure.
  for (const char *required : {"Br", "SID", "Qu", "Sd", "Acct", "Id", "Des"})
    if (text_of(required).empty())
      return;
  // Checked after parsing, so a quote written as an entity is caught in its decoded form. The log
  // keeps just the first 40 characters of the value.
  for (const auto &[name, value] : element->GetAttributes()) {
    if (!IsPlainAttributeValue(value)) {
      BugOutLog(1, kBasketCollectionSource, __LINE__, "OnBasketEchoMessage() attribute %s refused: '%s'", name.c_str(),
                value.substr(0, 40).c_str());
      return;
    }
  }
  bool refused = false;
  // An absent or empty number reads as 0. A bad one sets the flag and reading goes on, so that one
  // pass logs the other bad numbers too.
  const auto number = [&](const char *name) {
    const std::string *value = element->GetAttribute(name);
    if (!value || value->empty())
      return 0.0;
    const dov::NumberOr<double> read = ReadBasketNumber(*value, name);
    if (!read) {
      BugOutLog(1, kBasketCollectionSource, __LINE__, "OnBasketEchoMessage() %s", read.error().Describe().c_str());
      refused = true;
      return 0.0;
    }
    return *read;
  };
  const int32_t weighting = WeightingOfWord(element->GetAttribute("Ty"));
  double delta = number("Dl");
  double divisor = number("Dv");
  double baseShares = number("Ba");
  const double units = number("Qu");
  int32_t date = LocalDateNumber();
  if (const std::string *dt = element->GetAttribute("Dt"); dt && !dt->empty()) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(*dt, "Dt", 0, 99991231);
    if (read) {
      date = *read;
    } else {
      BugOutLog(1, kBasketCollectionSource, __LINE__, "OnBasketEchoMessage() %s", read.error().Describe().c_str());
      refused = true;
    }
  }
  if (refused)
    return;
  // Zero here means absent or zero alike, and is replaced by 1 only where the weighting calls for
  // it. A price-weighted message without numbers gets divisor 1 and base shares 1 but keeps delta
  // 0, which adds nothing to the net.
  if (divisor == 0 && (weighting == kPriceWeighted || weighting == kEqualDollarWeighted))
    divisor = 1;
  if (delta == 0 && (weighting == kCapWeighted || weighting == kEqualDollarWeighted))
    delta = 1;
  if (baseShares == 0 && weighting == kPriceWeighted)
    baseShares = 1;

  const std::string branch = text_of("Br");
  const std::string station = text_of("SID");
  const std::string id = text_of("Id");
  // Only a basket with neither shares nor description takes the values, so a message cannot
  // overwrite one already defined.
  if (Basket *basket = FindByParts(branch, date, station, id);
      basket && basket->GetShares() == 0 && basket->GetDescription().empty()) {
    basket->SetShares(units);
    basket->SetDescription(text_of("Des"));
    basket->SetDelta(delta);
    basket->SetDivisor(divisor);
    basket->SetBaseShares(baseShares);
    basket->SetWeighting(weighting);
  }
  UpdatePosition(branch, station, text_of("Sym"), text_of("Sd"), delta, units, text_of("Acct"), id, date);
}

// "Qu" carries the units of the last send, not the whole basket: 50 percent of 4 shares gives 2.
std::optional<RouterBasketEcho> BasketEchoOf(const Basket *basket) {
  if (!basket)
    return std::nullopt;
  const std::string side = SideAttribute(basket->GetSideCode()) ? SideAttribute(basket->GetSideCode())
                                                                : MakeOneCharText(basket->GetSideCode());
  return RouterBasketEcho{.attributes = {
                              {"Br", basket->GetBranch()},
                              {"Sym", basket->GetUnderlying()},
                              {"Acct", basket->GetCustomer()},
                              {"Id", basket->GetBasketId()},
                              {"Dl", dov::FormatPriceText(basket->GetDelta())},
                              {"Dv", dov::FormatPriceText(basket->GetDivisor())},
                              {"Nm", basket->GetName()},
                              {"SID", basket->GetStationId()},
                              {"Des", basket->GetDescription()},
                              {"Dt", std::to_string(basket->GetBasketDate())},
                              {"Ba", dov::FormatPriceText(basket->GetBaseShares())},
                              {"Ty", BasketWeightingWord(basket->GetWeighting())},
                              {"Qu", dov::FormatPriceText(basket->GetLastSendPercent() * basket->GetShares() / 100)},
                              {"Sd", side},
                          }};
}

// A missing basket and a refused definition both come out as empty text, so a caller cannot tell
// them apart by the result.
std::string BuildBasketTypeXMessage(const Basket *basket) {
  const std::optional<RouterBasketEcho> echo = BasketEchoOf(basket);
  return echo ? BasketEchoText(*echo).value_or(std::string()) : std::string();
}

} // namespace qel

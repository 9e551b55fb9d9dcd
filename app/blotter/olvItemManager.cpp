#include "app/blotter/olvItemManager.h"

#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <exception>
#include <mutex>
#include <span>
#include <strings.h>

#include "app/foundation/GroupKey.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kManagerSource = "olvItemManager";
constexpr size_t kFilterTermMax = 31;
constexpr int kComparedKeys = 15;
constexpr int64_t kFileTimePerSecond = 10'000'000;
constexpr double kMaxRefreshSeconds = 86400;
constexpr double kDefaultRefreshSeconds = 0.5;

using Lock = std::lock_guard<plat::CriticalSection>;

// A layout pass walks rows (and reads their orders) in list order, which
// after a sort is nowhere near memory order: warm the row a few steps ahead,
// and the order of one nearer, while the current row is laid out.
constexpr size_t kRowLookAhead = 16;
constexpr size_t kOrderLookAhead = 8;
constexpr size_t kRecordLookAhead = 4;

void WarmRow(const olvItem *item) {
  const char *bytes = reinterpret_cast<const char *>(item);
  for (size_t offset = 0; offset < 256; offset += 64)
    __builtin_prefetch(bytes + offset);
}

void WarmOrderOf(olvItem *item) {
  if (DotOrder *order = item->GetOrder())
    __builtin_prefetch(order);
}

// Filing an order reads its record all over (ids, groups, figures, fills,
// account, time): all of it is asked for at once, so its cache misses
// overlap instead of coming one after another.
void WarmRecordOf(DotOrder &order) {
  if (const OrderData *record = order.GetOrderData()) {
    const char *bytes = reinterpret_cast<const char *>(record);
    for (size_t offset = 0; offset < sizeof(OrderData); offset += 64)
      __builtin_prefetch(bytes + offset);
  }
}

// Warms the rows ahead of position index of a child list.
void WarmAhead(std::span<olvItem *const> items, size_t index) {
  if (index + kRowLookAhead < items.size())
    WarmRow(items[index + kRowLookAhead]);
  if (index + kOrderLookAhead < items.size())
    WarmOrderOf(items[index + kOrderLookAhead]);
}

// The same, reading the list as it is kept (its gap left open).
void WarmAhead(const olvItemCollection &items, size_t index) {
  const size_t count = static_cast<size_t>(items.Count());
  if (index + kRowLookAhead < count)
    WarmRow(items.At(static_cast<int>(index + kRowLookAhead)));
  if (index + kOrderLookAhead < count)
    WarmOrderOf(items.At(static_cast<int>(index + kOrderLookAhead)));
}

// The same for a pass that reads the rows' sort cells: a row's cells come
// from several places of its order's record, so the record is warmed too,
// nearer (its order, warmed before, tells where it is). A row that kept its
// values from the last sort needs neither: its values are warmed instead.
void WarmCellsAhead(const std::vector<olvItem *> &items, size_t index) {
  if (index + kRowLookAhead < items.size())
    WarmRow(items[index + kRowLookAhead]);
  if (index + kOrderLookAhead < items.size()) {
    const std::vector<olvSortValue> &kept = items[index + kOrderLookAhead]->GetSortValues();
    if (!kept.empty())
      for (size_t offset = 0; offset < kept.size() * sizeof(olvSortValue); offset += 64)
        __builtin_prefetch(reinterpret_cast<const char *>(kept.data()) + offset);
    else
      WarmOrderOf(items[index + kOrderLookAhead]);
  }
  if (index + kRecordLookAhead < items.size())
    if (olvItem *item = items[index + kRecordLookAhead]; item->GetSortValues().empty())
      if (DotOrder *order = item->GetOrder())
        WarmRecordOf(*order);
}

// A row's sort cell as the sort compares it (the typed value Compare reads,
// a text in lower case).
olvSortValue ReadSortValue(olvItem &item, int column, olvCellType type) {
  olvSortValue value;
  value.column = column;
  switch (type) {
  case olvCellType::kInteger:
    value.number = item.GetInt(column);
    break;
  case olvCellType::kTime:
    value.number = item.GetTime(column);
    break;
  case olvCellType::kNumber:
    value.decimal = item.GetDouble(column);
    break;
  case olvCellType::kText:
    value.text = item.GetText(column);
    for (char &ch : value.text)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    break;
  case olvCellType::kNone:
    break;
  }
  return value;
}

// The first eight bytes of a text, most significant first, zeros past its
// end: two texts whose heads differ order as their heads.
uint64_t HeadOf(const std::string &text) {
  uint64_t head = 0;
  for (size_t i = 0; i < sizeof head; ++i)
    head = (head << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return head;
}

bool EqualNoCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Case-blind comparison over the first n characters (strnicmp).
int CompareNoCasePrefix(const std::string &a, const std::string &b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int ca = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : 0;
    const int cb = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : 0;
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
  return 0;
}

bool IsNumberCell(const std::string &cell) {
  if (cell.empty())
    return false;
  for (size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || (c == '-' && i == 0)))
      return false;
  }
  return true;
}

// A filter term's time: a date, a time of today, or an hour of today.
int64_t ReadTermTime(const std::string &term) {
  if (term.find('/') != std::string::npos || term.find(':') != std::string::npos)
    return ReadCellTime(term);
  auto hour = dov::ReadInt32InRange(term, "filter hour", 0, 23);
  if (!hour) {
    BugOutLog(3, kManagerSource, __LINE__, "olvItemManager filter %s", hour.error().Describe().c_str());
    return 0;
  }
  return ReadCellTime(fmt::sprintf("%d:00:00", *hour));
}

bool TermMatches(const olvFilterTerm &term, const std::string &cell) {
  if (term.wildcard)
    return WildcardMatch(term.text, cell);
  if (term.lessThan || term.greaterThan) {
    int order = 0;
    if (IsNumberCell(cell)) {
      auto a = dov::ReadPrice(cell, "filter cell");
      auto b = dov::ReadPrice(term.text, "filter term");
      if (!a || !b)
        return false;
      order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    } else if (cell.find(':') != std::string::npos || cell.find('/') != std::string::npos) {
      const int64_t a = ReadCellTime(cell);
      const int64_t b = ReadTermTime(term.text);
      if (a == 0 || b == 0)
        return false;
      order = a < b ? -1 : (a > b ? 1 : 0);
    } else {
      order = CompareNoCasePrefix(cell, term.text, term.text.size());
    }
    return term.lessThan ? order < 0 : order > 0;
  }
  return EqualNoCase(term.text, cell);
}

olvFilterTerm MakeTerm(std::string piece) {
  olvFilterTerm term;
  if (!piece.empty() && piece[0] == '^') {
    term.exclude = true;
    piece.erase(0, 1);
  }
  if (!piece.empty() && piece[0] == '<') {
    term.lessThan = true;
    piece.erase(0, 1);
  } else if (!piece.empty() && piece[0] == '>') {
    term.greaterThan = true;
    piece.erase(0, 1);
  }
  if (piece.size() > kFilterTermMax)
    piece.resize(kFilterTermMax);
  term.wildcard = piece.find('*') != std::string::npos;
  term.text = std::move(piece);
  return term;
}

// The group kinds filed in per-kind maps, by the first letter of the group id.
int GroupKindOfLetter(char letter) {
  switch (letter) {
  case 'A':
    return kOlvPair;
  case 'B':
    return kOlvSpreadOrder;
  case 'C':
    return kOlvCrossOrder;
  case 'F':
    return kOlvPing;
  case 'G':
    return kOlvConditionalOrder;
  case 'K':
    return kOlvSpray;
  default:
    return kOlvNone;
  }
}

// The customer extra names the order a child of a parent order.
bool HasChildItem(const std::string &extra) {
  return extra.rfind("Y-", 0) == 0 || extra.find(" Y-") != std::string::npos;
}

} // namespace

std::vector<olvFilterTerm> ParseFilterTerms(const std::string &text) {
  std::vector<olvFilterTerm> terms;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t comma = text.find(',', pos);
    if (comma == std::string::npos || comma == pos)
      break;
    terms.push_back(MakeTerm(text.substr(pos, comma - pos)));
    pos = comma + 1;
  }
  if (pos < text.size())
    terms.push_back(MakeTerm(text.substr(pos)));
  return terms;
}

bool CellPassesTerms(const std::string &cell, const std::vector<olvFilterTerm> &terms) {
  bool anyPositive = false;
  bool matched = false;
  for (const olvFilterTerm &term : terms) {
    if (!term.exclude)
      anyPositive = true;
    if (!TermMatches(term, cell))
      continue;
    if (term.exclude)
      return false;
    matched = true;
  }
  return !anyPositive || matched;
}

olvItemManager::olvItemManager(BlotterDocument *document, BlotterView *view, olvItemFactory &factory,
                               BlotterSettings settings)
    : m_document(document), m_view(view), m_factory(factory), m_settings(std::move(settings)),
      m_owner(std::this_thread::get_id()), m_Root(*this) {
  m_bSortAscending.fill(true);
  m_nSortColumn = {5, 3, 4, 1, 8, 7, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  UpdateComparedKeys();
  m_settings.colors[kColorBlack] = 0;
  if (m_settings.extraFields.size() > static_cast<size_t>(olvColumn::kMaxExtraFields)) {
    for (size_t i = olvColumn::kMaxExtraFields; i < m_settings.extraFields.size(); ++i)
      BugOutLog(2, kManagerSource, __LINE__, "olvItemManager extra field %zu (%s) ignored: at most %d are shown", i,
                m_settings.extraFields[i].tag.c_str(), olvColumn::kMaxExtraFields);
    m_settings.extraFields.resize(olvColumn::kMaxExtraFields);
  }
  const double rate = m_settings.refreshRateInSeconds;
  if (!(rate >= 0 && rate <= kMaxRefreshSeconds)) {
    BugOutLog(2, kManagerSource, __LINE__, "olvItemManager refresh rate %f refused; %f used", rate,
              kDefaultRefreshSeconds);
    m_settings.refreshRateInSeconds = kDefaultRefreshSeconds;
  }
  m_Root.SetSerial(m_nextSerial++);
}

olvItemManager::~olvItemManager() {
  for (auto &item : m_AllItems) {
    if (!item)
      continue;
    if (DotOrder *order = item->GetOrder())
      if (order->GetBlotterItem() == item.get())
        order->SetBlotterItem(nullptr);
  }
  m_AllItems.clear();
}

void olvItemManager::SetAutoMoves(bool toDone, bool toCancel) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (m_settings.autoMoveToDone == toDone && m_settings.autoMoveToCancel == toCancel)
    return;
  m_settings.autoMoveToDone = toDone;
  m_settings.autoMoveToCancel = toCancel;
  m_Root.UpdateTab();
  m_bRebuildAll = true;
  m_bDirty = true;
}

void olvItemManager::OpenPointAndClickForItem(olvItem &item) {
  if (m_rowActions)
    m_rowActions->LaunchPointNClickForRow(item);
}

void olvItemManager::SetColor(int colorClass, uint32_t color) {
  if (colorClass >= 0 && colorClass < kColorClassCount)
    m_settings.colors[static_cast<size_t>(colorClass)] = color;
}

uint32_t olvItemManager::GetColor(int colorClass) const {
  if (colorClass < 0 || colorClass >= kColorClassCount)
    return 0;
  return m_settings.colors[static_cast<size_t>(colorClass)];
}

bool olvItemManager::IsLive() const { return m_document && !m_document->IsStartUpMode(); }

std::string olvItemManager::GetExtraFieldTag(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_settings.extraFields.size())
    return {};
  return m_settings.extraFields[static_cast<size_t>(index)].tag;
}

// --- Lookups

olvItem *olvItemManager::FindItemByKey(const std::string &key) const { return m_ItemsByKey.Find(key); }

olvItem *olvItemManager::FindItemByOrder(const DotOrder *order) const {
  return m_ItemsByOrder.Find(const_cast<DotOrder *>(order));
}

olvItem *olvItemManager::FindGroupItem(int kind, const std::string &key) const {
  auto map = m_KindMaps.find(kind);
  if (map == m_KindMaps.end())
    return nullptr;
  auto it = map->second.find(key);
  return it == map->second.end() ? nullptr : it->second;
}

olvItem *olvItemManager::FindMasterOrderItem(const std::string &name, const std::string &symbol,
                                             const std::string &sideText) const {
  if (olvItem *item = FindGroupItem(kOlvMasterOrder, MakeMasterOrderKey(name, symbol, sideText)))
    return item;
  const size_t cross = sideText.find(" CROSS");
  if (cross == std::string::npos)
    return nullptr;
  return FindGroupItem(kOlvMasterOrder, MakeMasterOrderKey(name, symbol, sideText.substr(0, cross)));
}

std::string olvItemManager::GroupKeyForOrder(int kind, DotOrder &order) const {
  const std::string &station = order.GetEffectiveStationID();
  const std::string &groupId = order.GetExtraItemG();
  switch (kind) {
  case kOlvBasket: {
    // The basket store's key: branch, order date, station, "_" and the
    // first two letters of the basket id.
    const std::string id = order.GetListID();
    const std::string &branch = order.GetBranch();
    std::array<char, 24> date;
    char *dateEnd =
        std::to_chars(date.data(), date.data() + date.size(), static_cast<long>(order.GetDateYyyymmdd())).ptr;
    const size_t idLength = std::min<size_t>(id.size(), 2);
    std::string key;
    key.reserve(branch.size() + static_cast<size_t>(dateEnd - date.data()) + station.size() + 1 + idLength);
    key.append(branch).append(date.data(), dateEnd).append(station).append(1, '_').append(id, 0, idLength);
    return key;
  }
  case kOlvLizt:
    return FormatGroupKey(order.GetBranch(), station, order.GetListID());
  case kOlvOrderList:
    return FormatGroupKey(order.GetBranch(), order.GetStationID(), order.GetOrderListID());
  case kOlvPair:
    return FormatGroupKey(order.GetBranch(), station, groupId);
  case kOlvSpreadOrder:
  case kOlvCrossOrder:
  case kOlvSpray:
  case kOlvPing:
    return JoinWithUnderscore(station, groupId);
  case kOlvConditionalOrder:
    return order.GetStationID() + "-" + groupId;
  default:
    return {};
  }
}

olvItem *olvItemManager::FindGroupItemForOrder(int kind, DotOrder &order) const {
  const std::string key = GroupKeyForOrder(kind, order);
  return key.empty() ? nullptr : FindGroupItem(kind, key);
}

// --- Filing

void olvItemManager::FileInKindMap(int kind, const std::string &key, olvItem *item) {
  if (key.empty() || !item)
    return;
  if (!m_KindMaps[kind].emplace(key, item).second)
    return;
  m_moreFilings[item].kindKeys.emplace_back(kind, key);
  item->GetFiling().more = true;
}

void olvItemManager::AddToParent(olvItem *parent, olvItem *item) {
  Lock lock(m_Lock);
  item->SetParent(parent);
  parent->AddChild(item);
}

olvItem *olvItemManager::AddGroupItem(int kind, DotOrder &order) {
  if (olvItem *found = FindGroupItemForOrder(kind, order))
    return found;
  olvItemFactory::GroupItem made = m_factory.MakeGroupItem(*this, kind, order);
  if (!made.item)
    return nullptr;
  olvItem *item = made.item.get();
  AddToParent(&m_Root, item);
  const std::string key = made.key.empty() ? GroupKeyForOrder(kind, order) : made.key;
  FileInKindMap(kind, key, item);
  // Found again by the order's own key when the model object's differs.
  FileInKindMap(kind, GroupKeyForOrder(kind, order), item);
  RegisterItem(std::move(made.item));
  return item;
}

olvItem *olvItemManager::AddGroupRow(int kind, const std::string &key, std::unique_ptr<olvItem> owned) {
  QEL_ASSERT(OnOwnerThread(), return nullptr);
  if (!owned || key.empty())
    return nullptr;
  if (olvItem *found = FindGroupItem(kind, key))
    return found;
  olvItem *item = owned.get();
  AddToParent(&m_Root, item);
  FileInKindMap(kind, key, item);
  RegisterItem(std::move(owned));
  return item;
}

olvItem *olvItemManager::AddOrder(DotOrder &order) {
  QEL_ASSERT(OnOwnerThread(), return nullptr);
  // Asked for before the look-up, whose own cache miss it overlaps.
  WarmRecordOf(order);
  if (olvItem *existing = FindItemByOrder(&order))
    return existing;
  Lock lock(m_Lock);
  try {
    olvItem *parent = nullptr;
    const std::string basketOrList = order.GetListID();
    if (!basketOrList.empty()) {
      // Ids that sort before "NA" are basket ids, the others list ids.
      const int kind = basketOrList.compare(0, 3, "NA") < 0 ? kOlvBasket : kOlvLizt;
      parent = AddGroupItem(kind, order);
    }
    const std::string &groupId = order.GetExtraItemG();
    if (!groupId.empty()) {
      const int kind = GroupKindOfLetter(groupId[0]);
      const bool skipForChild = (kind == kOlvCrossOrder || kind == kOlvSpray) && order.HasSlaveOrder();
      if (kind != kOlvNone && !skipForChild) {
        if (olvItem *group = AddGroupItem(kind, order))
          parent = group;
      } else if (kind == kOlvNone) {
        BugOutLog(3, kManagerSource, __LINE__, "olvItemManager::AddOrder(%s) unknown group letter in %s",
                  order.GetOrderKey().c_str(), groupId.c_str());
      }
    }
    if (!order.GetOrderListID().empty())
      if (olvItem *list = AddGroupItem(kOlvOrderList, order))
        parent = list;
    if (!parent) {
      if (!basketOrList.empty() || !groupId.empty())
        BugOutLog(3, kManagerSource, __LINE__,
                  "olvItemManager::AddOrder(%s) group of %s/%s not found; filed at the top",
                  order.GetOrderKey().c_str(), basketOrList.c_str(), groupId.c_str());
      parent = &m_Root;
    }
    if (HasChildItem(order.GetCustomerExtra())) {
      if (olvItem *child = AddSlaveOrder(order, parent))
        return child;
    }
    if (IsMasterQueueOrder(order)) {
      if (olvItem *master = FindMasterOrderItem(order.GetOrderKey(), order.GetSymbol(), order.GetSide())) {
        m_factory.AttachMasterOrder(*master, order);
        if (m_ItemsByOrder.Insert(&order, master)) {
          m_moreFilings[master].orders.push_back(&order);
          master->GetFiling().more = true;
        }
        order.SetBlotterItem(master);
        return master;
      }
      return AddMasterOrder(order, parent);
    }
    std::unique_ptr<olvItem> row = m_factory.MakeStandAloneOrder(*this, parent, order);
    if (!row)
      return nullptr;
    olvItem *item = row.get();
    AddToParent(parent, item);
    RegisterItem(std::move(row));
    return item;
  } catch (const std::exception &e) {
    BugOutLog(1, kManagerSource, __LINE__, "olvItemManager::AddOrder(%s) failed: %s", order.GetOrderKey().c_str(),
              e.what());
  } catch (...) {
    BugOutLog(1, kManagerSource, __LINE__, "olvItemManager::AddOrder(%s) failed", order.GetOrderKey().c_str());
  }
  return FindItemByOrder(&order);
}

olvItem *olvItemManager::RegisterItem(std::unique_ptr<olvItem> owned) {
  if (!owned)
    return nullptr;
  olvItem *item = owned.get();
  {
    Lock lock(m_Lock);
    FileSerial(item);
    OwnRow(std::move(owned));
  }
  const int kind = item->GetKind();
  const bool execution = kind == kOlvExecution || kind == kOlvBust;
  if (!execution) {
    // Filed under its name cell, unless another row holds that name.
    if (std::string key = item->GetText(olvColumn::kOrderName); !key.empty()) {
      item->SetFiledKey(std::move(key));
      if (!m_ItemsByKey.Insert(item))
        item->SetFiledKey({});
    }
    if (DotOrder *order = item->GetOrder()) {
      if (m_ItemsByOrder.Insert(order, item))
        item->GetFiling().order = order;
      order->SetBlotterItem(item);
    }
  }
  item->Refresh();
  item->SetFilteredOut(IsFilteredOut(*item, -1));
  MarkAccount(item);
  if (IsLive() && !item->IsUnderCollapsedParent() && !item->IsFilteredOut()) {
    olvItem *parent = item->GetParent();
    if (parent && parent->GetKind() != kOlvRoot)
      parent->SetDisplayLine(kLineRelayout, false);
    else if (m_bRebuildAll || m_nRowCount == 0)
      m_bRebuildAll = true;
    else
      LayOutNewTopLevelItem(item);
    m_bDirty = true;
  } else if (m_document && m_document->IsStartUpMode()) {
    // Nothing is laid out while the day is replayed; the first tick after
    // it lays out every row.
    m_bRebuildAll = true;
  }
  return item;
}

olvItem *olvItemManager::AddExecutionItem(std::unique_ptr<olvItem> owned) {
  if (!owned)
    return nullptr;
  HeldLock lock(*this);
  olvItem *item = owned.get();
  FileSerial(item);
  OwnRow(std::move(owned));
  item->UpdateState();
  item->UpdateTab();
  // Without a column filter no cell is read.
  item->SetFilteredOut(m_bAnyColumnFilter && IsFilteredOut(*item, -1));
  MarkAccount(item);
  // Under a collapsed order row (as new rows are) nothing shows it yet.
  if (item->IsUnderCollapsedParent())
    return item;
  if (IsLive() || (m_document && m_document->IsStartUpMode())) {
    m_bRebuildAll = true;
    m_bDirty = true;
  }
  return item;
}

olvItem *olvItemManager::AddMasterOrder(DotOrder &order, olvItem *parent) {
  if (!parent)
    parent = &m_Root;
  std::unique_ptr<olvItem> row =
      m_factory.MakeMasterOrder(*this, parent, &order, order.GetOrderKey(), order.GetSymbol(), order.GetSide());
  if (!row)
    return nullptr;
  olvItem *item = row.get();
  AddToParent(parent, item);
  {
    Lock lock(m_Lock);
    FileInKindMap(kOlvMasterOrder, MakeMasterOrderKeyFromOrder(order), item);
  }
  RegisterItem(std::move(row));
  return item;
}

olvItem *olvItemManager::AddMasterOrderByName(const std::string &name, const std::string &symbol,
                                              const std::string &sideText, olvItem *parent) {
  if (!parent)
    parent = &m_Root;
  std::unique_ptr<olvItem> row = m_factory.MakeMasterOrder(*this, parent, nullptr, name, symbol, sideText);
  if (!row)
    return nullptr;
  olvItem *item = row.get();
  AddToParent(parent, item);
  {
    Lock lock(m_Lock);
    FileInKindMap(kOlvMasterOrder, MakeMasterOrderKey(name, symbol, sideText), item);
  }
  RegisterItem(std::move(row));
  return item;
}

olvItem *olvItemManager::AddSlaveOrder(DotOrder &order, olvItem *parent) {
  const std::optional<std::string> name = GetMasterNameOfSlave(order.GetCustomerExtra());
  if (!name || name->empty())
    return nullptr;
  const std::string symbol = order.GetSymbol();
  const std::string side = order.GetSide();
  olvItem *master = FindMasterOrderItem(*name, symbol, side);
  if (!master) {
    if (olvItem *standAlone = FindItemByKey(*name); standAlone && standAlone->GetKind() == kOlvStandAloneOrder)
      master = ConvertToMasterOrder(standAlone, parent);
    if (!master)
      master = AddMasterOrderByName(*name, symbol, side, parent);
  }
  if (!master)
    return nullptr;
  if (olvItem *existing = FindItemByOrder(&order))
    return existing;
  std::unique_ptr<olvItem> row = m_factory.MakeSlaveOrder(*this, *master, order);
  if (!row)
    return nullptr;
  olvItem *item = row.get();
  AddToParent(master, item);
  RegisterItem(std::move(row));
  master->Refresh();
  return item;
}

olvItem *olvItemManager::ConvertToMasterOrder(olvItem *item, olvItem *parent) {
  if (!item || item->GetKind() != kOlvStandAloneOrder)
    return nullptr;
  DotOrder *order = item->GetOrder();
  const std::string name = item->GetText(olvColumn::kOrderName);
  const std::string symbol = item->GetText(olvColumn::kSymbol);
  const std::string side = item->GetText(olvColumn::kSide);
  const std::string quantity = item->GetText(olvColumn::kQuan);
  BugOutLog(2, kManagerSource, __LINE__, "olvItemManager::RemoveOlvItem(%s)", name.c_str());
  // The row itself, whichever row its key names in the key map.
  RemoveItem(item);
  if (order)
    return AddMasterOrder(*order, parent);
  if (name.empty() || symbol.empty() || side.empty() || quantity.empty())
    return nullptr;
  return AddMasterOrderByName(name, symbol, side, parent);
}

void olvItemManager::CollectSubtree(olvItem *item, std::vector<olvItem *> &out) {
  // Children first, so execution and bust rows go before their order's row.
  for (int i = 0; i < item->GetChildCount(); ++i)
    if (olvItem *child = item->GetChild(i))
      CollectSubtree(child, out);
  out.push_back(item);
}

void olvItemManager::RemoveOlvItem(const std::string &key) {
  QEL_ASSERT(OnOwnerThread(), return );
  BugOutLog(2, kManagerSource, __LINE__, "olvItemManager::RemoveOlvItem(%s)", key.c_str());
  if (olvItem *item = m_ItemsByKey.Find(key))
    RemoveItem(item);
}

void olvItemManager::RemoveOlvItem(olvItem &item) {
  QEL_ASSERT(OnOwnerThread(), return );
  BugOutLog(2, kManagerSource, __LINE__, "olvItemManager::RemoveOlvItem(%s)", item.GetFiledKey().c_str());
  // Only a row this registry filed (the root never is).
  if (FindItemBySerial(item.GetSerial()) != &item)
    return;
  RemoveItem(&item);
}

template <class Visit> void olvItemManager::ForEachOwnedRow(Visit visit) {
  // By place, and re-reading the length: a row the visit files or removes
  // leaves the walk valid (a removed row's place stays empty until it ends).
  ++m_ownedWalks;
  try {
    for (size_t at = 0; at < m_AllItems.size(); ++at)
      if (olvItem *item = m_AllItems[at].get())
        visit(*item);
  } catch (...) {
    --m_ownedWalks;
    throw;
  }
  --m_ownedWalks;
}

void olvItemManager::CloseOwnedHoles() {
  if (m_ownedHoles == 0 || m_ownedWalks != 0)
    return;
  Lock lock(m_Lock);
  size_t kept = 0;
  for (std::unique_ptr<olvItem> &owned : m_AllItems) {
    if (!owned)
      continue;
    owned->GetFiling().ownedAt = kept;
    if (&m_AllItems[kept] != &owned)
      m_AllItems[kept] = std::move(owned);
    ++kept;
  }
  m_AllItems.resize(kept);
  m_ownedHoles = 0;
}

void olvItemManager::UnfileRow(olvItem *row) {
  olvItem::Filing &filing = row->GetFiling();
  // Each entry goes only while it still names this row.
  const auto unfileOrder = [this, row](DotOrder *order) {
    if (m_ItemsByOrder.Find(order) != row)
      return;
    m_ItemsByOrder.Erase(order);
    if (order->GetBlotterItem() == row)
      order->SetBlotterItem(nullptr);
  };
  if (filing.order)
    unfileOrder(filing.order);
  filing.order = nullptr;
  if (filing.more) {
    if (auto more = m_moreFilings.find(row); more != m_moreFilings.end()) {
      for (DotOrder *order : more->second.orders)
        unfileOrder(order);
      for (const auto &[kind, key] : more->second.kindKeys)
        if (auto map = m_KindMaps.find(kind); map != m_KindMaps.end())
          if (auto entry = map->second.find(key); entry != map->second.end() && entry->second == row)
            map->second.erase(entry);
      m_moreFilings.erase(more);
    }
    filing.more = false;
  }
}

void olvItemManager::RemoveItem(olvItem *item) {
  Lock lock(m_Lock);
  std::vector<olvItem *> doomed;
  CollectSubtree(item, doomed);
  // Only rows that were put in the row vector can be found in it.
  std::vector<olvItem *> inRows;
  for (olvItem *row : doomed) {
    if (DotOrder *order = row->GetOrder())
      if (order->GetBlotterItem() == row)
        order->SetBlotterItem(nullptr);
    m_QuoteCells.erase(row);
    if (row->GetSerial() < m_ItemsBySerial.size())
      m_ItemsBySerial[row->GetSerial()] = nullptr;
    // A row is under a key only as the key it was filed by.
    if (!row->GetFiledKey().empty())
      m_ItemsByKey.Erase(row);
    // Every order filed under the row, its own or one a parent-order row
    // took on, lets go of it, and its group keys go.
    UnfileRow(row);
    if (row->GetFiling().inRows)
      inRows.push_back(row);
  }
  // Emptied in place: the lines after stay valid until the next rebuild.
  if (inRows.size() == 1) {
    std::replace(m_Rows.begin(), m_Rows.end(), inRows.front(), static_cast<olvItem *>(nullptr));
  } else if (!inRows.empty()) {
    std::sort(inRows.begin(), inRows.end());
    for (olvItem *&row : m_Rows)
      if (row && std::binary_search(inRows.begin(), inRows.end(), row))
        row = nullptr;
  }
  olvItem *parent = item->GetParent();
  if (parent)
    parent->RemoveChild(item);
  // Children first, as they were collected.
  for (olvItem *row : doomed) {
    const size_t at = row->GetFiling().ownedAt;
    if (at < m_AllItems.size() && m_AllItems[at].get() == row) {
      m_AllItems[at].reset();
      ++m_ownedHoles;
    }
  }
  if (m_ownedHoles * 2 > m_AllItems.size())
    CloseOwnedHoles();
  // A group's state follows the children it has left.
  if (parent && parent->GetKind() != kOlvRoot)
    parent->Refresh();
  m_bRebuildAll = true;
  m_bDirty = true;
}

// --- Visibility

// Every order update re-checks its row: the answer is kept with the account
// cell and the lists' version it was given for, and asked again only when
// one of them moved. The order rows compare their order's account with the
// kept one in place, without making the cell's text. An execution row whose
// cell is its order row's is that row's answer; another row takes its
// parent's kept answer when its account is the one that answer was for.
bool olvItemManager::IsAccountHidden(olvItem &item) {
  if (!m_document)
    return true;
  // An execution's cell is its order row's: that row's verdict is asked
  // (and kept there), none is copied to the execution.
  if (item.AccountCellIsParents())
    return IsAccountHidden(*item.GetParent());
  const uint64_t version = m_document->AccountListsVersion();
  if (item.KeptVerdictStandsIn(m_verdictRound, version))
    return item.KeptVerdictHidden();
  if (const std::optional<bool> kept = item.KeptAccountVerdict(version)) {
    item.KeptVerdictFoundIn(m_verdictRound);
    return *kept;
  }
  // A parent's verdict stands for the row when it was given for the account
  // the row's cell reads now, under these lists.
  if (const olvItem *parent = item.GetParent(); parent && version != 0 && parent->KeptVerdictVersion() == version) {
    const std::string &theirs = parent->KeptVerdictAccount();
    if (item.AccountCellIs(theirs)) {
      const bool hidden = parent->KeptVerdictHidden();
      KeepAccountVerdict(item, theirs, version, hidden);
      return hidden;
    }
  }
  const std::string account = item.GetText(olvColumn::kAcct);
  const bool hidden = !m_document->IsMyCustomer(account) && !m_document->IsMyAllocationAccount(account);
  KeepAccountVerdict(item, account, version, hidden);
  return hidden;
}

void olvItemManager::KeepAccountVerdict(olvItem &item, const std::string &account, uint64_t version, bool hidden) {
  // A row's first verdict has no execution marked by it yet: they ask it as
  // they are marked. Without a version every verdict is a first and a last.
  const bool moved = version == 0 || (item.KeptVerdictVersion() != 0 && item.KeptVerdictHidden() != hidden);
  item.KeepAccountVerdict(account, version, hidden);
  item.KeptVerdictFoundIn(m_verdictRound);
  if (moved)
    ExecutionsTakeVerdict(item, hidden);
}

void olvItemManager::ExecutionsTakeVerdict(olvItem &item, bool hidden) {
  // The executions read the row's account cell: their marks follow a
  // verdict that moved (they were given the old one when they were made).
  bool changed = false;
  for (int i = 0, count = item.GetChildCount(); i < count; ++i)
    if (olvItem *child = item.GetChild(i); child && child->AccountCellIsParents() && child->IsForeign() != hidden) {
      child->SetForeign(hidden);
      changed = true;
    }
  if (changed)
    RelayoutAfterChange(&item);
}

void olvItemManager::RecheckAccountRows(const std::string &account) {
  QEL_ASSERT(OnOwnerThread(), return );
  const bool all = account == "ALL";
  // The lists hold accounts in capitals and are asked case-blind.
  auto named = [&account](const std::string &text) {
    return text.size() == account.size() && strcasecmp(text.c_str(), account.c_str()) == 0;
  };
  // Copied first: a re-check may lay rows out again.
  std::vector<olvItem *> rows;
  for (const auto &owned : GetAllItems()) {
    DotOrder *order = owned ? owned->GetOrder() : nullptr;
    if (order && order->GetBlotterItem() == owned.get() &&
        (all || named(order->GetAccount()) || named(owned->GetText(olvColumn::kAcct))))
      rows.push_back(owned.get());
  }
  for (olvItem *row : rows)
    RecheckAccountFilter(row);
}

void olvItemManager::MarkAccount(olvItem *item) { item->SetForeign(IsAccountHidden(*item)); }

void olvItemManager::RelayoutAfterChange(olvItem *item) {
  olvItem *parent = item->GetParent();
  if (!parent || parent->GetKind() == kOlvRoot)
    m_bRebuildAll = true;
  else
    parent->SetDisplayLine(kLineRelayout, false);
  m_bDirty = true;
}

void olvItemManager::RefilterItem(olvItem *item) {
  QEL_ASSERT(OnOwnerThread(), return );
  // Without a column filter a row passes: one not marked has nothing to
  // change, live or not (every order update asks).
  if (!item || (!m_bAnyColumnFilter && !item->IsFilteredOut()) || !IsLive())
    return;
  const bool filtered = IsFilteredOut(*item, -1);
  if (filtered == item->IsFilteredOut())
    return;
  item->SetFilteredOut(filtered);
  RelayoutAfterChange(item);
}

void olvItemManager::RecheckAccountFilter(olvItem *item) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (!item)
    return;
  const bool hidden = IsAccountHidden(*item);
  if (hidden == item->IsForeign())
    return;
  item->SetForeign(hidden);
  RelayoutAfterChange(item);
}

void olvItemManager::SetViewFilter(int16_t tab) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (tab < kTabOpen || tab > kTabCancelled) {
    BugOutLog(2, kManagerSource, __LINE__, "olvItemManager::SetViewFilter(%d) not a tab; ignored", tab);
    return;
  }
  m_nTab = tab;
  m_Root.UpdateTab();
  LayOutAll();
}

const std::vector<olvFilterTerm> *olvItemManager::GetColumnFilter(int column) const {
  if (column < 0 || static_cast<size_t>(column) >= m_ColumnFilters.size())
    return nullptr;
  return &m_ColumnFilters[static_cast<size_t>(column)];
}

void olvItemManager::SetColumnFilter(const std::string &text, int column) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (column < -1 || column >= olvColumn::kFirstExtraField + olvColumn::kMaxExtraFields) {
    BugOutLog(2, kManagerSource, __LINE__, "olvItemManager::SetColumnFilter(%d) no such column; ignored", column);
    return;
  }
  if (column == -1) {
    for (auto &terms : m_ColumnFilters)
      terms.clear();
  } else {
    if (m_ColumnFilters.size() < static_cast<size_t>(column) + 1)
      m_ColumnFilters.resize(static_cast<size_t>(column) + 1);
    m_ColumnFilters[static_cast<size_t>(column)] = ParseFilterTerms(text);
  }
  const bool anyTerms =
      std::any_of(m_ColumnFilters.begin(), m_ColumnFilters.end(), [](const auto &terms) { return !terms.empty(); });
  m_bAnyColumnFilter = anyTerms;
  if (!anyTerms) {
    ForEachOwnedRow([](olvItem &item) {
      if (item.IsFilteredOut())
        item.SetFilteredOut(false);
    });
    LayOutAll();
    return;
  }
  if (GetItemCount() == 0)
    return;
  bool changed = false;
  ForEachOwnedRow([&](olvItem &item) {
    const bool filtered = IsFilteredOut(item, column);
    if (filtered != item.IsFilteredOut()) {
      item.SetFilteredOut(filtered);
      changed = true;
    }
  });
  if (changed)
    LayOutAll();
}

bool olvItemManager::IsFilteredOut(olvItem &item, int column) {
  // Every order update asks: without a filter there are no columns to read.
  if (column < 0 && !m_bAnyColumnFilter)
    return false;
  for (size_t i = 0; i < m_ColumnFilters.size(); ++i) {
    const auto &terms = m_ColumnFilters[i];
    if (static_cast<int>(i) != column && terms.empty())
      continue;
    if (!CellPassesTerms(item.GetPlainText(static_cast<int>(i)), terms))
      return true;
  }
  return false;
}

// --- Rows

void olvItemManager::SetRow(int32_t row, olvItem *item) {
  if (row < 0)
    return;
  // A layout pass already holds the lock on this thread: every row it lays
  // out lands here, and taking the re-entrant lock again for each is waste.
  HeldLock lock(*this);
  const size_t index = static_cast<size_t>(row);
  if (index >= m_Rows.size())
    m_Rows.resize(index + 1, nullptr);
  m_Rows[index] = item;
  if (item)
    item->GetFiling().inRows = true;
}

olvItem *olvItemManager::GetRowItem(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= m_Rows.size() ||
      static_cast<size_t>(row) >= static_cast<size_t>(m_nRowCount))
    return nullptr;
  return m_Rows[static_cast<size_t>(row)];
}

int32_t olvItemManager::ContinueDisplayLines(olvItem *item, int32_t line) {
  if (!item)
    return line;
  if (line == -1)
    line = item->GetDisplayLine() >= 0 ? item->GetLastLine() + 1 : item->FindLineAbove() + 1;
  olvItem *last = item;
  // The siblings are the parent's child list in order; while they match it,
  // it tells which rows come next.
  // (Asked of the parent at each step: a layout may change the list.)
  olvParentItem *list = nullptr;
  size_t index = 0;
  if (auto *parent = dynamic_cast<olvParentItem *>(item->GetParent())) {
    const size_t at = parent->Children().IndexOf(item);
    if (at < static_cast<size_t>(parent->Children().Count())) {
      list = parent;
      index = at;
    }
  }
  for (olvItem *s = item->GetNextSibling(); s; s = s->GetNextSibling()) {
    if (list) {
      ++index;
      const olvItemCollection &items = list->Children();
      if (index < static_cast<size_t>(items.Count()) && items.At(static_cast<int>(index)) == s)
        WarmAhead(items, index);
      else
        list = nullptr;
    }
    last = s;
    if (s->GetDisplayLine() == line && line >= 0)
      break;
    line = s->SetDisplayLine(line, true);
  }
  while (last->GetNextSibling())
    last = last->GetNextSibling();
  for (olvItem *s = last; s; s = s->GetPrevSibling())
    if (s->GetDisplayLine() >= 0)
      return std::max(line, s->GetLastLine() + 1);
  return line;
}

int32_t olvItemManager::LastLineOfBranch(olvItem *item) {
  // A hidden row that is expanded has its children laid out in its place.
  int32_t last = item->GetDisplayLine();
  if (item->IsExpanded())
    for (int i = item->GetChildCount() - 1; i >= 0; --i)
      if (olvItem *child = item->GetChild(i)) {
        const int32_t childLast = LastLineOfBranch(child);
        if (childLast >= 0)
          return std::max(last, childLast);
      }
  return last;
}

void olvItemManager::LayOutNewTopLevelItem(olvItem *item) {
  // The rows are laid out and current: the new row takes the line after the
  // branch before it, and the rows after it move down. The same rows as a
  // whole rebuild, without walking the whole tree for a row at the end.
  int32_t line = 1;
  for (olvItem *before = item->GetPrevSibling(); before; before = before->GetPrevSibling()) {
    const int32_t last = LastLineOfBranch(before);
    if (last >= 0) {
      line = last + 1;
      break;
    }
  }
  HeldLock lock(*this);
  if (!ShiftRowsForNewRow(item, line))
    item->SetDisplayLine(line, false);
}

bool olvItemManager::ShiftRowsForNewRow(olvItem *item, int32_t line) {
  // A new row of one line (no children) put in among rows laid out and
  // current: the rows from its line on move down by one in the row vector
  // and in their own line numbers, as the walk over every sibling (and
  // every expanded branch) after it would lay them out again. Rows at the
  // end and new rows with children take that walk.
  if (item->GetChildCount() > 0 || line <= 0 || line >= m_nRowCount ||
      m_Rows.size() != static_cast<size_t>(m_nRowCount) || !item->IsShownNow())
    return false;
  int32_t first = 0;
  int32_t last = -1;
  if (m_view)
    m_view->GetPageLines(first, last);
  m_Rows.insert(m_Rows.begin() + line, nullptr);
  for (int32_t at = line; at < m_nRowCount; ++at) {
    const size_t index = static_cast<size_t>(at) + 1;
    if (index + kRowLookAhead < m_Rows.size())
      WarmRow(m_Rows[index + kRowLookAhead]);
    olvItem *row = m_Rows[index];
    if (!row || !row->ShiftLaidOutLine(at, 1, m_view, first, last)) {
      // The rows are not as laid out: the next tick lays out every row.
      BugOutLog(3, kManagerSource, __LINE__, "olvItemManager: row %d is not as laid out; every row is laid out again",
                at);
      m_bRebuildAll = true;
      return true;
    }
  }
  item->SetDisplayLine(line, true);
  return true;
}

void olvItemManager::LayOutAll() {
  HeldLock lock(*this);
  m_Rows.clear();
  m_Rows.push_back(&m_Root);
  int32_t next = 1;
  for (int i = 0; i < m_Root.GetChildCount(); ++i)
    if (olvItem *child = m_Root.GetChild(i)) {
      // Asked at each step: a layout may change the list.
      WarmAhead(m_Root.Children().Items(), static_cast<size_t>(i));
      next = child->SetDisplayLine(next, true);
    }
  SetRowCount(next);
}

void olvItemManager::RecountRows() {
  Lock lock(m_Lock);
  int32_t count = 1;
  for (int i = m_Root.GetChildCount() - 1; i >= 0; --i) {
    olvItem *child = m_Root.GetChild(i);
    const int32_t last = child ? LastLineOfBranch(child) : -1;
    if (last >= 0) {
      count = last + 1;
      break;
    }
  }
  SetRowCount(count);
}

void olvItemManager::SetRowCount(int32_t count) {
  if (count <= 0)
    return;
  Lock lock(m_Lock);
  m_Rows.resize(static_cast<size_t>(count), nullptr);
  m_nRowCount = count;
  if (m_view && m_view->GetItemCount() != count)
    m_view->SetItemCount(count);
}

std::string olvItemManager::GetCachedCell(olvItem *item, int column) { return m_QuoteCells[item][column]; }

void olvItemManager::SetCachedCell(olvItem *item, int column, const std::string &text) {
  m_QuoteCells[item][column] = text;
}

void olvItemManager::ClearCachedCells(olvItem *item) { m_QuoteCells.erase(item); }

olvItem *olvItemManager::FindItemBySerial(uint64_t serial) const {
  return serial < m_ItemsBySerial.size() ? m_ItemsBySerial[serial] : nullptr;
}

void olvItemManager::FileSerialPastEnd(olvItem *item, uint64_t serial) {
  if (m_ItemsBySerial.size() < serial)
    m_ItemsBySerial.resize(serial + 1, nullptr);
  m_ItemsBySerial[serial] = item;
}

// --- Sorting

int olvItemManager::CompareItems(olvItem *a, olvItem *b) {
  if (a == b)
    return 0;
  const int result =
      a->ComparesOnKeys() ? a->CompareOnKeys(*b, m_comparedKeys) : a->olvItem::CompareOnKeys(*b, m_comparedKeys);
  if (result != 0)
    return result;
  // Equal on every key: creation order, the same on every run.
  return a->GetSerial() < b->GetSerial() ? -1 : 1;
}

void olvItemManager::UpdateComparedKeys() {
  // A column met again further down the keys is compared only when the rows
  // tied on it already: it ties again, so it is left out.
  m_comparedKeys.clear();
  for (size_t i = 0; i < static_cast<size_t>(kComparedKeys); ++i) {
    const int column = m_nSortColumn[i];
    if (std::find(m_nSortColumn.begin(), m_nSortColumn.begin() + static_cast<std::ptrdiff_t>(i), column) !=
        m_nSortColumn.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    m_comparedKeys.push_back({column, m_bSortAscending[i]});
  }
}

bool olvItemManager::SetSortColumn(int column) {
  QEL_ASSERT(OnOwnerThread(), return true);
  ++m_nSortGeneration;
  // The rows are sorted and laid out again on the next tick.
  m_bRebuildAll = true;
  if (m_nSortColumn[0] == column) {
    m_bSortAscending[0] = !m_bSortAscending[0];
    UpdateComparedKeys();
    return m_bSortAscending[0];
  }
  for (size_t i = kSortKeyCount - 1; i > 0; --i) {
    m_nSortColumn[i] = m_nSortColumn[i - 1];
    m_bSortAscending[i] = m_bSortAscending[i - 1];
  }
  m_nSortColumn[0] = column;
  m_bSortAscending[0] = true;
  for (size_t i = 1; i < kSortKeyCount; ++i) {
    if (m_nSortColumn[i] != column)
      continue;
    for (size_t j = i; j + 1 < kSortKeyCount; ++j) {
      m_nSortColumn[j] = m_nSortColumn[j + 1];
      m_bSortAscending[j] = m_bSortAscending[j + 1];
    }
    int fill = 0;
    for (int candidate = 1; candidate <= 24; ++candidate) {
      if (std::find(m_nSortColumn.begin(), m_nSortColumn.begin() + kComparedKeys, candidate) ==
          m_nSortColumn.begin() + kComparedKeys) {
        fill = candidate;
        break;
      }
    }
    m_nSortColumn[kSortKeyCount - 1] = fill;
    m_bSortAscending[kSortKeyCount - 1] = true;
    break;
  }
  UpdateComparedKeys();
  return true;
}

void olvItemManager::DropKeptValuesOnANewDay() {
  plat::SystemTime now{};
  plat::GetLocalTime(now);
  const int32_t day = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
  if (day == m_keptValuesDay)
    return;
  m_keptValuesDay = day;
  ForEachOwnedRow([](olvItem &item) { item.DropKeptValues(); });
}

void olvItemManager::SortRows(std::vector<olvItem *> &items) {
  constexpr size_t kKeyedSortMin = 8;
  if (items.size() < 2)
    return;
  if (items.size() < kKeyedSortMin) {
    std::stable_sort(items.begin(), items.end(), [this](olvItem *a, olvItem *b) { return CompareItems(a, b) < 0; });
    return;
  }
  DropKeptValuesOnANewDay();
  // One column of cells per sort key, each read when a comparison first
  // needs it: the typed value Compare would read, texts in lower case, or
  // the value the row kept from an earlier sort.
  struct KeyCells {
    olvCellType type = olvCellType::kNone;
    int column = 0;
    bool ascending = true;
    std::vector<uint8_t> ready;
    std::vector<int64_t> numbers;
    std::vector<double> decimals;
    std::vector<std::string> texts;
    // A text's first eight bytes as a number that orders as they do, with
    // its length: most comparisons of two texts end there.
    struct TextHead {
      uint64_t head = 0;
      size_t size = 0;
    };
    std::vector<TextHead> heads;
  };
  const size_t n = items.size();
  std::array<KeyCells, kComparedKeys> keys;
  size_t keyCount = 0;
  for (size_t k = 0; k < static_cast<size_t>(kComparedKeys); ++k) {
    const olvCellType type = GetColumnCellType(m_nSortColumn[k]);
    if (type == olvCellType::kNone)
      continue;
    KeyCells &cells = keys[keyCount++];
    cells.type = type;
    cells.column = m_nSortColumn[k];
    cells.ascending = m_bSortAscending[k];
  }
  // A key's cells are made room for when a comparison first needs them:
  // most sorts end on their first keys, and room for every key's cells of
  // a long list is megabytes of fresh memory written and never read.
  auto makeRoom = [n](KeyCells &cells) {
    cells.ready.assign(n, 0);
    if (cells.type == olvCellType::kText) {
      cells.texts.resize(n);
      cells.heads.resize(n);
    } else if (cells.type == olvCellType::kNumber)
      cells.decimals.resize(n);
    else
      cells.numbers.resize(n);
  };
  auto take = [](KeyCells &cells, size_t row, const olvSortValue &value) {
    switch (cells.type) {
    case olvCellType::kInteger:
    case olvCellType::kTime:
      cells.numbers[row] = value.number;
      break;
    case olvCellType::kNumber:
      cells.decimals[row] = value.decimal;
      break;
    case olvCellType::kText:
      cells.texts[row] = value.text;
      cells.heads[row] = {HeadOf(value.text), value.text.size()};
      break;
    case olvCellType::kNone:
      break;
    }
  };
  // The cells of the first keys, up to the entry time (which tells nearly
  // every two orders apart), are read at once as the runs are made (below):
  // rows mostly tie on a symbol, an account or a quantity, so nearly every
  // row needs them, and they cost little while the row, its order and its
  // record are at hand; read when a merge first needs them, each would be a
  // cache miss again.
  constexpr size_t kMostKeysReadAtOnce = 5;
  size_t readAtOnce = 0;
  while (readAtOnce < keyCount && readAtOnce < kMostKeysReadAtOnce)
    if (keys[readAtOnce++].type == olvCellType::kTime)
      break;
  auto read = [&](KeyCells &cells, size_t row) {
    if (cells.ready.empty())
      makeRoom(cells);
    if (cells.ready[row])
      return;
    cells.ready[row] = 1;
    olvItem *item = items[row];
    const int column = cells.column;
    if (const olvSortValue *kept = item->FindSortValue(column)) {
      take(cells, row, *kept);
      return;
    }
    olvSortValue value = ReadSortValue(*item, column, cells.type);
    take(cells, row, value);
    if (item->KeepsReadValues() && !IsQuoteColumn(column)) {
      // Room at once for the values every row keeps: the first keys'.
      if (item->GetSortValues().empty())
        item->ReserveSortValues(readAtOnce);
      item->KeepSortValue(std::move(value));
    }
  };
  // A merge sort from runs of a few rows. The runs are made in list order,
  // where each row's cells are first read: the rows ahead are warmed then.
  // Rows equal on every key are ordered by creation number, so the order is
  // total and this gives the rows a stable sort gives.
  auto less = [&](size_t a, size_t b) {
    for (size_t k = 0; k < keyCount; ++k) {
      KeyCells &cells = keys[k];
      if (k >= readAtOnce) { // the first keys are read as the runs are made
        read(cells, a);
        read(cells, b);
      }
      int result = 0;
      if (cells.type == olvCellType::kText) {
        const KeyCells::TextHead &x = cells.heads[a];
        const KeyCells::TextHead &y = cells.heads[b];
        if (x.head != y.head)
          result = x.head < y.head ? -1 : 1;
        else if (x.size <= sizeof x.head && y.size <= sizeof y.head)
          // Both end within their heads, the missing bytes read as zeros:
          // the one that ends first comes first.
          result = x.size == y.size ? 0 : (x.size < y.size ? -1 : 1);
        else if (const int order = cells.texts[a].compare(cells.texts[b]); order != 0)
          result = order < 0 ? -1 : 1;
      } else if (cells.type == olvCellType::kNumber) {
        const double x = cells.decimals[a];
        const double y = cells.decimals[b];
        result = x == y ? 0 : (x < y ? -1 : 1);
      } else {
        const int64_t x = cells.numbers[a];
        const int64_t y = cells.numbers[b];
        result = x == y ? 0 : (x < y ? -1 : 1);
      }
      if (result != 0)
        return (cells.ascending ? result : -result) < 0;
    }
    return items[a]->GetSerial() < items[b]->GetSerial();
  };
  constexpr size_t kRun = 8;
  std::vector<size_t> order(n);
  for (size_t start = 0; start < n; start += kRun) {
    const size_t end = std::min(n, start + kRun);
    for (size_t i = start; i < end; ++i) {
      WarmCellsAhead(items, i);
      for (size_t k = 0; k < readAtOnce; ++k)
        read(keys[k], i);
      size_t j = i;
      for (; j > start && less(i, order[j - 1]); --j)
        order[j] = order[j - 1];
      order[j] = i;
    }
  }
  std::vector<size_t> merged(n);
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t start = 0; start < n; start += 2 * width) {
      const size_t middle = std::min(n, start + width);
      const size_t end = std::min(n, start + 2 * width);
      std::merge(order.begin() + static_cast<std::ptrdiff_t>(start),
                 order.begin() + static_cast<std::ptrdiff_t>(middle),
                 order.begin() + static_cast<std::ptrdiff_t>(middle), order.begin() + static_cast<std::ptrdiff_t>(end),
                 merged.begin() + static_cast<std::ptrdiff_t>(start), less);
    }
    order.swap(merged);
  }
  std::vector<olvItem *> sorted;
  sorted.reserve(n);
  for (size_t i : order)
    sorted.push_back(items[i]);
  items.swap(sorted);
}

void olvItemManager::Sort() {
  QEL_ASSERT(OnOwnerThread(), return );
  Lock lock(m_Lock);
  if (m_Root.GetChildCount() == 0)
    return;
  try {
    m_Root.SortChildren();
    // A collapsed row's children are sorted when it is next laid out
    // expanded (or a child is added): their order shows nowhere before.
    for (int i = 0; i < m_Root.GetChildCount(); ++i)
      if (olvItem *child = m_Root.GetChild(i); child && child->IsExpanded())
        child->SortChildren();
  } catch (...) {
    BugOutLog(1, kManagerSource, __LINE__, "olvItemManager::Sort() !!!!!!!!!!!!!!!!! CRASH !!!!!!!!!!!!!!!");
    BugOutLog(1, kManagerSource, __LINE__, "olvItemManager::Sort() !!!!!!!!!!!!!!!!! CRASH end !!!!!!!!!!!");
  }
}

// --- Timer

void olvItemManager::OnTimer() {
  QEL_ASSERT(OnOwnerThread(), return );
  if (!m_bRebuildAll && !m_bDirty)
    return;
  if (!IsLive())
    return;
  if (m_view) {
    const int tab = m_view->GetTabSelection();
    if (tab < kTabOpen || tab > kTabCancelled)
      return;
  }
  const int64_t now = plat::GetSystemTimeAsFileTime();
  const int64_t interval =
      static_cast<int64_t>(m_settings.refreshRateInSeconds * static_cast<double>(kFileTimePerSecond));
  if (m_lastRebuild != 0 && interval > 0 && now - m_lastRebuild <= interval)
    return;
  if (m_view)
    m_view->SaveSelection();
  if (m_bRebuildAll) {
    Sort();
    LayOutAll();
  } else if (m_bDirty) {
    RecountRows();
  }
  if (m_view)
    m_view->RestoreSelection();
  m_bRebuildAll = false;
  m_bDirty = false;
  m_lastRebuild = now;
}

} // namespace qel

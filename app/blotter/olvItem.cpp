#include "app/blotter/olvItem.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/blotter/cells/olvOrderLink.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSource = "olvItem";
constexpr size_t kDescriptionLimit = 127;

struct ColumnInfo {
  const char *header;
  olvCellType type;
};

constexpr ColumnInfo kColumns[olvColumn::kViewColumnCount] = {
    {"Tree", olvCellType::kNone},
    {"OrderName", olvCellType::kText},
    {"Dest", olvCellType::kText},
    {"Branch", olvCellType::kText},
    {"Seq", olvCellType::kInteger},
    {"Time", olvCellType::kTime},
    {"Instr", olvCellType::kText},
    {"Quan", olvCellType::kInteger},
    {"Symbol", olvCellType::kText},
    {"Price", olvCellType::kNumber},
    {"TIF", olvCellType::kText},
    {"Acct", olvCellType::kText},
    {"Trader", olvCellType::kText},
    {"LvsQuan", olvCellType::kInteger},
    {"ExQuan", olvCellType::kInteger},
    {"ExPrice", olvCellType::kNumber},
    {"CxlQuan", olvCellType::kInteger},
    {"StopPrice", olvCellType::kNumber},
    {"Firm", olvCellType::kText},
    {"ID", olvCellType::kText},
    {"MMID", olvCellType::kText},
    {"BoothID", olvCellType::kText},
    {"SubAcct", olvCellType::kText},
    {"Status", olvCellType::kText},
    {"WorkingQuan", olvCellType::kInteger},
    {"Currency", olvCellType::kText},
    {"Strategy", olvCellType::kText},
    {"SecType", olvCellType::kText},
    {"MktVWAP", olvCellType::kNumber},
    {"% Comp", olvCellType::kNumber},
    {"Last Price", olvCellType::kNumber},
    {"ClOrdID", olvCellType::kText},
    {"Commission", olvCellType::kText},
    {"Ask Price", olvCellType::kNumber},
    {"Bid Price", olvCellType::kNumber},
    {"Order Type", olvCellType::kText},
    {"ExecInst", olvCellType::kText},
    {"PegDifference", olvCellType::kText},
    {"Discretion", olvCellType::kText},
    {"MaxShow", olvCellType::kText},
    {"PendingText", olvCellType::kText},
    {"IsDovFIX", olvCellType::kText},
    {"LiqInd", olvCellType::kInteger},
    {"CMTA", olvCellType::kText},
    {"OriginatorCode", olvCellType::kText},
    {"SettlType", olvCellType::kText},
    {"Money", olvCellType::kNumber},
    {"Not Held", olvCellType::kText},
};

int Sign(int64_t a, int64_t b) { return a == b ? 0 : (a < b ? -1 : 1); }

// Up to three numbers separated by sep; how many were read.
int ReadNumbers(const std::string &text, char sep, int out[3]) {
  int count = 0;
  size_t pos = 0;
  while (count < 3 && pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ')
      ++pos;
    auto number =
        dov::ReadInt32InRange(std::string_view(text).substr(pos), "cell time", 0, 1000000, dov::ReadMode::kPrefix);
    if (!number)
      break;
    out[count++] = *number;
    pos += number.used();
    if (pos >= text.size() || text[pos] != sep)
      break;
    ++pos;
  }
  return count;
}

// The router has acknowledged the order once it gave it a sequence number.
bool IsAcknowledgedOrder(DotOrder &order) { return order.GetSequence() > 0; }

int FullYear(int year) {
  if (year >= 100)
    return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

} // namespace

int olvCompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  return Sign(static_cast<int64_t>(a.size()), static_cast<int64_t>(b.size()));
}

olvCellType GetColumnCellType(int column) {
  if (column >= 0 && column < olvColumn::kViewColumnCount)
    return kColumns[column].type;
  if (column == olvColumn::kSide || column == olvColumn::kEnteringStation || column == olvColumn::kStation)
    return olvCellType::kText;
  return olvCellType::kNone;
}

bool IsQuoteColumn(int column) {
  switch (column) {
  case olvColumn::kMktVWAP:
  case olvColumn::kLastPrice:
  case olvColumn::kAskPrice:
  case olvColumn::kBidPrice:
  case olvColumn::kMoney:
    return true;
  default:
    return false;
  }
}

const char *GetColumnHeader(int column) {
  if (column >= 0 && column < olvColumn::kViewColumnCount)
    return kColumns[column].header;
  return "";
}

int32_t ReadLeadingInt(const std::string &text) {
  // atol's reach: blanks, a sign and the digits that follow; the rest of the
  // cell ("12.5", "100 shares") is left alone.
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos)
    return 0;
  size_t end = start;
  if (text[end] == '-' || text[end] == '+')
    ++end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
    ++end;
  if (end == start || !std::isdigit(static_cast<unsigned char>(text[end - 1])))
    return 0;
  auto number = dov::ReadInt32(std::string_view(text).substr(start, end - start), "cell number");
  if (!number) {
    BugOutLog(3, kSource, __LINE__, "olvItem %s", number.error().Describe().c_str());
    return 0;
  }
  return *number;
}

double ReadLeadingDouble(const std::string &text) {
  if (text.find_first_not_of(' ') == std::string::npos)
    return 0;
  auto number = dov::ReadPrice(text, "cell number", dov::ReadMode::kPrefix);
  return number ? *number : 0.0;
}

int64_t ReadCellTime(const std::string &text) {
  if (text.empty())
    return 0;
  plat::SystemTime now{};
  plat::GetLocalTime(now);
  plat::SystemTime when{};
  when.wYear = now.wYear;
  when.wMonth = now.wMonth;
  when.wDay = now.wDay;
  bool read = false;
  int numbers[3] = {0, 0, 0};
  const size_t slash = text.find('/');
  if (slash != std::string::npos) {
    size_t start = text.find_last_of(' ', slash);
    start = start == std::string::npos ? 0 : start + 1;
    const int n = ReadNumbers(text.substr(start), '/', numbers);
    if (n == 3) {
      when.wMonth = static_cast<uint16_t>(numbers[0]);
      when.wDay = static_cast<uint16_t>(numbers[1]);
      const int year = FullYear(numbers[2]);
      if (year > 30827)
        return 0;
      when.wYear = static_cast<uint16_t>(year);
      read = true;
    } else if (n == 2) {
      when.wMonth = static_cast<uint16_t>(numbers[0]);
      when.wDay = static_cast<uint16_t>(numbers[1]);
      read = true;
    } else {
      return 0;
    }
  }
  const size_t colon = text.find(':');
  if (colon != std::string::npos) {
    size_t start = text.find_last_of(' ', colon);
    start = start == std::string::npos ? 0 : start + 1;
    int hms[3] = {0, 0, 0};
    const int n = ReadNumbers(text.substr(start), ':', hms);
    if (n < 2)
      return 0;
    if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59)
      return 0;
    when.wHour = static_cast<uint16_t>(hms[0]);
    when.wMinute = static_cast<uint16_t>(hms[1]);
    when.wSecond = static_cast<uint16_t>(hms[2]);
    read = true;
  }
  if (!read)
    return 0;
  plat::FileTime ft = 0;
  if (!plat::SystemTimeToFileTime(when, ft))
    return 0;
  return ft;
}

// --- olvItemCollection

size_t olvItemCollection::IndexOf(const olvItem *item) const {
  const auto first = m_store.begin() + static_cast<std::ptrdiff_t>(m_head);
  const auto gap = m_gapSize > 0 ? m_store.begin() + static_cast<std::ptrdiff_t>(m_gap) : m_store.end();
  if (const auto it = std::find(first, gap, item); it != gap)
    return static_cast<size_t>(it - first);
  if (m_gapSize == 0)
    return static_cast<size_t>(Count());
  const auto after = gap + static_cast<std::ptrdiff_t>(m_gapSize);
  const auto it = std::find(after, m_store.end(), item);
  return static_cast<size_t>(gap - first) + static_cast<size_t>(it - after);
}

void olvItemCollection::CloseGap() const {
  if (m_gapSize == 0)
    return;
  const auto begin = m_store.begin();
  const size_t before = m_gap - m_head;
  const size_t after = m_store.size() - m_gap - m_gapSize;
  if (before <= after) {
    // The rows before the gap move up to meet the rest: the gap is room
    // ahead of the first row now.
    std::move_backward(begin + static_cast<std::ptrdiff_t>(m_head), begin + static_cast<std::ptrdiff_t>(m_gap),
                       begin + static_cast<std::ptrdiff_t>(m_gap + m_gapSize));
    m_head += m_gapSize;
  } else {
    m_store.erase(begin + static_cast<std::ptrdiff_t>(m_gap), begin + static_cast<std::ptrdiff_t>(m_gap + m_gapSize));
  }
  m_gapSize = 0;
}

void olvItemCollection::InsertAt(size_t index, olvItem *item) {
  const size_t count = static_cast<size_t>(Count());
  if (index == count) {
    // The end of the store is the end of the list, gap or not.
    m_store.push_back(item);
    return;
  }
  const auto begin = m_store.begin();
  if (m_gapSize > 0) {
    // Moving the gap to the place, or closing it and putting the row in
    // as below: whichever moves fewer rows.
    const size_t gapAt = m_gap - m_head;
    const size_t move = index > gapAt ? index - gapAt : gapAt - index;
    const size_t close = std::min(gapAt, m_store.size() - m_gap - m_gapSize);
    const size_t otherwise = close + std::min(index, count - index);
    if (move <= otherwise) {
      if (index < gapAt)
        std::move_backward(begin + static_cast<std::ptrdiff_t>(m_head + index),
                           begin + static_cast<std::ptrdiff_t>(m_gap),
                           begin + static_cast<std::ptrdiff_t>(m_gap + m_gapSize));
      else
        std::move(begin + static_cast<std::ptrdiff_t>(m_gap + m_gapSize),
                  begin + static_cast<std::ptrdiff_t>(m_gap + m_gapSize + (index - gapAt)),
                  begin + static_cast<std::ptrdiff_t>(m_gap));
      m_gap = m_head + index;
      m_store[m_gap++] = item;
      --m_gapSize;
      return;
    }
    CloseGap();
  }
  // A short list moves its few rows after the place: room at its front
  // would cost more (an order's second fill, filed before its first).
  constexpr size_t kShortList = 32;
  if (index * 2 >= count || (m_head == 0 && count < kShortList)) {
    m_store.insert(Begin() + static_cast<std::ptrdiff_t>(index), item);
    return;
  }
  if (m_head == 0) {
    // Room ahead of the first row for as many rows as there are.
    const size_t room = std::max<size_t>(8, count);
    m_store.insert(m_store.begin(), room, nullptr);
    m_head = room;
  }
  // The rows before the place move into the room ahead, which becomes a
  // gap after the new row: the next row filed near it moves few rows.
  const auto first = m_store.begin() + static_cast<std::ptrdiff_t>(m_head);
  std::move(first, first + static_cast<std::ptrdiff_t>(index), m_store.begin());
  m_gap = index;
  m_gapSize = m_head;
  m_head = 0;
  m_store[m_gap++] = item;
  --m_gapSize;
}

void olvItemCollection::EraseAt(size_t index) {
  CloseGap();
  const size_t count = m_store.size() - m_head;
  if (index * 2 >= count) {
    m_store.erase(Begin() + static_cast<std::ptrdiff_t>(index));
    return;
  }
  std::move_backward(Begin(), Begin() + static_cast<std::ptrdiff_t>(index),
                     Begin() + static_cast<std::ptrdiff_t>(index) + 1);
  m_store[m_head] = nullptr;
  ++m_head;
}

void olvItemCollection::Add(olvItem *item) {
  if (!item)
    return;
  // A group row's cells may sum its children.
  m_owner.DropKeptValues();
  m_owner.ChildCame(*item);
  if (!item->FollowsParent())
    ++m_ownRule;
  if (Count() == 0) {
    // A row's first child: most rows with children have a few (an order's
    // fills, which pass four often enough that growing the list on the
    // fifth cost more than the room), so the list starts with room for them.
    m_store.clear();
    m_head = 0;
    m_gapSize = 0;
    m_store.reserve(8);
    m_store.push_back(item);
    item->SetSiblings(nullptr, nullptr);
    m_owner.MarkChildLaidOut();
    m_sortStamp = m_manager.GetSortGeneration();
    return;
  }
  // Sort(), which the list's rows make a question of the stamp alone.
  if (m_sortStamp != m_manager.GetSortGeneration())
    ForceSort();
  const auto less = [this](olvItem *a, olvItem *b) { return m_manager.CompareItems(a, b) < 0; };
  // Rows mostly come in the order they sort (a day replayed, new orders on
  // a newest-first list): a row after the last or not after the first goes
  // to the end or the front, where the binary search would put it, with one
  // or two comparisons in place of a search that reads a row's cells at
  // every step. A single row is both ends: its one comparison tells both.
  // The list is read as it is kept (stepping over the gap), not as one
  // run, which would close the gap.
  const size_t count = static_cast<size_t>(Count());
  olvItem *const *const rows = m_store.data() + m_head;
  const size_t gapAt = m_gapSize > 0 ? m_gap - m_head : count;
  const auto row = [&](size_t i) { return rows[i < gapAt ? i : i + m_gapSize]; };
  olvItem *const last = row(count - 1);
  size_t index = count;
  if (!less(last, item)) {
    index = 0;
    if (count > 1 && less(row(0), item)) {
      // std::lower_bound's steps over the indices.
      size_t first = 0;
      size_t length = count;
      while (length > 0) {
        const size_t half = length / 2;
        if (less(row(first + half), item)) {
          first += half + 1;
          length -= half + 1;
        } else {
          length = half;
        }
      }
      index = first;
    }
  }
  // Two rows never compare equal (the creation number parts every tie), so
  // only the row itself is a duplicate.
  if (index < count && row(index) == item)
    BugOutLog(16, kSource, __LINE__, "olvItemCollection[%s]::Add(%s) DUPE 0x%p is already in the collection as 0x%p",
              m_owner.GetText(olvColumn::kOrderName).c_str(), item->GetText(olvColumn::kOrderName).c_str(),
              static_cast<void *>(item), static_cast<void *>(item));
  // A row after the last (a fill after the order's earlier fills) goes at
  // the end of the store, gap or not, as InsertAt puts it.
  if (index == count)
    m_store.push_back(item);
  else
    InsertAt(index, item);
  olvItem *prev = last;
  olvItem *next = nullptr;
  if (index < count) {
    prev = index == 0 ? nullptr : At(static_cast<int>(index - 1));
    next = At(static_cast<int>(index + 1));
  }
  item->SetSiblings(prev, next);
  m_owner.MarkChildLaidOut();
  if (prev)
    prev->SetSiblings(prev->GetPrevSibling(), item);
  if (next)
    next->SetSiblings(item, next->GetNextSibling());
}

void olvItemCollection::Remove(olvItem *item) {
  // By identity: a search by comparison could take another row that
  // compares equal, leaving this one behind with a dangling neighbour.
  CloseGap();
  const auto it = std::find(Begin(), m_store.end(), item);
  if (it == m_store.end() || !item)
    return;
  m_owner.DropKeptValues();
  m_owner.ForgetChildrenTab();
  if (!item->FollowsParent())
    --m_ownRule;
  olvItem *prev = item->GetPrevSibling();
  olvItem *next = item->GetNextSibling();
  if (prev && prev->GetNextSibling() == item)
    prev->SetSiblings(prev->GetPrevSibling(), next);
  if (next && next->GetPrevSibling() == item)
    next->SetSiblings(prev, next->GetNextSibling());
  item->SetSiblings(nullptr, nullptr);
  EraseAt(static_cast<size_t>(it - Begin()));
}

void olvItemCollection::Sort() {
  if (Count() == 0 || m_sortStamp == m_manager.GetSortGeneration())
    return;
  ForceSort();
}

bool olvItemCollection::NeedsSort() const { return Count() != 0 && m_sortStamp != m_manager.GetSortGeneration(); }

void olvItemCollection::ForceSort() {
  // The sort takes the rows alone: the room at the front goes.
  CloseGap();
  m_store.erase(m_store.begin(), Begin());
  m_head = 0;
  m_manager.SortRows(m_store);
  Relink();
  m_sortStamp = m_manager.GetSortGeneration();
}

void olvItemCollection::Relink() {
  const std::span<olvItem *const> items = Items();
  for (size_t i = 0; i < items.size(); ++i)
    items[i]->SetSiblings(i == 0 ? nullptr : items[i - 1], i + 1 == items.size() ? nullptr : items[i + 1]);
}

// --- olvItem

olvItem::olvItem(olvItemManager &manager, olvItem *parent) : m_manager(manager), m_parent(parent) {}

DotOrder *olvItem::GetOrder() {
  olvOrderLink *link = GetOrderLink();
  return link ? link->order : nullptr;
}

COrderDetails *olvItem::GetOrderDetails() { return GetOrder(); }

uint32_t olvItem::GetTextColor() {
  const int colorClass = GetColorClass();
  if (colorClass < 0 || colorClass > kColorOpenPing)
    return 0;
  return m_manager.GetColor(colorClass);
}

uint32_t olvItem::GetBackColor() { return m_manager.GetColor(kColorBackground); }

int olvItem::GetStateImage() {
  if (GetChildCount() == 0)
    return 0;
  return IsExpanded() ? 3 : 2;
}

int32_t olvItem::GetInt(int column) { return ReadLeadingInt(GetText(column)); }
double olvItem::GetDouble(int column) { return ReadLeadingDouble(GetText(column)); }

int64_t olvItem::GetTime(int column) {
  if (DotOrder *order = GetOrder()) {
    const int64_t time = order->GetEntryTime();
    if (time > 0)
      return time;
  }
  return ReadCellTime(GetText(column));
}

std::string olvItem::GetSummary() {
  std::string text = GetDescription();
  if (text.size() > kDescriptionLimit)
    text.resize(kDescriptionLimit);
  return text;
}

int olvItem::GetContextMenu() {
  if (!IsOpen())
    return IsDone() ? 171 : 446;
  if (m_parent && m_parent->GetKind() == kOlvSpreadOrder)
    return 309;
  const std::string side = GetText(olvColumn::kSide);
  if (!side.empty() && side[0] == 'B')
    return 242;
  if (!side.empty() && side[0] == 'S')
    return 241;
  return 243;
}

std::string olvItem::GetPlainText(int column) {
  if (GetColumnCellType(column) == olvCellType::kInteger)
    return std::to_string(GetInt(column));
  return GetText(column);
}

bool olvItem::IsUnderCollapsedParent() const {
  for (const olvItem *p = m_parent; p; p = p->m_parent)
    if (!p->IsExpanded())
      return true;
  return false;
}

int olvItem::GetDepth() const {
  int depth = 0;
  for (const olvItem *p = m_parent; p; p = p->m_parent)
    ++depth;
  return depth;
}

int16_t olvItem::GetState() const {
  if (Has(kOpen))
    return kTabOpen;
  if (Has(kDone))
    return kTabDone;
  if (Has(kCancelled))
    return kTabCancelled;
  return 0;
}

void olvItem::SetState(Flag state) {
  const uint16_t before = m_flags;
  m_flags &= static_cast<uint16_t>(~(kOpen | kDone | kCancelled));
  m_flags |= state;
  if (m_flags != before)
    DropKeptValues();
}

const olvSortValue *olvItem::FindSortValue(int column) const {
  for (const olvSortValue &value : m_sortValues)
    if (value.column == column)
      return &value;
  return nullptr;
}

void olvItem::DropSortValues() { std::vector<olvSortValue>().swap(m_sortValues); }

bool olvItem::IsHiddenByKindNow() {
  // Every layout asks it of every row, and it reads the order: kept, the
  // layout after a sort reads no order.
  if (Has(kKindRuleKept))
    return Has(kHiddenByKind);
  const bool hidden = IsHiddenByKind();
  if (KeepsReadValues()) {
    Set(kHiddenByKind, hidden);
    Set(kKindRuleKept, true);
  }
  return hidden;
}

void olvItem::SetMovedToOpen(bool on) {
  DropKeptValues();
  Set(kMovedToOpen, on);
  if (on)
    Set(kMovedToDone, false);
}

void olvItem::SetMovedToDone(bool on) {
  DropKeptValues();
  Set(kMovedToDone, on);
  if (on)
    Set(kMovedToOpen, false);
}

void olvItem::SetFilteredOut(bool on) {
  Set(kFilteredOut, on);
  if (DotOrder *order = GetOrder())
    order->SetFlagB(!on);
  if (!on && m_parent && m_parent->IsFilteredOut()) {
    m_parent->SetFilteredOut(false);
    m_parent->SetDisplayLine(kLineRelayout, false);
    m_manager.SetRedraw();
  }
}

void olvItem::SetForeign(bool on) {
  Set(kForeign, on);
  if (!on)
    for (olvItem *p = m_parent; p; p = p->m_parent)
      p->Set(kForeign, false);
}

olvItem::Flag olvItem::StateOfChildren(const olvItemCollection &children) {
  // The states seen, gathered as the flags they are.
  uint16_t seen = 0;
  for (const std::span<olvItem *const> run : children.Runs())
    for (const olvItem *child : run) {
      if (!child)
        continue;
      if (child->IsOpen())
        return kOpen;
      seen |= child->m_flags;
    }
  return (seen & kCancelled) != 0 ? kCancelled : (seen & kDone) != 0 ? kDone : kOpen;
}

void olvItem::UpdateState() {
  DotOrder *order = GetOrder();
  bool anyDone = false;
  bool anyCancelled = false;
  bool anyOpen = false;
  // After one child's change the others' states stand: a row with an order
  // of its own then has nothing to take from its children. Nor has it when
  // every child's state is fixed (executions and busts): asking them again
  // gives what they have.
  const bool childrenCurrent = Has(kChildrenCurrent);
  if (!order && childrenCurrent && m_ownChildren) {
    // The children stand: their states are read in place, not asked one
    // index at a time (a group of hundreds of orders is read on each
    // update of one of them).
    SetState(StateOfChildren(*m_ownChildren));
    return;
  }
  const int count = order && (childrenCurrent || ChildrenFollow()) ? 0 : GetChildCount();
  for (int i = 0; i < count; ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    if (!childrenCurrent)
      child->UpdateState();
    if (order)
      continue;
    if (child->IsOpen()) {
      anyOpen = true;
      break;
    }
    anyDone = anyDone || child->IsDone();
    anyCancelled = anyCancelled || child->IsCancelled();
  }
  if (!order) {
    if (anyOpen)
      SetState(kOpen);
    else if (anyCancelled)
      SetState(kCancelled);
    else if (anyDone)
      SetState(kDone);
    else
      SetState(kOpen);
    return;
  }
  if (order->GetLeavesQuantity() > 0)
    SetState(kOpen);
  else if (order->GetExecutedQuantity() > 0)
    SetState(kDone);
  else if (order->GetQuantity() <= order->GetCancelledQuantity())
    SetState(kCancelled);
  else
    SetState(kOpen);
}

void olvItem::UpdateTab() {
  const int16_t before = m_tab;
  const BlotterSettings &settings = m_manager.GetSettings();
  if (IsMovedToOpen())
    m_tab = kTabOpen;
  else if (IsMovedToDone())
    m_tab = (IsDone() || GetInt(olvColumn::kExQuan) > 0) ? kTabDone : kTabCancelled;
  else if (settings.autoMoveToDone && IsDone())
    m_tab = kTabDone;
  else if (settings.autoMoveToCancel && IsCancelled())
    m_tab = kTabCancelled;
  else
    m_tab = kTabOpen;
  const int16_t current = m_manager.GetCurrentTab();
  const int count = GetChildCount();
  if (Has(kChildrenCurrent)) {
    // The children's tabs stand: the row is on the current tab when any of
    // them is. Only when that moves the row do the children that follow
    // their parent's tab (executions) need to be told, below.
    const int16_t own = m_tab;
    for (int i = 0; i < count && m_tab != current; ++i) {
      const olvItem *child = GetChild(i);
      if (child && child->GetTab() == current)
        m_tab = current;
    }
    if (m_tab == before)
      return;
    m_tab = own;
  }
  // Children that take this row's tab already hold it when it is the one
  // they were last given and none came since; they move nothing of this
  // row's (their tab is this row's own).
  const bool follow = count > 0 && ChildrenFollow();
  if (follow && m_childrenTab == m_tab)
    return;
  for (int i = 0; i < count; ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    child->UpdateTab();
    if (m_tab != current && child->GetTab() == current)
      m_tab = current;
  }
  m_childrenTab = follow ? m_tab : 0;
}

void olvItem::KeepChildrenTabFor(olvItem &child) {
  if (child.FollowsParent() && child.GetParent() == this) {
    child.UpdateTab();
    if (child.GetTab() == m_childrenTab)
      return;
  }
  m_childrenTab = 0;
}

int olvItem::AddExecutionRows() {
  olvOrderLink *link = GetOrderLink();
  DotOrder *order = link ? link->order : nullptr;
  if (!order)
    return 0;
  const int32_t count = order->GetFillCount();
  // The last fill is the one the last pass ended on: every update of an
  // order without a new fill stops here.
  if (count - 1 == link->lastExecution || count <= GetChildCount())
    return 0;
  // One hold of the registry's lock for the pass, not one a row.
  olvItemManager::HeldLock lock(m_manager);
  int made = 0;
  for (int32_t index = std::max(link->lastExecution + 1, 0); index < count; ++index) {
    if (order->IsFillFlagB(index))
      continue;
    // The verb's first letter tells the row's kind, without its text.
    const char letter = order->GetFillStatusLetter(index);
    int kind = 0;
    if (letter == 'B' || letter == 'S' || letter == 'Z')
      kind = kOlvExecution;
    else if (letter == 'X')
      kind = kOlvBust;
    if (kind == 0)
      continue;
    std::unique_ptr<olvItem> row = m_manager.GetFactory().MakeExecution(m_manager, *this, kind, index);
    if (!row)
      continue;
    olvItem *raw = row.get();
    AddChild(raw);
    m_manager.AddExecutionItem(std::move(row));
    ++made;
  }
  link->lastExecution = count - 1;
  return made;
}

int olvItem::GetColorClass() {
  if (DotOrder *order = GetOrder()) {
    int colorClass = kColorNone;
    const std::string side = GetText(olvColumn::kSide);
    if (!side.empty() && side[0] == 'B')
      colorClass = kColorOpenOrder;
    else if (!side.empty() && side[0] == 'S')
      colorClass = kColorOpenSellOrder;
    else if (!side.empty() && side[0] == 'C')
      colorClass = kColorOpenCrossOrder;
    const std::string route = order->GetRoute();
    if (route == "AWY" || route.rfind("MAN", 0) == 0)
      colorClass = kColorManualOrder;
    if (order->GetLeavesQuantity() <= 0)
      colorClass = kColorDoneOrder;
    if (order->GetCancelledQuantity() > 0 && order->GetQuantity() <= order->GetCancelledQuantity())
      colorClass = kColorCxlOrder;
    if (IsTicketed())
      colorClass = IsAcknowledgedOrder(*order) ? kColorTicketedOrder : kColorUnAckedOrder;
    // Allocated: the order's allocation id, or a linked allocation record
    // with an id that is not a change of customer.
    if (!order->GetMatchText().empty() || (!order->GetAllocationId().empty() && order->GetAllocationFlag() == 0))
      colorClass = kColorAllocatedOrder;
    return colorClass;
  }
  switch (GetKind()) {
  case kOlvBasket:
    return kColorBasketOrder;
  case kOlvLizt:
    return kColorLiztOrder;
  case kOlvPair:
    return kColorPairsOrder;
  case kOlvConditionalOrder:
    return kColorConditionalOrder;
  case kOlvOrderList:
    return kColorOrderListOrder;
  case kOlvCrossOrder:
    return kColorOpenCrossOrder;
  case kOlvPing:
    return kColorOpenPing;
  case kOlvSpray:
    return kColorOpenSpray;
  default:
    return kColorNone;
  }
}

int olvItem::Compare(olvItem &other, int column) {
  switch (GetColumnCellType(column)) {
  case olvCellType::kNone:
    return 0;
  case olvCellType::kInteger:
    return Sign(GetInt(column), other.GetInt(column));
  case olvCellType::kTime:
    return Sign(GetTime(column), other.GetTime(column));
  case olvCellType::kNumber: {
    const double a = GetDouble(column);
    const double b = other.GetDouble(column);
    if (a == b)
      return 0;
    return a < b ? -1 : 1;
  }
  case olvCellType::kText: {
    const std::string a = GetText(column);
    const std::string b = other.GetText(column);
    // Rows mostly tie on a text (a symbol, an account, an empty cell), and
    // texts alike are alike in any case.
    if (a == b)
      return 0;
    return olvCompareNoCase(a, b);
  }
  }
  return 0;
}

bool olvItem::IsHiddenByKind() {
  // Order-type letter 'L' rows are kept off the list (they are the
  // router's book-keeping entries, not the trader's orders).
  DotOrder *order = GetOrder();
  return order && order->GetInstrumentLetter() == 'L';
}

int32_t olvItem::GetLastLine() {
  int32_t own = m_displayLine < 0 ? 0 : m_displayLine;
  int32_t largest = own;
  if (IsExpanded()) {
    for (int i = GetChildCount() - 1; i >= 0; --i) {
      olvItem *child = GetChild(i);
      if (child && child->GetDisplayLine() >= 0) {
        largest = std::max(largest, child->GetLastLine());
        break;
      }
    }
  }
  if (m_displayLine == 0)
    return largest + 1;
  if (m_displayLine == kLineHidden)
    return kLineHidden;
  return largest;
}

int32_t olvItem::FindLineAbove() {
  if (m_displayLine > 0)
    return m_displayLine;
  for (olvItem *s = m_prev; s; s = s->GetPrevSibling()) {
    if (s->GetDisplayLine() == 0)
      break;
    if (s->GetDisplayLine() > 0)
      return s->GetDisplayLine();
  }
  if (m_parent && m_parent->GetKind() != kOlvRoot)
    return m_parent->FindLineAbove();
  return 1;
}

int32_t olvItem::SetDisplayLine(int32_t line, bool calledByParent) {
  const int32_t previous = m_displayLine;
  bool relayout = false;
  if (line == kLineRelayout) {
    if (previous < 0 && m_parent) {
      m_parent->SetDisplayLine(kLineRelayout, false);
      return GetLastLine();
    }
    line = previous;
    relayout = true;
  }
  const bool shown = IsShownNow();
  // The root holds no line (a full layout lays its rows out from line 1):
  // a branch that has no line yet asks it in vain, as every row filed under
  // a parent before the first layout does. Nothing failed; the layout that
  // gives the branch its lines is the next full one.
  if (relayout && shown && line < 0 && !m_parent)
    return line;
  int32_t next = line;
  if (shown) {
    if (line >= 0) {
      m_displayLine = line;
      if (m_parent)
        m_parent->MarkChildLaidOut();
      m_manager.SetRow(line, this);
      next = line + 1;
    } else if (m_parent && m_parent->GetDisplayLine() >= 0) {
      BugOutLog(1, kSource, __LINE__,
                "olvItem[%s]::SetDisplayLine(%d) show me, but caller gave me a bad LineNumber, so ask my Parent.  "
                "Tab=%d",
                GetText(olvColumn::kOrderName).c_str(), line, m_tab);
      m_parent->SetDisplayLine(kLineRelayout, false);
      return m_displayLine + 1;
    } else {
      BugOutLog(1, kSource, __LINE__,
                "olvItem[%s]::SetDisplayLine(%d) Tab=%d SetDisplayLine() from Parent FAILED, Parent display line (%d)",
                GetText(olvColumn::kOrderName).c_str(), line, m_tab, m_parent ? m_parent->GetDisplayLine() : 0);
      return line;
    }
  } else {
    m_displayLine = kLineHidden;
  }
  m_shownTab = m_tab;
  if (BlotterView *view = m_manager.GetView()) {
    int32_t first = 0;
    int32_t last = -1;
    view->GetPageLines(first, last);
    const bool onPage = m_displayLine >= 0 && m_displayLine >= first && m_displayLine <= last;
    if (onPage != IsOnPage()) {
      Set(kOnPage, onPage);
      if (onPage && m_parent)
        m_parent->MarkChildLaidOut();
      OnPageVisibilityChanged(onPage);
    }
    if (m_displayLine != previous && m_displayLine >= 0)
      view->RedrawRow(m_displayLine);
  }
  if (m_displayLine == previous && !relayout && !IsLayoutPending())
    return next;
  if (GetChildCount() > 0 && IsExpanded()) {
    // In the current sort order, which a collapsed row may not have yet.
    SortChildren();
    // A hidden row's children take its place when it is expanded.
    for (int i = 0; i < GetChildCount(); ++i)
      if (olvItem *child = GetChild(i))
        next = child->SetDisplayLine(next, true);
  } else if (GetChildCount() > 0) {
    // Collapsed: the branch keeps no line of its own, so nothing repaints
    // or answers for a line another row now holds.
    HideChildren();
  }
  if (!calledByParent) {
    int32_t from = next;
    for (olvItem *row = this; row && row->GetKind() != kOlvRoot; row = row->m_parent)
      if (row->GetNextSibling())
        from = m_manager.ContinueDisplayLines(row, from);
  }
  return next;
}

bool olvItem::IsShownNow() {
  return !IsFilteredOut() && m_tab == m_manager.GetCurrentTab() && !IsForeign() && !IsUnderCollapsedParent() &&
         !IsHiddenByKindNow();
}

bool olvItem::ShiftLaidOutLine(int32_t at, int32_t lines, BlotterView *view, int32_t first, int32_t last) {
  // The kind's own rule (an order's type letter) is the order's for good and
  // was asked when the row took its line; everything else is asked again.
  if (m_displayLine != at || m_shownTab != m_tab || m_tab != m_manager.GetCurrentTab() || IsFilteredOut() ||
      IsForeign() || IsUnderCollapsedParent())
    return false;
  if (GetChildCount() > 0 && (IsExpanded() ? ChildrenNeedSort() : Has(kChildLaidOut)))
    return false;
  m_displayLine = at + lines;
  if (view) {
    const bool onPage = m_displayLine >= first && m_displayLine <= last;
    if (onPage != IsOnPage()) {
      Set(kOnPage, onPage);
      if (onPage && m_parent)
        m_parent->MarkChildLaidOut();
      OnPageVisibilityChanged(onPage);
    }
    view->RedrawRow(m_displayLine);
  }
  return true;
}

void olvItem::HideChildren() {
  // No child has held a line or been on the page since the branch was last
  // hidden: nothing to take down.
  if (!Has(kChildLaidOut))
    return;
  Set(kChildLaidOut, false);
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    if (child->m_displayLine >= 0)
      child->m_displayLine = kLineHidden;
    if (child->IsOnPage()) {
      child->Set(kOnPage, false);
      child->OnPageVisibilityChanged(false);
    }
    child->HideChildren();
  }
}

void olvItem::Refresh() {
  DropKeptValues();
  AddExecutionRows();
  UpdateState();
  UpdateTab();
  if (m_manager.IsLive()) {
    const int16_t current = m_manager.GetCurrentTab();
    const bool changed = (m_tab == current && m_shownTab != current) || (m_tab != current && m_shownTab == current);
    if (changed && m_parent) {
      if (m_parent->GetKind() == kOlvRoot) {
        m_manager.SetRebuildAll();
        m_manager.SetRedraw();
      } else {
        m_parent->SetDisplayLine(kLineRelayout, false);
        m_manager.SetRedraw();
      }
      m_manager.SetDirty();
    } else if (BlotterView *view = m_manager.GetView()) {
      if (m_displayLine >= 0)
        view->RedrawRow(m_displayLine);
    }
  }
  if (m_parent && m_parent->GetKind() != kOlvRoot)
    m_parent->RefreshAfterChild();
}

void olvItem::RefreshAfterChild() {
  // A basket of thousands of orders would otherwise evaluate every order
  // row again on each update of one of them.
  struct ChildrenCurrent {
    explicit ChildrenCurrent(olvItem &row) : item(row), was(row.Has(kChildrenCurrent)) {
      item.Set(kChildrenCurrent, true);
    }
    ~ChildrenCurrent() { item.Set(kChildrenCurrent, was); }
    olvItem &item;
    bool was;
  } scope(*this);
  Refresh();
}

void olvItem::DescribeDetails(std::string &details, bool finishedOnly) {
  DotOrder *order = GetOrder();
  if (!order)
    return;
  const std::string &extra = order->GetCustomerExtra();
  auto item = [&extra](const char *name) { return FindTokenValue(name, extra.c_str()); };
  if (!finishedOnly) {
    if (std::string v = item("M"); !v.empty())
      details += fmt::sprintf("Max:%s ", v);
    if (std::string v = item("I"); !v.empty()) {
      const size_t q = v.find('Q');
      if (q != std::string::npos)
        details += "Disc:" + fmt::sprintf("%s Cents ", v.substr(0, q)) + fmt::sprintf("%s Qty ", v.substr(q + 1));
      else
        details += fmt::sprintf("Disc:%s ", v);
    }
    if (std::string v = item("P"); !v.empty()) {
      details += "Peg:";
      if (v[0] == 'A')
        details += "Ask ";
      else if (v[0] == 'B')
        details += "Bid ";
      else if (v[0] == 'M')
        details += "Mid ";
      if (v.size() > 1) {
        const bool down = v[1] == '-';
        details += down ? "Down " : "Up ";
        details += v.substr(down ? 2 : 1);
        details += " Cents ";
      }
    }
    if (std::string v = item("E"); !v.empty()) {
      auto hhmmss = dov::ReadInt32InRange(v, "good-till time", 0, 235959);
      if (hhmmss)
        details += fmt::sprintf("Good Till: %02d:%02d:%02d", *hhmmss / 10000, (*hhmmss / 100) % 100, *hhmmss % 100);
      else
        BugOutLog(3, kSource, __LINE__, "olvItem %s", hhmmss.error().Describe().c_str());
    }
  }
  if (std::string v = item("CX"); !v.empty())
    details += "Info:" + v + " ";
  if (std::string v = item("AX"); !v.empty())
    details += "Locate:" + v + " ";
}

std::string olvItem::GetDescription() {
  std::string line = fmt::sprintf("%s ", IsExpanded() ? "[+]" : "[-]");
  DotOrder *order = GetOrder();
  std::string details;
  // The working figures: a parent order's are its children's.
  if (order && order->GetWorkingOpenQuantity() <= 0) {
    line += " ";
    line += GetSideWord(GetFixSideCode(order->GetSide().c_str()), 0);
    line += fmt::sprintf(" %ld", static_cast<long>(order->GetWorkingExecutedQuantity()));
    if (std::string symbol = GetText(olvColumn::kSymbol); !symbol.empty())
      line += fmt::sprintf(" %s", symbol);
    line += fmt::sprintf(" @ %s", dov::FormatPriceText(order->GetWorkingAveragePrice()));
    DescribeDetails(details, true);
  } else {
    if (!GetText(olvColumn::kInstr).empty())
      line += fmt::sprintf(" %s", GetText(olvColumn::kSide));
    for (int column : {olvColumn::kQuan, olvColumn::kSymbol})
      if (std::string cell = GetText(column); !cell.empty())
        line += fmt::sprintf(" %s", cell);
    if (std::string price = GetText(olvColumn::kPrice); !price.empty())
      line += fmt::sprintf(" @ %s", price);
    DescribeDetails(details, false);
  }
  if (!details.empty())
    line += fmt::sprintf(" ( %s) ", details);
  if (std::string account = GetText(olvColumn::kAcct); !account.empty())
    line += fmt::sprintf(" for %s", account);
  if (std::string id = GetText(olvColumn::kID); !id.empty())
    line += fmt::sprintf(" %s", id);
  if (line.size() > kDescriptionLimit)
    line.resize(kDescriptionLimit);
  return line;
}

bool olvItem::OtherAccountCellIs(const std::string &account) {
  if (m_accountCell == AccountCell::kOwnText)
    return GetText(olvColumn::kAcct) == account;
  olvOrderLink *link = GetOrderLink();
  if (!link || !link->order)
    return account.empty();
  return link->order->GetAccount() == account;
}

} // namespace qel

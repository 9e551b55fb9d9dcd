/*
 * Fills a list with the store's allocations and turns clicks on it into details windows or delete
 * messages. A first column of zero width carries each row's key: id, trader and branch for a text
 * allocation, the bare AllocID for a dialect one. OnInitDialog has RefreshList write the rows; the
 * button handlers read key and id back from the selected row, split the key into words and look
 * the allocation up in the store. A delete takes rows off without refilling the list, so the count
 * follows the rows and not the store. The registration at the end lets the window be opened by its
 * kind.
 */
#include "app/tools/windows/AllocationManager.h"

#include <algorithm>
#include <exception>

#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/windows/AllocationDetails.h"
#include "app/ui/context/DialogKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAllocationManagerSource = "AllocationManager";

// The order id, trader, branch is a contract: OnButtonShow and DeleteSelected split the key again
// and compare words 1 and 2 with trader and branch. The split is at spaces, so it works only while
// none of the three parts is empty or holds a space.
std::string AllocationManagerTextKey(const CAllocation &allocation) {
  return allocation.m_id + " " + allocation.m_trader + " " + allocation.m_branch;
}

// The first order's side and symbol, as columns 4 and 3 show them.
void AllocationManagerOrderCells(const std::vector<DotOrder *> &orders, std::string &symbol, std::string &side) {
  // Without a first order both strings stay as the caller passed them; RefreshList passes empty
  // ones and takes an empty side to mean that there is nothing to show.
  if (orders.empty() || !orders.front())
    return;
  side = orders.front()->IsBuy() ? "Buy" : "Sell";
  symbol = orders.front()->GetDisplaySymbol();
  std::replace(symbol.begin(), symbol.end(), '_', ' ');
}

// Splits at runs of spaces and stops after three words: "TRD01,5 JSMITH BR1" gives all three,
// while a dialect key such as "BR1-WS01-3" gives one. Callers use the count of three to recognise
// a text key.
std::vector<std::string> AllocationManagerWords(const std::string &text) {
  std::vector<std::string> words;
  size_t start = text.find_first_not_of(' ');
  while (start != std::string::npos && words.size() < 3) {
    const size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : text.find_first_not_of(' ', end);
  }
  return words;
}

// The n-th dialect allocation of the id, found again each time: the store
// may change while a box or a details window is open.
const TypeXAllocation *AllocationManagerNthTypeX(const CAllocations &store, const std::string &id, size_t n) {
  // n counts from 0 within the allocations that share the id. A null result is how the callers'
  // open-ended loops learn that they have passed the last one.
  auto [first, last] = store.TypeXAllocations().equal_range(id);
  for (size_t i = 0; first != last; ++first, ++i)
    if (i == n)
      return first->second.get();
  return nullptr;
}

} // namespace

// ---- the list

int AllocationManagerList::GetFirstSelected() const { return m_selectedKey.empty() ? -1 : FindKey(m_selectedKey); }

// A row outside the list, -1 included, clears the selection. The repaint is needed because
// CellLookOf derives the highlight from the key stored here.
void AllocationManagerList::Select(int row) {
  m_selectedKey = row >= 0 && row < GetItemCount() ? GetItemText(row, 0) : std::string();
  Invalidate();
}

int AllocationManagerList::FindKey(const std::string &key) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemText(row, 0) == key)
      return row;
  return -1;
}

void AllocationManagerList::OnRowPress(int row, bool left, unsigned) {
  if (left)
    Select(row);
}

void AllocationManagerList::OnRowDoubleClick(int row, int, bool) {
  // Selecting first matters: the handler behind onDoubleClick reads the selection, not the row
  // clicked. A double click outside the rows clears the selection and goes no further.
  Select(row);
  if (GetFirstSelected() >= 0 && onDoubleClick)
    onDoubleClick();
}

plat::CellLook AllocationManagerList::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  // Compares keys and not row numbers, so the highlight follows the allocation when a sort moves
  // its row.
  if (!m_selectedKey.empty() && GetItemText(row, 0) == m_selectedKey) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  }
  return look;
}

// ---- the window

CAllocationManager::CAllocationManager(plat::WindowServices &services, AllocationManagerView &view)
    : CSizingDialog(services, Template()), m_view(view), m_list(services) {
  OnCommand(kShow, [this] { OnButtonShow(); });
  OnCommand(kDelete, [this] { OnButtonDelete(); });
  m_list.onDoubleClick = [this] { OnButtonShow(); };
}

int CAllocationManager::Box(const std::string &text, uint32_t kind) { return MessageBox(text, kCaption, kind); }

bool CAllocationManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kGroup, 0, 100, 0, 100);
  header.AddControl(kShow, 100, 100, 0, 0);
  header.AddControl(kDelete, 100, 100, 0, 0);
  header.AddControl(plat::kIdCancel, 100, 100, 100, 100);
  header.AddControl(kList, 0, 100, 0, 100);

  m_list.SetParent(GetSafeHwnd());
  // Zero width keeps the key out of sight, yet FindKey, the selection and both button handlers
  // read it from column 0, so it must stay the first column.
  m_list.InsertColumn(0, "Extended Key", plat::kHdfCenter, 0);
  m_list.InsertColumn(1, "ID", plat::kHdfLeft, 75);
  m_list.InsertColumn(2, "Method", plat::kHdfLeft, 50);
  m_list.InsertColumn(3, "Symbol", plat::kHdfLeft, 75);
  m_list.InsertColumn(4, "Instr", plat::kHdfLeft, 50);
  m_list.InsertColumn(5, "Amount", plat::kHdfLeft, 50);
  m_list.InsertColumn(6, "Details", plat::kHdfLeft, 150);
  m_list.EnableFullRowSelect(0);
  m_list.m_bSortable = true;
  // One entry for each of the seven columns inserted above; a new column needs one more.
  m_list.SetColumnTypes(std::vector<uint8_t>(7, 1));
  Surface().AttachList(kList, &m_list);

  RefreshList();
  // Rows are inserted in store order, text allocations before dialect ones. Clearing the sort
  // column and then clicking header 0 puts them in key order, so this has to come after
  // RefreshList.
  m_list.m_nSortColumn = -1;
  m_list.OnHeaderClick(0);
  return true;
}

void CAllocationManager::ShowCount() { Surface().SetText(kCount, std::to_string(m_list.GetItemCount())); }

// Rebuilds all rows from the store; a null store leaves an empty list and a count of 0. The
// selected key is not touched, so the same allocation is selected again if its row comes back.
void CAllocationManager::RefreshList() {
  m_list.DeleteAllItems();
  const CAllocations *store = m_view.Store();
  if (store) {
    // Allocations with equal keys share one row: the later one writes its cells over those of the
    // earlier one. The count can therefore be lower than the number of allocations in the store.
    auto rowOf = [this](const std::string &key) {
      const int row = m_list.FindKey(key);
      return row >= 0 ? row : m_list.InsertItem(m_list.GetItemCount(), key);
    };
    for (const auto &[id, allocation] : store->TextAllocations()) {
      if (!allocation || allocation->m_id.empty())
        continue;
      const int row = rowOf(AllocationManagerTextKey(*allocation));
      m_list.SetItemText(row, 1, allocation->m_id);
      m_list.SetItemText(row, 2, allocation->m_method == 'P' ? "Percentage" : "Shares");
      std::string symbol;
      std::string side;
      AllocationManagerOrderCells(allocation->m_orders, symbol, side);
      if (!side.empty()) {
        m_list.SetItemText(row, 3, symbol);
        m_list.SetItemText(row, 4, side);
      }
      // Amount and Details describe a single customer. With no share, or with two or more, both
      // cells show "..." instead.
      const CCustomerShare *share = allocation->m_shares.size() == 1 ? allocation->m_shares.front().get() : nullptr;
      if (!share) {
        m_list.SetItemText(row, 5, "...");
        m_list.SetItemText(row, 6, "...");
        continue;
      }
      // Percentages keep two decimals and share counts none: 25 prints as "25.00" for method 'P'
      // and as "25" otherwise.
      m_list.SetItemText(row, 5, fmt::sprintf(allocation->m_method == 'P' ? "%0.2f" : "%0.0f", share->m_share));
      switch (share->m_commissionType) {
      case 0:
        m_list.SetItemText(row, 6, fmt::sprintf("%s : %0.4f Total", share->m_account, share->m_commission));
        break;
      case 1:
        m_list.SetItemText(row, 6, fmt::sprintf("%s : %0.4f CPS", share->m_account, share->m_commission));
        break;
      case 2:
        m_list.SetItemText(row, 6, fmt::sprintf("%s : Table", share->m_account));
        break;
      // An unknown commission type leaves Details blank; the amount is already written.
      default:
        break;
      }
    }
    for (const auto &[id, allocation] : store->TypeXAllocations()) {
      if (!allocation || allocation->AllocID.empty())
        continue;
      const int row = rowOf(allocation->AllocID);
      m_list.SetItemText(row, 1, allocation->AllocID);
      m_list.SetItemText(row, 2, allocation->AllocType == "P" ? "Percentage" : "Shares");
      std::string symbol;
      std::string side;
      AllocationManagerOrderCells(allocation->m_orders, symbol, side);
      if (!side.empty()) {
        m_list.SetItemText(row, 3, symbol);
        m_list.SetItemText(row, 4, side);
      }
      // Unlike the text form, only two or more accounts give "..."; an allocation with no account,
      // or with an unnamed one, keeps both cells blank.
      if (allocation->m_accounts.size() >= 2) {
        m_list.SetItemText(row, 5, "...");
        m_list.SetItemText(row, 6, "...");
        continue;
      }
      const TypeXAllocationAccount *account =
          allocation->m_accounts.empty() ? nullptr : allocation->m_accounts.front().get();
      if (!account || account->Acct.empty())
        continue;
      m_list.SetItemText(row, 5, fmt::sprintf("%ld", static_cast<long>(account->Qty)));
      if (account->CommType == "Total")
        m_list.SetItemText(row, 6, fmt::sprintf("%s : %0.4f Total", account->Acct, account->Comm));
      else if (account->CommType == "CPS")
        m_list.SetItemText(row, 6, fmt::sprintf("%s : %0.4f CPS", account->Acct, account->Comm));
      else if (account->CommType == "Table")
        m_list.SetItemText(row, 6, fmt::sprintf("%s : Table", account->Acct));
    }
  }
  ShowCount();
}

void CAllocationManager::ShowDetails(const CAllocation *allocation) {
  // DoModal returns once the details window is closed, so the pointer has to stay valid that long.
  // OnButtonShow does not use it again afterwards.
  CAllocationDetails details(Services(), allocation, m_view.DetailsSettings());
  details.DoModal(GetSafeHwnd());
}

void CAllocationManager::ShowDetails(const TypeXAllocation *allocation) {
  CAllocationDetails details(Services(), allocation, m_view.DetailsSettings());
  details.DoModal(GetSafeHwnd());
}

void CAllocationManager::OnButtonShow() {
  const int selected = m_list.GetFirstSelected();
  if (selected < 0) {
    Box(kSelectToShow, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // Key and id are copied out of the list before any window opens, so the lookups below do not
  // depend on the row still being there.
  const std::string key = m_list.GetItemText(selected, 0).substr(0, 127);
  const std::string id = m_list.GetItemText(selected, 1).substr(0, 63);
  const std::vector<std::string> words = AllocationManagerWords(key);
  const CAllocations *store = m_view.Store();
  if (!store)
    return;
  auto [first, last] = store->TextAllocations().equal_range(id);
  if (first != last) {
    // One id can belong to several traders. The first allocation is the fallback; a three-word key
    // picks the exact one, so "TRD01,5 ADOE BR1" passes over JSMITH's allocation under the same
    // id.
    const CAllocation *shown = first->second.get();
    if (words.size() == 3) {
      for (auto it = first; it != last; ++it) {
        if (it->second->m_trader == words[1] && it->second->m_branch == words[2]) {
          shown = it->second.get();
          break;
        }
      }
    }
    ShowDetails(shown);
    return;
  }
  // No text allocation has this id, so the key is taken as an AllocID. Each dialect allocation
  // under it is shown in turn, the next one when the window before it closes. Store and allocation
  // are fetched anew in each round because the store may change meanwhile.
  for (size_t n = 0;; ++n) {
    const CAllocations *current = m_view.Store();
    const TypeXAllocation *allocation = current ? AllocationManagerNthTypeX(*current, key, n) : nullptr;
    if (!allocation)
      break;
    ShowDetails(allocation);
  }
}

// A key without a row is ignored, which lets DeleteSelected remove a linked row without checking
// that it is listed.
void CAllocationManager::RemoveRow(const std::string &key) {
  const int row = m_list.FindKey(key);
  if (row >= 0)
    m_list.DeleteItem(row);
}

void CAllocationManager::OnButtonDelete() {
  const int selected = m_list.GetFirstSelected();
  if (selected < 0) {
    Box(kSelectToDelete, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  const std::string key = m_list.GetItemText(selected, 0).substr(0, 127);
  const std::string id = m_list.GetItemText(selected, 1).substr(0, 63);
  if (Box(fmt::sprintf("Are you sure you want to delete '%s'?", id), plat::kMbYesNo | plat::kMbIconQuestion) !=
      plat::kIdYes)
    return;
  // An exception is logged and ends the delete, but the count is still refreshed, because rows may
  // already have gone by then.
  try {
    DeleteSelected(key, id);
  } catch (const std::exception &) {
    BugOutLog(2, kAllocationManagerSource, __LINE__, "CAllocationManager::OnButtonDelete() Catch!");
  }
  ShowCount();
}

// Tries the text form first, then the dialect form under the same id. Rows go at once, while the
// store keeps its entries, so the lookups after a send still find them.
void CAllocationManager::DeleteSelected(const std::string &key, const std::string &id) {
  CAllocations *store = m_view.Store();
  if (!store)
    return;
  const std::vector<std::string> words = AllocationManagerWords(key);
  if (words.size() == 3) {
    const CAllocation *text = nullptr;
    auto [first, last] = store->TextAllocations().equal_range(id);
    for (; first != last && !text; ++first)
      if (first->second->m_trader == words[1] && first->second->m_branch == words[2])
        text = first->second.get();
    if (text) {
      RemoveRow(key);
      // The linked dialect allocation is touched only if the text delete was sent; after a failure
      // its row stays and nothing is sent for it.
      if (store->SendDelete(text)) {
        const auto link = store->TextToTypeX().find(id);
        const TypeXAllocation *linked =
            link == store->TextToTypeX().end() ? nullptr : AllocationManagerNthTypeX(*store, link->second, 0);
        if (linked) {
          RemoveRow(linked->AllocID);
          store->SendTypeXDelete(linked);
        }
      }
    }
  }
  // Several dialect allocations may share the id but have one row, so the flag removes that row
  // just once, and only if the store holds such an allocation.
  bool removed = false;
  for (size_t n = 0;; ++n) {
    const TypeXAllocation *allocation = AllocationManagerNthTypeX(*store, id, n);
    if (!allocation)
      break;
    if (!removed) {
      RemoveRow(key);
      removed = true;
    }
    // A failed send moves on to the next allocation with this id; the first that succeeds deletes
    // its linked text allocation and ends the loop.
    if (!store->SendTypeXDelete(allocation))
      continue;
    const auto link = store->TypeXToText().find(id);
    if (link != store->TypeXToText().end()) {
      // The link gives only a text id, not a trader, so the first allocation under that id is
      // taken and its full key is rebuilt to find the row.
      auto [first, last] = store->TextAllocations().equal_range(link->second);
      if (first != last) {
        RemoveRow(AllocationManagerTextKey(*first->second));
        store->SendDelete(first->second.get());
      }
    }
    break;
  }
}

namespace {

WindowAnswer<> RunAllocationManager(WindowContext &context, const NoWindowRecord &) {
  // The view is dereferenced without a check, so the context must hold one; the registration below
  // declares that need.
  CAllocationManager dialog(context.services, *context.Find<AllocationManagerView>());
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

void RegisterAllocationManagerWindow(WindowKinds &kinds) {
  kinds.Add(kAllocationManagerKind, {.open = &RunAllocationManager, .needs = NeedsViews<AllocationManagerView>()});
}

} // namespace qel

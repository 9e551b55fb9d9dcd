// The blotter's smaller actions on the selected rows: marking rows, moving
// them between the open and the done/cancelled tabs, the order-details
// windows of a cancel/replace chain, the option spread and the cross made
// from selected orders and the stock order bar of a row.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrder.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kWindowSource = "olvBusinessLogic";
// Windows of a cancel/replace chain opened by one command, beyond the
// selected orders' own.
constexpr int kMaxChainWindows = 10;
constexpr const char *kChainLimitText = "Maximum of 10 linked windows in Cancel Replace Chain may be displayed.";

// A manager without a view, or a row whose display line is negative, makes this a no-op.
void RedrawLine(olvItem &row) {
  if (BlotterView *view = row.GetManager().GetView(); view && row.GetDisplayLine() >= 0)
    view->RedrawRow(row.GetDisplayLine());
}

bool IsExecutionRow(olvItem &row) { return row.GetKind() == kOlvExecution || row.GetKind() == kOlvBust; }

// The child takes the row's moved flags, unless it is open and the row
// goes to the done side (an open order never leaves the open tab).
void CopyMoveFlags(olvItem &child, bool toOpen, bool toDone) {
  if (toDone && child.GetState() == kTabOpen)
    return;
  child.SetMovedToOpen(toOpen);
  child.SetMovedToDone(toDone);
}

// Each level ends at its first execution or bust row, or at a null child. A child whose flags were
// left alone because it is open is still descended into, so its own children are judged
// separately.
void CopyMoveFlagsToDescendants(olvItem &row, bool toOpen, bool toDone) {
  for (int i = 0; i < row.GetChildCount(); ++i) {
    olvItem *child = row.GetChild(i);
    if (!child || IsExecutionRow(*child))
      break;
    CopyMoveFlags(*child, toOpen, toDone);
    CopyMoveFlagsToDescendants(*child, toOpen, toDone);
  }
}

} // namespace

// A toggle per row, not one common value: in a mixed selection the marked rows lose the mark and
// the others gain it.
void olvBusinessLogic::TicketOrders(const olvRowList &rows) {
  BugOutLog(16, kWindowSource, __LINE__, "olvBusinessLogic::TicketOrders(%s)", FormatSelectionNames(rows).c_str());
  for (olvItem *row : rows) {
    row->SetTicketed(!row->IsTicketed());
    RedrawLine(*row);
  }
}

void olvBusinessLogic::MoveOrders(const olvRowList &rows) {
  BugOutLog(16, kWindowSource, __LINE__, "olvBusinessLogic::MoveOrders(%s)", FormatSelectionNames(rows).c_str());
  for (olvItem *row : rows)
    MoveItem(row, false);
}

// With stay false the row goes to the side opposite the current tab; with stay true it is kept on
// the side being shown. The row's flags are settled first, then copied down its tree, and only
// then are the tab and the layout updated.
void olvBusinessLogic::MoveItem(olvItem *row, bool stay) {
  if (!row)
    return;
  olvItemManager &manager = row->GetManager();
  const bool onOpenTab = manager.GetCurrentTab() == kTabOpen;
  // On the open tab with stay false the two differ, so the row is marked for done; on another tab
  // with stay false they match and it is marked for open.
  if (onOpenTab == stay)
    row->SetMovedToOpen(true);
  else
    row->SetMovedToDone(true);
  // An open row may not sit on the done side, so the mark just set is taken back. This has to
  // happen before the flags are read below, or the children would inherit it.
  if (row->GetState() == kTabOpen && row->IsMovedToDone())
    row->SetMovedToDone(false);

  const bool toOpen = row->IsMovedToOpen();
  const bool toDone = row->IsMovedToDone();
  for (int i = 0; i < row->GetChildCount(); ++i) {
    olvItem *child = row->GetChild(i);
    if (!child)
      continue;
    CopyMoveFlags(*child, toOpen, toDone);
    CopyMoveFlagsToDescendants(*child, toOpen, toDone);
  }
  row->UpdateTab();

  olvItem *parent = row->GetParent();
  // A top-level row has no parent line to lay out again, so the whole list is rebuilt; for a
  // nested row it is enough to mark its parent for relayout.
  if (!parent || parent == &manager.GetRoot())
    manager.SetRebuildAll();
  else
    parent->SetDisplayLine(kLineRelayout, false);
  manager.SetDirty();
  SetShareTotalsStale(false);
}

// Opens each selected order, then follows its chain forwards and after that backwards. The counter
// is shared by the whole selection, so a long chain on the first order uses up the allowance of
// the later ones.
void olvBusinessLogic::ShowOrderDetails(const olvRowList &rows) {
  int counter = 1;
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order)
      continue;
    m_rowWindows.OpenOrderDetails(*order);
    bool limitReached = false;
    for (DotOrder *next = m_rowWindows.NextInChain(*order); next; next = m_rowWindows.NextInChain(*next)) {
      // The counter starts at 1, so the ninth linked window brings it to 10 and still opens; the
      // next step makes it 11 and ends the command, leaving any remaining rows unopened.
      if (++counter > kMaxChainWindows) {
        limitReached = true;
        break;
      }
      m_rowWindows.OpenOrderDetails(*next);
    }
    if (!limitReached) {
      for (DotOrder *previous = m_rowWindows.PreviousInChain(*order); previous;
           previous = m_rowWindows.PreviousInChain(*previous)) {
        if (++counter > kMaxChainWindows) {
          limitReached = true;
          break;
        }
        m_rowWindows.OpenOrderDetails(*previous);
      }
    }
    if (limitReached) {
      m_trader.ShowError(kChainLimitText);
      return;
    }
  }
}

// Every repeated security key is reported before the method gives up, so the user sees all of them
// in one go, and a single repeat is enough to keep the spread window closed.
void olvBusinessLogic::MakeSpread(const olvRowList &rows) {
  std::set<std::string> keys;
  std::vector<DotOrder *> orders;
  bool failed = false;
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order)
      continue;
    const std::string key = row->GetText(olvColumn::kSecurityKey);
    if (!keys.insert(key).second) {
      const std::string text = "Symbol '" + key + "' selected more than once";
      BugOutLog(1, kWindowSource, __LINE__, "olvBusinessLogic::MakeSpread: %s", text.c_str());
      m_trader.ShowError(text);
      failed = true;
      continue;
    }
    // Rows with different keys can still lead to the same order; it is one leg and must not help
    // to reach the two needed.
    if (std::find(orders.begin(), orders.end(), order) == orders.end())
      orders.push_back(order);
  }
  if (failed)
    return;
  if (orders.size() > 1) {
    m_optionalWindows.OpenOptionSpreadFromOrders(orders);
    return;
  }
  const char *text = "At least 2 legs needed for spread";
  BugOutLog(1, kWindowSource, __LINE__, "olvBusinessLogic::MakeSpread: %s", text);
  m_trader.ShowError(text);
}

void olvBusinessLogic::CrossSelectedOrders(const olvRowList &rows) {
  // The size test comes first, so exactly two rows are present when they are indexed below.
  if (rows.size() != 2 || !CanCrossTwoOrders(rows))
    return;
  DotOrder *first = rows[0]->GetOrder();
  DotOrder *second = rows[1]->GetOrder();
  if (first && second)
    m_optionalWindows.OpenCrossOrder(*first, *second);
}

// A row with an order hands that order over; a row without one has the bar filled from its cells.
// Rows with no symbol, or with an option, currency or multileg symbol, are passed over.
void olvBusinessLogic::LaunchStockOrderBar(const olvRowList &rows) {
  for (olvItem *row : rows) {
    const std::string symbol = row->GetText(olvColumn::kSecurityKey);
    if (symbol.empty() || IsOptionCurrencyOrMultileg(symbol.c_str()))
      continue;
    if (DotOrder *order = row->GetOrder()) {
      m_optionalWindows.OpenStockOrderBarForOrder(*order);
      continue;
    }
    std::string account = row->GetText(olvColumn::kAcct);
    // Keeps the part before the slash: "AB/CD" becomes "AB". With nothing after the slash, as in
    // "AB/", the text stays whole.
    if (const size_t slash = account.find('/'); slash != std::string::npos && slash + 1 < account.size())
      account.resize(slash);
    std::string quantityText = row->GetText(olvColumn::kQuan);
    std::erase(quantityText, ','); // the cell groups thousands
    int32_t quantity = 0;
    // An empty cell opens the bar with quantity 0, and "1,200" is read as 1200 once the comma is
    // gone. Text that cannot be read skips the row instead of opening it with a wrong quantity.
    if (!quantityText.empty()) {
      const dov::NumberOr<int32_t> read = dov::ReadInt32(quantityText, "order bar quantity");
      if (!read) {
        BugOutLog(1, kWindowSource, __LINE__, "olvBusinessLogic::LaunchStockOrderBar() %s: quantity '%s' refused (%s)",
                  symbol.c_str(), quantityText.c_str(), dov::NumberFaultText(read.error().fault));
        continue;
      }
      quantity = *read;
    }
    m_optionalWindows.OpenStockOrderBar("", symbol, quantity, account);
  }
}

namespace {

// Looks at the row and its direct parent only; a spread further up does not count.
bool IsUnderSpread(olvItem &row) {
  return row.GetKind() == kOlvSpreadOrder || (row.GetParent() && row.GetParent()->GetKind() == kOlvSpreadOrder);
}

} // namespace

void olvBusinessLogic::LaunchPointNClick(const olvRowList &rows) {
  for (olvItem *row : rows) {
    // A pair row opens a window for each leg that has a symbol and then goes on, so a symbol of
    // its own is handled below as well.
    if (row->GetKind() == kOlvPair) {
      std::optional<GroupKey> key = GroupKeyOf(*row);
      if (auto legs = key ? m_groups.PairLegSymbols(*key) : std::nullopt) {
        for (const std::string &leg : {legs->first, legs->second})
          if (!leg.empty())
            m_optionalWindows.OpenStockPointNClick(leg, 0, nullptr, "", "");
      }
    }
    const std::string account = row->GetText(olvColumn::kAcct);
    std::string symbol = row->GetText(olvColumn::kSecurityKey);
    // A stock row's security-key cell may be empty: its order's quote
    // symbol names the same security.
    if (DotOrder *order = row->GetOrder(); symbol.empty() && order)
      symbol = order->GetQuoteSymbol();
    if (symbol.empty())
      continue;
    // Tested before the general option branch because spread rows open on the underlying alone,
    // without order or account. If the lookup fails, the row's own symbol is used, whereas an
    // option outside a spread is skipped.
    if (IsUnderSpread(*row)) {
      std::string underlying = symbol;
      if (IsOptionSymbol(symbol.c_str()))
        if (std::optional<std::string> found = m_rowWindows.OptionUnderlyingOf(symbol))
          underlying = *found;
      m_optionalWindows.OpenOptionPointNClick(underlying, "", nullptr, false, "");
      continue;
    }
    // Only a parent-order row passes its order along; other rows open the window with null even
    // when they have an order.
    DotOrder *parent = row->GetKind() == kOlvMasterOrder ? row->GetOrder() : nullptr;
    if (IsOptionSymbol(symbol.c_str())) {
      std::optional<std::string> underlying = m_rowWindows.OptionUnderlyingOf(symbol);
      if (!underlying) {
        BugOutLog(1, kWindowSource, __LINE__, "olvBusinessLogic::LaunchPointNClick() no security for %s",
                  symbol.c_str());
        continue;
      }
      m_optionalWindows.OpenOptionPointNClick(*underlying, symbol, parent, m_rowWindows.ReusesOptionPointNClick(),
                                              account);
      continue;
    }
    if (row->GetText(olvColumn::kSecType) != "FX") {
      m_optionalWindows.OpenStockPointNClick(symbol, 0, parent, account, "");
      continue;
    }
    // The text may stand anywhere in the destination cell, so a longer destination that contains
    // it also goes to the book window.
    if (row->GetText(olvColumn::kDest).find("FXECHO") != std::string::npos)
      m_optionalWindows.OpenBookFxTrade();
    else
      m_rowWindows.OpenFxTradeWindow(symbol, row->GetOrder());
  }
}

void olvBusinessLogic::LaunchOptionPointNClickLite(const olvRowList &rows) {
  if (!m_rowWindows.ShowsOptionQuotes())
    return;
  for (olvItem *row : rows) {
    const std::string account = row->GetText(olvColumn::kAcct);
    if (row->GetKind() == kOlvPair) {
      std::optional<GroupKey> key = GroupKeyOf(*row);
      if (auto legs = key ? m_groups.PairLegSymbols(*key) : std::nullopt) {
        for (const std::string &leg : {legs->first, legs->second})
          if (!leg.empty())
            m_optionalWindows.ShowInOptionPointNClickLite(leg, account, nullptr);
      }
    }
    const std::string symbol = row->GetText(olvColumn::kSecurityKey);
    if (symbol.empty())
      continue;
    // The second test lets stocks and options through. The first helper also covers options, so
    // they are admitted again by name, which leaves currencies and multileg symbols out.
    if (IsUnderSpread(*row))
      m_optionalWindows.ShowInOptionPointNClickLite(symbol, account, nullptr);
    else if (!IsOptionCurrencyOrMultileg(symbol.c_str()) || IsOptionSymbol(symbol.c_str()))
      m_optionalWindows.ShowInOptionPointNClickLite(symbol, account, row->GetOrder());
  }
}

void olvBusinessLogic::CopyOrderToPointNClick(const olvRowList &rows) {
  for (olvItem *row : rows) {
    // A spread is represented by its first leg's order; when no key or leg is found, nothing opens
    // for the row.
    if (row->GetKind() == kOlvSpreadOrder) {
      std::optional<GroupKey> key = GroupKeyOf(*row);
      if (DotOrder *leg = key ? m_spreads.FirstSpreadLegOrder(*key) : nullptr)
        m_optionalWindows.OpenPointNClickForSymbol(*leg, "", false);
      continue;
    }
    if (DotOrder *order = row->GetOrder())
      m_optionalWindows.OpenPointNClickForSymbol(*order, "", false);
  }
}

namespace {

// The locate code is the first four characters of the day's order key.
constexpr size_t kLocateCodeWidth = 4;

// The value of the customer-extra item "A-"; empty when there is none.
std::string LocateItemOf(const std::string &extra) {
  // Walks the items separated by spaces and tests only the start of each, so an "A-" inside
  // another item is not taken. In "B-1 A-XYZ9" the second item starts at 4 and ends at 10, giving
  // "XYZ9".
  size_t at = 0;
  while (at < extra.size()) {
    const size_t start = extra.find_first_not_of(' ', at);
    if (start == std::string::npos)
      break;
    // For the last item find returns npos, and the minimum turns that into the length of the text.
    const size_t end = std::min(extra.find(' ', start), extra.size());
    if (extra.compare(start, 2, "A-") == 0)
      return extra.substr(start + 2, end - start - 2);
    at = end;
  }
  return {};
}

} // namespace

// Asks once per parent order, offering the present code as the starting value. Dismissing the
// dialog leaves that order as it is and moves on to the next.
void olvBusinessLogic::ApplyShortLocateCode(const olvRowList &rows) {
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order || !m_facts.IsParentOrder(*order))
      continue;
    if (!m_dialogs || !m_dialogs->shortLocateCode)
      return; // no dialog: cancelled
    const std::optional<ShortLocateCodeResult> answer =
        m_dialogs->shortLocateCode(LocateItemOf(order->GetCustomerExtra()));
    if (!answer)
      continue;
    std::string extra = RemoveTokenValue(order->GetCustomerExtra(), "A");
    // The text without the old item is stored before the new code is looked at, so an empty answer
    // clears the code and a refused one leaves none.
    order->SetCustomerExtra(extra);
    if (answer->code.empty())
      continue;
    char alphabet[36];
    dov::InitOrderKeyAlphabet(alphabet);
    // The expected code depends on the day, the order's symbol and the branch given in the dialog.
    // The answer must match its first four characters exactly, including case.
    const std::string expected =
        dov::MakeTodayOrderKey(alphabet, order->GetSymbol(), answer->branch).substr(0, kLocateCodeWidth);
    if (expected.empty() || answer->code != expected) {
      m_trader.ShowError("Short locate code not applied.  Code does not match.");
      continue;
    }
    // The space is added only when other items remain: "B-1" with code "AB12" becomes "B-1
    // A-AB12", and empty text becomes "A-AB12". LocateItemOf relies on this separator to find the
    // code again.
    extra += (extra.empty() ? "A-" : " A-") + answer->code;
    order->SetCustomerExtra(extra);
  }
}

} // namespace qel

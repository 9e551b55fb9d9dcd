// The flexible P/L window's rows: which executed orders and starting
// positions are taken, the keys that group them, each row's quantity, cash
// flow and value, and the passes that rebuild the rows or re-price them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/FlexPL.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kFlexPLSource = "FlexPL.cpp";
constexpr const char *kFlexPLSecurityClient = "Flex";
// A price notice this soon after the last pass waits for the timer.
constexpr plat::FileTime kFlexPLPriceBreak = 30'000'000;
// File times count 100-nanosecond steps: the price break is 3 seconds, a rebuild is logged as slow
// above 0.25 seconds and a price pass above 0.5 milliseconds.
constexpr plat::FileTime kFlexPLSlowRebuild = 2'500'000;
constexpr plat::FileTime kFlexPLSlowPass = 5'000;

// The first letter of a side text: 'B' buys, 'S' sells.
char FlexPLSideLetter(const std::string &side) { return side.empty() ? 0 : side.front(); }

// Either the security's own flag or the form of its symbol is enough; a null security is not an
// option.
bool FlexPLIsOption(const Security *security) {
  return security && (security->IsOption() || IsOptionSymbol(security->GetSymbol().c_str()));
}

bool FlexPLIsCurrency(const Security *security) {
  return security && (security->IsCurrency() || IsCurrencySymbol(security->GetSymbol().c_str()));
}

double FlexPLSeconds(plat::FileTime elapsed) { return static_cast<double>(elapsed) / 1e7; }

} // namespace

// ---- the holder

CFlexPLHolder::~CFlexPLHolder() {
  // The window points back at its holder, so the link is cut here before the holder is gone.
  if (m_window)
    m_window->m_holder = nullptr;
}

void CFlexPLHolder::OnOrderPositionChange(const FlexPLOrder &order, const std::string &secondAccount) {
  if (m_window)
    m_window->OnOrderPositionChange(order, secondAccount);
}

void CFlexPLHolder::OnAllocationsChanged() {
  if (m_window)
    m_window->MarkRebuild();
}

void CFlexPLHolder::OnBaseCurrencyChanged(const std::string &code) {
  if (m_window)
    m_window->OnBaseCurrencyChanged(code, true);
}

void CFlexPLHolder::OnStartupEnded() {
  if (m_window)
    m_window->UpdateDisplay(false);
}

bool CFlexPLHolder::IsSymbolListed(const std::string &symbol) const {
  return m_window && m_window->IsSymbolListed(symbol);
}

void CFlexPLHolder::CloseAll() {
  // The pointer is copied first because closing may clear m_window; the comparison below then
  // tells whether the window has already left.
  if (CFlexPL *window = m_window) {
    window->OnClose();
    // A window without a surface never leaves by itself.
    if (m_window == window) {
      // Both ends of the link are cut, so neither side can follow a stale pointer to the other.
      m_window = nullptr;
      window->m_holder = nullptr;
    }
  }
}

// ---- filters

bool CFlexPL::AnyMatch(Filter filter, const std::string &text) const {
  // The patterns of one filter are alternatives, and an empty list matches nothing.
  return std::any_of(m_patterns[filter].begin(), m_patterns[filter].end(),
                     [&text](const std::string &pattern) { return WildcardMatch(pattern, text); });
}

// Every active filter has to pass. Branch, trader, account and symbol let an empty text through,
// while owner and broker refuse an id that is missing or empty.
bool CFlexPL::MatchesFilters(const std::string &branch, const std::string &trader, const std::string &account,
                             const std::string &symbol, const std::string *ownerId, const std::string *brokerId,
                             const std::string &otherAccount, const FlexPLPairLeg *tracked) const {
  if (Active(kFBranch) && !branch.empty() && !AnyMatch(kFBranch, branch))
    return false;
  if (Active(kFTrader) && !trader.empty() && !AnyMatch(kFTrader, trader))
    return false;
  // A second account can save an order whose own account does not match: with the pattern A*, an
  // order of B1 passes when the other account is A7.
  if (Active(kFAccount) && !account.empty() && !AnyMatch(kFAccount, account) &&
      (otherAccount.empty() || !AnyMatch(kFAccount, otherAccount)))
    return false;
  // For a pair, a match on either leg's symbol is enough.
  if (Active(kFSymbol) && !symbol.empty() && !AnyMatch(kFSymbol, symbol) &&
      (!tracked || !AnyMatch(kFSymbol, tracked->symbol)))
    return false;
  if (Active(kFOwner) && (!ownerId || ownerId->empty() || !AnyMatch(kFOwner, *ownerId)))
    return false;
  if (Active(kFBroker) && (!brokerId || brokerId->empty() || !AnyMatch(kFBroker, *brokerId)))
    return false;
  return true;
}

// ---- the rebuild

Security *CFlexPL::SecurityOf(const std::string &quoteSymbol) const {
  // The result is null when the station has no securities or the symbol is empty, so the callers
  // and the pricing have to cope with a row without a security.
  Securities *securities = m_station.PLSecurities();
  return securities && !quoteSymbol.empty() ? securities->FindOrAdd(quoteSymbol, kFlexPLSecurityClient, 0, false)
                                            : nullptr;
}

// The key alone decides which contributions share a row; the symbol is used only to construct a
// new one. The caller fills the fixed fields when made comes back true. Each row has its own heap
// object, so its address holds while others are added, which the pointers in m_display rely on.
FlexPLRow &CFlexPL::FindOrMakeRow(const std::string &key, const std::string &symbol, bool &made) {
  auto found = m_rows.find(key);
  made = found == m_rows.end();
  if (made)
    found = m_rows.emplace(key, std::make_unique<FlexPLRow>(symbol)).first;
  return *found->second;
}

void CFlexPL::SetCurrency(FlexPLRow &row) const {
  if (!row.security) {
    row.currencyCode.clear();
    row.currencyText.clear();
    return;
  }
  row.currencyCode = row.security->GetCurrency();
  // A blank code counts as USD, but the text shown is taken from the security as it is.
  if (TrimmedCopy(row.currencyCode).empty())
    row.currencyCode = "USD";
  row.currencyText = row.security->GetCurrencyText();
}

void CFlexPL::BuildRows() {
  // A price pass is walking m_rows at this moment. Clearing them would free rows under its loop,
  // so the rebuild is only noted for later.
  if (m_pandlRunning) {
    m_rebuildPending = true;
    return;
  }
  ClearRows();
  // The count is read once, so orders that arrive during the build wait for the next one.
  // UpdateDisplay logs the same number.
  m_noteOrders = m_orders.FlexOrderCount();
  // Conditional mode lists pairs of orders only, so starting positions stay out of it.
  if (m_startPositions && m_mode != Mode::kConditional)
    AddStartRows();
  if (m_intradayOrders)
    AddOrderRows(m_noteOrders);
  ListRows();
  ShowRows();
}

// Sums the starting positions of the trader's own and allocation accounts into rows, before the
// orders are added to the same map. An order whose key comes out the same then continues the
// starting row.
void CFlexPL::AddStartRows() {
  CustomerPositionCollection *positions = m_station.PLPositions();
  if (!positions)
    return;
  for (const auto &[account, position] : positions->Individuals()) {
    if (account.empty() || !position || (!m_station.IsMyCustomer(account) && !m_station.IsMyAllocationAccount(account)))
      continue;
    const std::optional<FlexPLCustomerIds> ids = m_orders.CustomerIds(account);
    // MatchesFilters is not used for starting positions. They are not tested against the branch
    // and trader filters, which only mark the key further down.
    if (Active(kFAccount) && !AnyMatch(kFAccount, account))
      continue;
    if (Active(kFOwner) && (!ids || ids->ownerId.empty() || !AnyMatch(kFOwner, ids->ownerId)))
      continue;
    if (Active(kFBroker) && (!ids || ids->brokerId.empty() || !AnyMatch(kFBroker, ids->brokerId)))
      continue;
    for (const auto &[symbol, itemPointer] : position->Items()) {
      CustomerPositionItem &item = *itemPointer;
      if (Active(kFSymbol) && !item.GetSymbol().empty() && !AnyMatch(kFSymbol, item.GetSymbol()))
        continue;
      const double startMoney = item.GetStartMoney();
      // The money decides, not the quantity: an item with quantity 100 and money 0 is passed over,
      // while one with quantity 0 and money 50 still counts.
      if (startMoney == 0)
        continue;
      const double startQuantity = static_cast<double>(item.GetStartQuantity());
      Security *security = SecurityOf(item.GetSymbol());
      const bool option = FlexPLIsOption(security) || IsOptionSymbol(item.GetSymbol().c_str());
      // The key gains one part for each active grouping, so items share a row only when all the
      // parts agree. Symbol IBM with no grouping gives "IBM_", the same key an order gets; split
      // by account A1 and by instruction, a long position gives "IBM_A1_BUY_". The SP- parts stand
      // where an order puts its branch, trader or name.
      std::string key = item.GetDisplaySymbol() + "_";
      if (Active(kFBranch))
        key += "SP-BR_";
      if (Active(kFTrader))
        key += "SP-TR_";
      if (Active(kFAccount) || m_switches.eachAccount || m_switches.newAllocations)
        key += account + "_";
      if (m_switches.eachInstruction)
        key += startQuantity > 0 ? "BUY_" : "SL_";
      if (m_mode == Mode::kEachOrder)
        key += "SP-ORD_";
      if (m_switches.openClose && option)
        key += "OPEN_";
      if (m_mode == Mode::kEachExPrice && startQuantity != 0)
        key += dov::FormatPriceText(startMoney / startQuantity);
      bool made = false;
      FlexPLRow &row = FindOrMakeRow(key, item.GetSymbol(), made);
      if (made) {
        row.quoteSymbol = item.GetSymbol();
        row.displaySymbol = item.GetDisplaySymbol() + (option ? " OPEN" : "");
        row.instruction = startQuantity > 0 ? "BUY" : "SL";
        if (m_mode == Mode::kEachOrder)
          row.orderName = "SP-ORD_";
        if (m_switches.eachAccount)
          row.account = account;
        row.multiplier = item.GetMultiplier();
        row.security = security;
        if (ids) {
          row.ownerId = ids->ownerId;
          row.brokerId = ids->brokerId;
        }
      }
      // Several items can fall into one row, so the sums grow and the average is worked out again
      // from the totals rather than averaged from averages.
      row.quantity += startQuantity;
      row.money += startMoney;
      SetCurrency(row);
      // The item's own currency text replaces the one SetCurrency has just written, so this line
      // has to follow that call.
      row.currencyText = item.GetCurrency();
      // The money's sign is dropped: quantity 100 with money -5000 and multiplier 1 averages 50,
      // and 2 options with money -600 and multiplier 100 average 3.
      if (row.quantity != 0 && row.multiplier != 0)
        row.averagePrice = std::fabs(row.money / row.quantity) / row.multiplier;
    }
  }
}

void CFlexPL::AddOrderRows(int count) {
  FlexPLOrder order;
  for (int index = 0; index < count; ++index) {
    // The record is reused for the whole loop; resetting it keeps an order from inheriting the
    // fields of the one before.
    order = FlexPLOrder{};
    if (!m_orders.FlexOrderAt(index, order) || order.executedQuantity <= 0)
      continue;
    if (!m_station.IsMyCustomer(order.account) && !m_station.IsMyAllocationAccount(order.account))
      continue;
    // A parent's executions count once: through its children or its totals.
    if (m_mode == Mode::kEachExPrice ? order.isParent : order.isChild)
      continue;
    FlexPLPairLeg trackedLeg;
    const FlexPLPairLeg *tracked = nullptr;
    // A conditional row needs both orders of a pair: this parent and the parent it tracks. An
    // order without a tracked id, or whose tracked parent is not found, is left out.
    if (m_mode == Mode::kConditional) {
      if (!order.isParent || order.trackedOrderId.empty())
        continue;
      // The part after the first blank is tested, or the whole id when it has none. For "AB12 XY"
      // that part is "XY", two characters long, and the order is skipped; for "AB12 XYZ" the
      // lookup goes ahead.
      const size_t blank = order.trackedOrderId.find(' ');
      const std::string tail =
          blank == std::string::npos ? order.trackedOrderId : order.trackedOrderId.substr(blank + 1);
      if (tail.size() == 2 || !m_orders.FindTrackedParent(order.trackedOrderId, trackedLeg))
        continue;
      tracked = &trackedLeg;
    }
    // An allocated order is spread over its parts' accounts, so its own account enters neither the
    // filter nor the key. No customer ids are looked up for it either, so an active owner or
    // broker filter leaves it out.
    const bool allocated = m_switches.newAllocations && !order.allocations.empty();
    std::optional<FlexPLCustomerIds> ids;
    if (!allocated && !order.account.empty())
      ids = m_orders.CustomerIds(order.account);
    const std::string account = allocated ? std::string() : order.account;
    if (!MatchesFilters(order.branch, order.trader, account, order.displaySymbol, ids ? &ids->ownerId : nullptr,
                        ids ? &ids->brokerId : nullptr, std::string(), tracked))
      continue;
    // The parts follow the same sequence as in AddStartRows, which lets an order join a starting
    // position's row. A pair is keyed by both order names, such as "T1/O7_".
    std::string key = tracked ? tracked->name + "/" + order.name : order.displaySymbol;
    key += "_";
    if (Active(kFBranch))
      key += order.branch + "_";
    if (Active(kFTrader))
      key += order.trader + "_";
    if ((Active(kFAccount) || m_switches.eachAccount) && !allocated)
      key += order.account + "_";
    if (m_switches.eachInstruction)
      key += order.instruction + "_";
    if (m_mode == Mode::kEachOrder)
      key += order.name + "_";
    // An option order with neither letter gets no mark and is grouped apart from the opening and
    // closing ones.
    if (m_switches.openClose && order.isOption) {
      if (order.openClose == 'O')
        key += "OPEN_";
      else if (order.openClose == 'C')
        key += "CLOSE_";
    }
    AddOrderContribution(order, account, ids ? &*ids : nullptr, tracked, key);
  }
}

// Spreads one order over the rows by the first case that holds: a share for each allocation, one
// row for a tracked pair, a share for each counted execution in price mode, or else the order's
// totals in a single row.
void CFlexPL::AddOrderContribution(const FlexPLOrder &order, const std::string &account, const FlexPLCustomerIds *ids,
                                   const FlexPLPairLeg *tracked, const std::string &orderKey) {
  const bool eachOrder = m_mode == Mode::kEachOrder;
  std::string display = order.displaySymbol;
  if (m_switches.openClose && order.isOption) {
    if (order.openClose == 'O')
      display += " OPEN";
    else if (order.openClose == 'C')
      display += " CLOSE";
  }
  // The fields every new order, execution and allocation row starts with.
  const auto fill = [&](FlexPLRow &row, const std::string &rowAccount) {
    row.quoteSymbol = order.quoteSymbol;
    row.displaySymbol = display;
    row.multiplier = order.multiplier;
    if (m_switches.eachInstruction)
      row.instruction = order.instruction;
    if (eachOrder) {
      row.orderName = order.name;
      row.sequence = std::to_string(order.sequence);
    }
    row.account = rowAccount;
    row.security = SecurityOf(order.quoteSymbol);
  };
  // This runs after each contribution, so the average always follows the totals. A row that comes
  // back to quantity 0 keeps the average it had before.
  const auto finish = [this](FlexPLRow &row) {
    SetCurrency(row);
    if (row.quantity != 0 && row.multiplier != 0)
      row.averagePrice = std::fabs(row.money / row.quantity) / row.multiplier;
  };
  // Money runs against quantity: buying 100 for 5000 gives +100 and -5000, and selling 40 of them
  // for 2200 leaves 60 and -2800. Any other side letter changes nothing.
  const auto signedAdd = [](char side, double quantity, double amount, double &rowQuantity, double &rowMoney) {
    if (side == 'B') {
      rowQuantity += quantity;
      rowMoney -= amount;
    } else if (side == 'S') {
      rowQuantity -= quantity;
      rowMoney += amount;
    }
  };
  const char side = FlexPLSideLetter(order.side);

  if (m_switches.newAllocations && !order.allocations.empty()) {
    // A parent's price is its executed value spread over its executed quantity, so 5000 over 100
    // gives 50; a parent with nothing executed would give 0 instead of dividing by zero.
    const double price =
        order.isParent
            ? (order.executedQuantity != 0 ? order.executedValue / static_cast<double>(order.executedQuantity) : 0)
            : order.averagePrice;
    for (const FlexPLAllocationPart &part : order.allocations) {
      bool made = false;
      FlexPLRow &row = FindOrMakeRow(orderKey + part.account, order.symbol, made);
      if (made)
        fill(row, part.account);
      const double q = static_cast<double>(part.quantity);
      // The multiplier is the row's, so fill has to run on a new row before this amount is worked
      // out.
      signedAdd(side, q, price * q * row.multiplier, row.quantity, row.money);
      finish(row);
    }
    return;
  }
  if (tracked) {
    bool made = false;
    FlexPLRow &row = FindOrMakeRow(orderKey, tracked->name + "/" + order.name, made);
    if (made) {
      row.displaySymbol = fmt::sprintf("%s/%s", tracked->displaySymbol, order.displaySymbol);
      row.security = SecurityOf(tracked->quoteSymbol);
      row.secondSecurity = SecurityOf(order.quoteSymbol);
    }
    // The tracked order goes into the row's first set of figures and this order into the second,
    // each by its own side. The legs stay apart so that each can be priced with its own security
    // and converted at its own rate.
    signedAdd(FlexPLSideLetter(tracked->side), tracked->executedQuantity, tracked->executedValue, row.quantity,
              row.money);
    signedAdd(side, order.executedQuantity, order.executedValue, row.secondQuantity, row.secondMoney);
    return;
  }
  // The account is written on the row only when rows are split by account; otherwise one row may
  // gather several.
  const std::string rowAccount = m_switches.eachAccount ? account : std::string();
  if (m_mode == Mode::kEachExPrice) {
    for (const FlexPLExecution &execution : order.executions) {
      if (!execution.counted)
        continue;
      char direction = 0;
      // Status X counts against the order's side and so backs an execution out. On a buy order, an
      // X of 100 at 50 with multiplier 1 takes 100 off the quantity and puts 5000 back into the
      // money.
      if (execution.status == 'B' || execution.status == 'S')
        direction = execution.status;
      else if (execution.status == 'X')
        direction = side == 'B' ? 'S' : side == 'S' ? 'B' : 0;
      if (direction == 0)
        continue;
      bool made = false;
      // Executions are grouped by the price as text, so prices that format alike share a row,
      // while the amount below still uses the exact price.
      FlexPLRow &row = FindOrMakeRow(orderKey + dov::FormatPriceText(execution.price), order.symbol, made);
      if (made) {
        fill(row, rowAccount);
        if (ids) {
          row.ownerId = ids->ownerId;
          row.brokerId = ids->brokerId;
        }
      }
      const double q = static_cast<double>(execution.quantity);
      signedAdd(direction, q, execution.price * q * row.multiplier, row.quantity, row.money);
      finish(row);
    }
    return;
  }
  bool made = false;
  FlexPLRow &row = FindOrMakeRow(orderKey, order.symbol, made);
  if (made) {
    fill(row, rowAccount);
    if (ids) {
      row.ownerId = ids->ownerId;
      row.brokerId = ids->brokerId;
    }
  }
  // The executed value is scaled by the contract size here: 3 contracts with value 6 and
  // multiplier 100 move 600, and finish then gets back to an average of 2.
  signedAdd(side, order.executedQuantity, order.executedValue * row.multiplier, row.quantity, row.money);
  finish(row);
}

void CFlexPL::ListRows() {
  // Rows are priced before they are placed, so a list sorted by a figure
  // column comes out in order.
  for (auto it = m_rows.begin(); it != m_rows.end();) {
    FlexPLRow &row = *it->second;
    if (m_switches.hideFlat && row.quantity == 0) {
      // Erasing returns the next position, so the loop must not step forward again for a removed
      // row.
      it = m_rows.erase(it);
      continue;
    }
    UpdateRowMultipliers(row);
    CalculateRowPL(row);
    ++it;
  }
  const int column = m_list.m_nSortColumn;
  const bool ascending = m_list.m_bSortAscending != 0;
  const plat::WindowId window = GetSafeHwnd();
  m_display.reserve(m_rows.size());
  for (auto &[key, owned] : m_rows) {
    FlexPLRow *row = owned.get();
    if (column >= 0 && column < kColumns) {
      // Each row is inserted into a list that is already in order, using the same comparison as
      // OnSortRequest. A row equal to others goes in front of them.
      const auto at = std::lower_bound(
          m_display.begin(), m_display.end(), row,
          [column, ascending](const FlexPLRow *a, const FlexPLRow *b) { return RowLess(*a, *b, column, ascending); });
      m_display.insert(at, row);
    } else {
      // Without a sort column each row goes to the front, so the list runs opposite to the order
      // of m_rows.
      m_display.insert(m_display.begin(), row);
    }
    // A security shared by several rows is advised once, because only the first insert into
    // m_advised succeeds. LetGoOfRows can then undo it with a single call for each. Without a
    // window nothing is advised.
    for (Security *security : {row->security, row->secondSecurity})
      if (security && window != 0 && m_advised.insert(security).second)
        security->Advise(window, 0);
  }
}

// The handle is read again here, so this has to run while the window still has the one it was
// advised with.
void CFlexPL::LetGoOfRows() {
  const plat::WindowId window = GetSafeHwnd();
  for (Security *security : m_advised)
    security->Unadvise(window, 0);
  m_advised.clear();
}

// m_display holds bare pointers into m_rows, so it is emptied before the rows are freed. The
// changed symbols can be forgotten because rows are priced afresh when they are listed again.
void CFlexPL::ClearRows() {
  m_changedSymbols.clear();
  LetGoOfRows();
  m_display.clear();
  m_rows.clear();
}

// ---- figures

void CFlexPL::UpdateRowMultipliers(FlexPLRow &row) const {
  const auto apply = [](const Security *security, double &multiplier) {
    if (!security || !IsOptionCurrencyOrMultileg(security->GetSymbol().c_str()))
      return;
    if (FlexPLIsOption(security)) {
      const double size = security->GetMultiplier();
      multiplier = size != 0 ? size : 100;
    } else {
      multiplier = 1;
    }
  };
  apply(row.security, row.multiplier);
  apply(row.secondSecurity, row.secondMultiplier);
}

void CFlexPL::CalculateRowPL(FlexPLRow &row) const {
  // The result is the money plus the market value: 100 bought for 5000 and priced at 52 gives
  // -5000 + 5200 = 200. A flat leg has only its money left, which is the realised result. A value
  // of 0, as when there is no price yet, gives 0 rather than showing the whole cost as a loss.
  const auto legPL = [](double quantity, double money, double price, double multiplier) {
    if (quantity == 0)
      return money;
    const double value = quantity * price * multiplier;
    return value == 0 ? 0 : money + value;
  };
  row.profitLoss = legPL(row.quantity, row.money, row.security ? row.security->GetMarkPrice() : 0, row.multiplier);
  if (row.security) {
    row.conversionRate = m_station.CurrencyRate(row.security->GetCurrency(), m_baseCurrency);
    row.conversionText = m_station.FormatRate(row.security->GetCurrency(), m_baseCurrency);
  } else {
    // Without a security there is no currency to convert from, so the base figure comes out as 0.
    row.conversionRate = 0;
    row.conversionText = "0";
  }
  row.profitLossBase = row.conversionRate * row.profitLoss;
  const Security *second = row.secondSecurity;
  if (!second)
    return;
  double price = 0;
  // The second leg has its own price rule: options and currencies take the mid and fall back on
  // the last trade when the mid is 0, anything else takes the last trade.
  if (FlexPLIsOption(second) || FlexPLIsCurrency(second)) {
    price = second->GetMid();
    if (price == 0)
      price = second->GetLast();
    // The price of a currency pair that is not a known one is turned over, so 1.25 enters as 0.8.
    // The test for 0 keeps the division defined.
    if (FlexPLIsCurrency(second) && price != 0 && !m_orders.IsKnownFxPair(second->GetSymbol()))
      price = 1 / price;
  } else {
    price = second->GetLast();
  }
  row.secondProfitLoss = legPL(row.secondQuantity, row.secondMoney, price, row.secondMultiplier);
  row.secondConversionRate = m_station.CurrencyRate(second->GetCurrency(), m_baseCurrency);
  row.secondProfitLossBase = row.secondConversionRate * row.secondProfitLoss;
}

// ---- passes

void CFlexPL::UpdateDisplay(bool warn) {
  // A call that comes in while another is running, for instance while the question below waits for
  // its answer, is dropped.
  if (m_displayRunning)
    return;
  // The rows are built once the station has replayed its day.
  if (m_station.IsStartupMode()) {
    m_rebuildPending = true;
    return;
  }
  m_displayRunning = true;
  ++m_updateCount;
  const plat::FileTime started = plat::GetSystemTimeAsFileTime();
  BuildRows();
  if (warn && m_rows.size() > static_cast<size_t>(kMaxRows)) {
    const std::string text = fmt::sprintf(
        "Number of entries of %ld exceeds maximum recommended amount, please reduce your searching criteria and try "
        "again.\r\nIf you continue QEL may experience serious performance degradation.  Do you wish to continue?",
        static_cast<long>(m_rows.size()));
    // Any answer but Yes empties the list, and No is the default button. This early way out has to
    // clear m_displayRunning itself, or every later call would return at the top.
    if (MessageBox(text, "Flex P&L", plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes) {
      ClearRows();
      ShowRows();
      m_displayRunning = false;
      return;
    }
  }
  const plat::FileTime elapsed = plat::GetSystemTimeAsFileTime() - started;
  if (m_updateCount % 10000 == 0 || elapsed > kFlexPLSlowRebuild)
    BugOutLog(4, kFlexPLSource, __LINE__,
              "CFlexPL::UpdateDisplay update %ld - Build matching orders %f seconds for %ld orders, %ld matches.",
              static_cast<long>(m_updateCount), FlexPLSeconds(elapsed), static_cast<long>(m_noteOrders),
              static_cast<long>(m_display.size()));
  if (m_renamePending)
    RenameBaseColumn();
  if (HasSurface())
    Surface().Invalidate();
  m_displayRunning = false;
}

// Re-prices only the rows whose quote symbol has changed and rewrites them where they stand. A
// list sorted by P/L is therefore not put in order again until the next sort or rebuild.
void CFlexPL::UpdatePandL() {
  // While this is set, BuildRows puts itself off and leaves m_rows alone, which the loop below
  // depends on.
  m_pandlRunning = true;
  ++m_passCount;
  const plat::FileTime started = plat::GetSystemTimeAsFileTime();
  long repriced = 0;
  for (auto &[key, owned] : m_rows) {
    FlexPLRow &row = *owned;
    if (!m_changedSymbols.count(row.quoteSymbol))
      continue;
    UpdateRowMultipliers(row);
    CalculateRowPL(row);
    RedrawRow(FindDisplayIndex(&row));
    ++repriced;
  }
  m_changedSymbols.clear();
  // The time is taken after the work, so the break before the next pass does not include this
  // one's own duration.
  m_lastPandL = plat::GetSystemTimeAsFileTime();
  const plat::FileTime elapsed = m_lastPandL - started;
  if (m_passCount % 10000 == 0 || elapsed > kFlexPLSlowPass)
    BugOutLog(4, kFlexPLSource, __LINE__,
              "CFlexPL::UpdateDisplay update %ld - Update P&L took %f seconds for %ld symbols.",
              static_cast<long>(m_passCount), FlexPLSeconds(elapsed), repriced);
  m_pandlRunning = false;
}

// The notice carries a position in the station's main list; one past its end, or an entry that is
// null, is ignored.
void CFlexPL::OnSecurityPriceChange(plat::WParam index) {
  Securities *securities = m_station.PLSecurities();
  if (!securities || index >= securities->MainList().size())
    return;
  if (const Security *security = securities->MainList()[index])
    OnSymbolPriceChange(security->GetSymbol());
}

// The symbol is noted before the time is checked, so nothing is lost when the pass waits. A notice
// 2 seconds after the last pass only marks it pending; one after 4 seconds runs it at once, with
// all symbols gathered meanwhile.
void CFlexPL::OnSymbolPriceChange(const std::string &symbol) {
  m_changedSymbols.insert(symbol);
  if (plat::GetSystemTimeAsFileTime() - m_lastPandL <= kFlexPLPriceBreak)
    m_pandlPending = true;
  else
    UpdatePandL();
}

// Only marks the rows for a rebuild when the order passes the filters; no figure changes here. The
// other account lets an order through whose own account the filter would refuse.
bool CFlexPL::OnOrderPositionChange(const FlexPLOrder &order, const std::string &otherAccount) {
  std::optional<FlexPLCustomerIds> ids;
  if (!order.account.empty())
    ids = m_orders.CustomerIds(order.account);
  const bool matches =
      MatchesFilters(order.branch, order.trader, order.account, order.symbol, ids ? &ids->ownerId : nullptr,
                     ids ? &ids->brokerId : nullptr, otherAccount, nullptr);
  if (matches)
    m_rebuildPending = true;
  return matches;
}

// ---- the list

bool CFlexPL::RowLess(const FlexPLRow &a, const FlexPLRow &b, int column, bool ascending) {
  // Descending order swaps the operands instead of negating the result. Equal rows are then less
  // in neither direction, as the sort and the search for a row's place both require.
  const FlexPLRow &x = ascending ? a : b;
  const FlexPLRow &y = ascending ? b : a;
  const auto vwap = [](const FlexPLRow &row) { return row.security ? row.security->GetVwap() : 0.0; };
  switch (column) {
  case kColInstr:
    return x.instruction < y.instruction;
  case kColExQuan:
    return x.quantity < y.quantity;
  case kColExPrice:
    return x.averagePrice < y.averagePrice;
  case kColExMoney:
    return x.money < y.money;
  case kColOrderName:
    return x.orderName < y.orderName;
  case kColCust:
    return x.account < y.account;
  case kColSeq:
    // The sequence is kept as text but compared as a number, so 9 comes before 10; an empty one
    // reads as 0.
    return std::atol(x.sequence.c_str()) < std::atol(y.sequence.c_str());
  case kColSymbolQuotes:
    return x.quoteSymbol < y.quoteSymbol;
  case kColPL:
    return x.profitLoss < y.profitLoss;
  case kColVwap:
    return vwap(x) < vwap(y);
  case kColPLBase:
    return x.profitLossBase < y.profitLossBase;
  case kColCurrency:
    return x.currencyText < y.currencyText;
  case kColFxRate:
    return x.conversionText < y.conversionText;
  case kColOwnerId:
    return x.ownerId < y.ownerId;
  case kColIbId:
    return x.brokerId < y.brokerId;
  default:
    return x.displaySymbol < y.displaySymbol;
  }
}

void CFlexPL::OnSortRequest(int column, bool ascending) {
  if (column < 0 || column >= kColumns)
    return;
  // The sort is stable, so equal rows keep their earlier order, and sorting by account and then by
  // symbol leaves the accounts in order within each symbol.
  std::stable_sort(m_display.begin(), m_display.end(), [column, ascending](const FlexPLRow *a, const FlexPLRow *b) {
    return RowLess(*a, *b, column, ascending);
  });
  ShowRows();
}

int CFlexPL::FindDisplayIndex(const FlexPLRow *row) const {
  const auto found = std::find(m_display.begin(), m_display.end(), row);
  return found == m_display.end() ? -1 : static_cast<int>(found - m_display.begin());
}

void CFlexPL::RedrawRow(int index) {
  // FindDisplayIndex gives -1 for a row that is not listed, and the list control may hold fewer
  // rows than m_display; either way nothing is written.
  if (index < 0 || index >= static_cast<int>(m_display.size()) || index >= m_list.GetRowCount())
    return;
  WriteRow(index, *m_display[static_cast<size_t>(index)]);
}

bool CFlexPL::IsSymbolListed(const std::string &symbol) const {
  return std::any_of(m_display.begin(), m_display.end(),
                     [&symbol](const FlexPLRow *row) { return row->quoteSymbol == symbol; });
}

std::string CFlexPL::GetCellText(const FlexPLRow &row, int column) const {
  switch (column) {
  case kColSymbol:
    return row.displaySymbol;
  case kColInstr:
    return row.instruction;
  case kColExQuan: {
    // Quantities beyond 32 bits are shown whole rather than wrapped.
    const double q = std::trunc(row.quantity);
    // The range is tested before the cast because converting a double that does not fit into 32
    // bits is undefined.
    if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
      return dov::FormatWholeNumber(q, true);
    return dov::FormatInteger(static_cast<int32_t>(q), true);
  }
  case kColExPrice:
    if (FlexPLIsCurrency(row.security))
      return dov::FormatDoubleTrimmed(row.averagePrice);
    return dov::FormatDecimal(row.averagePrice, m_avgDecimals, true, false);
  case kColExMoney:
    return dov::FormatMoney2(row.money + row.secondMoney, true);
  case kColOrderName:
    return row.orderName.substr(0, 127);
  case kColCust:
    return row.account;
  case kColSeq:
    return row.sequence;
  case kColSymbolQuotes:
    return row.quoteSymbol;
  case kColPL:
    return dov::FormatMoney2(row.profitLoss + row.secondProfitLoss, true);
  case kColVwap:
    return row.security ? dov::FormatMoney2(row.security->GetVwap(), false) : "0";
  case kColPLBase:
    // Each leg was converted at its own rate beforehand, so the two can be added even when their
    // currencies differ.
    return dov::FormatMoney2(row.profitLossBase + row.secondProfitLossBase, true);
  case kColCurrency:
    return row.currencyText;
  case kColFxRate:
    return row.conversionText;
  case kColOwnerId:
    return row.ownerId;
  case kColIbId:
    return row.brokerId;
  default:
    return {};
  }
}

void CFlexPL::WriteRow(int index, const FlexPLRow &row) {
  for (int column = 0; column < kColumns; ++column)
    m_list.SetCellText(index, column, GetCellText(row, column));
  // The sign of the first quantity picks the colour, so a pair is coloured by its tracked leg.
  m_list.SetRowColor(index, row.quantity > 0   ? m_colors.longPos
                            : row.quantity < 0 ? m_colors.shortPos
                                               : m_colors.flatPos);
}

void CFlexPL::ShowRows() {
  // The rows the user chose stay chosen across a rebuild.
  std::set<std::string> chosen;
  // The keys are read before the rows are deleted, since the indexes mean nothing afterwards.
  for (const int row : m_list.GetSelectedRows())
    chosen.insert(m_list.GetRowKey(row));
  m_list.SetRedraw(false);
  m_list.DeleteAllRows();
  for (size_t i = 0; i < m_display.size(); ++i) {
    const FlexPLRow &row = *m_display[i];
    // The key is made of what identifies a row, not of its index, so the same row is recognised
    // after a rebuild or a sort. The separator keeps neighbouring fields apart: "AB" with "C"
    // differs from "A" with "BC".
    const int index = m_list.InsertRow(static_cast<int>(i), row.quoteSymbol + "\x01" + row.displaySymbol + "\x01" +
                                                                row.account + "\x01" + row.orderName + "\x01" +
                                                                row.instruction + "\x01" + row.sequence);
    WriteRow(index, row);
    if (!chosen.empty() && chosen.count(m_list.GetRowKey(index)))
      m_list.SelectRow(index, true);
  }
  m_list.SetRedraw(true);
  ShowEntries();
}

// The figure counts the rows on display, so flat rows that were hidden are not in it.
void CFlexPL::ShowEntries() {
  if (HasSurface())
    Surface().SetText(kEntries, dov::FormatInteger(static_cast<int32_t>(m_display.size()), false));
}

} // namespace qel

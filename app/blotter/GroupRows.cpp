/*
 * Turns the figures of baskets, lists, order lists, pairs and spreads into the cell texts,
 * summaries, colours and state flags of their blotter rows. A row holds only its model object's
 * key and asks BlotterGroups for the figures again on each question, so a vanished object gives
 * default figures. UpdateState sets the open, done and cancelled flags from those figures, and
 * status cells later read the flags, so a status is as fresh as the last update. The factory at
 * the end looks up the group's key for an order and builds the matching row under the manager's
 * root.
 */
#include "app/blotter/GroupRows.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>
#include <span>

#include "app/blotter/olvItemManager.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kGroupSource = "olvGroupRow";
constexpr size_t kGroupCellLimit = 127;
constexpr size_t kGroupSummaryLimit = 128;

// The limit counts bytes of the string, and the cut falls at the end, so callers put the part that
// matters most first.
std::string CutGroupText(std::string text, size_t limit) {
  if (text.size() > limit)
    text.resize(limit);
  return text;
}

// Removes the thousands commas that price formatting may add: "1,234.50" becomes "1234.50".
std::string GroupWithoutSeparators(std::string text) {
  std::erase(text, ',');
  return text;
}

// A count as "%d", empty when 0.
std::string GroupCountOrEmpty(int64_t value) { return value == 0 ? std::string() : fmt::format("{}", value); }

// Today's order date code from the system date (UTC).
std::string GroupTodayDateCode() {
  plat::SystemTime now{};
  plat::GetSystemTime(now);
  // The three date parts are packed as yyyymmdd before encoding: 7 March 2024 gives 20240307.
  return EncodeDateCode(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
}

// A pair leg's figure pair added; "0" for a zero leg.
std::string PairLegSum(const std::array<int64_t, 2> &counts) {
  const double sum = static_cast<double>(counts[0]) + static_cast<double>(counts[1]);
  return sum == 0 ? std::string("0") : dov::FormatWholeNumber(sum, false);
}

} // namespace

std::string FormatPercentDone(double percent) {
  if (!std::isfinite(percent))
    return "0";
  std::string text = fmt::format("{:.1f}", percent);
  if (text == "0.0" || text == "-0.0")
    return "0";
  // No leading zero before the point: ".5", "-.5".
  if (text.rfind("0.", 0) == 0)
    text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0)
    text.erase(1, 1);
  return text;
}

// Shows a time of today as hour and minute and an earlier one as month, day and two-digit year: 7
// March 2024 gives "03/07/24", five past nine today "09:05". Both arguments must be on the same
// clock, since they are compared directly. A missing or unconvertible time gives "0/0/0".
std::string FormatGroupTime(int64_t time, int64_t todayStart) {
  if (time == 0)
    return "0/0/0";
  plat::SystemTime when{};
  if (!plat::FileTimeToSystemTime(static_cast<plat::FileTime>(time), when))
    return "0/0/0";
  if (time < todayStart)
    return fmt::sprintf("%02d/%02d/%02d", when.wMonth, when.wDay, when.wYear - 2000);
  return fmt::sprintf("%02d:%02d", when.wHour, when.wMinute);
}

// Year first and zero-padded, so keys sort as text in date order, and a missing time's "00000000"
// sorts before real dates.
std::string FormatGroupDate(int64_t time) {
  plat::SystemTime when{};
  if (time == 0 || !plat::FileTimeToSystemTime(static_cast<plat::FileTime>(time), when))
    return "00000000";
  return fmt::sprintf("%04d%02d%02d", when.wYear, when.wMonth, when.wDay);
}

// Child order decides: the first child whose colour is not the manager's background wins, and
// later ones are not looked at. Without such a child the background itself comes back.
uint32_t FirstDifferentChildBackColor(const olvItem &row) {
  const uint32_t background = row.GetManager().GetColor(kColorBackground);
  for (int i = 0; i < row.GetChildCount(); ++i)
    if (olvItem *child = row.GetChild(i)) {
      const uint32_t color = child->GetBackColor();
      if (color != background)
        return color;
    }
  return background;
}

// A row without children is not struck out, although the loop alone would say it is. Null children
// are passed over.
bool AllChildrenStruckOut(const olvItem &row) {
  if (row.GetChildCount() == 0)
    return false;
  for (int i = 0; i < row.GetChildCount(); ++i) {
    olvItem *child = row.GetChild(i);
    if (child && !child->IsStruckOut())
      return false;
  }
  return true;
}

// --- olvGroupRow

int olvGroupRow::GetStateFromFlags() const {
  // Done is tested before cancelled, so it wins if both flags are set. A row with neither flag
  // reports 1, the same as an open one.
  if (IsDone())
    return 2;
  if (IsCancelled())
    return 3;
  return 1;
}

// Reads the type cell of each child and combines the answers: stock only gives "S", options only
// "O", both "S/O". Other types are ignored, and a row with neither gives an empty text.
std::string olvGroupRow::ChildSecurityTypes() {
  bool stock = false;
  bool option = false;
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    const std::string type = child->GetText(olvColumn::kSecType);
    stock = stock || type == "S";
    option = option || type == "O";
  }
  if (stock)
    return option ? "S/O" : "S";
  return option ? "O" : "";
}

// One child that is not ticketed is enough to keep the colour class passed in; the ticketed colour
// replaces it only when the loop finds none.
int olvGroupRow::TicketedOr(int colorClass) {
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (child && !child->IsTicketed())
      return colorClass;
  }
  return kColorTicketedOrder;
}

// A route without an entry in the destination names is shown under its own code.
std::string olvGroupRow::RouteName(const std::string &route) const {
  auto it = m_context.destinationNames.find(route);
  return it == m_context.destinationNames.end() ? route : it->second;
}

// Writes the three flags together, so a flag from an earlier state can't linger beside the new
// one.
void olvGroupRow::SetStateFlags(bool open, bool done, bool cancelled) {
  Set(kOpen, open);
  Set(kDone, done);
  Set(kCancelled, cancelled);
}

// Answers the columns that pairs and spreads fill alike. No value means the column is not among
// them and the caller must go on with its own switch; an empty text is a real answer and ends the
// search.
std::optional<std::string> olvGroupRow::LegGroupCell(const LegGroupNames &names, int column) const {
  switch (column) {
  case olvColumn::kStation:
  case olvColumn::kEnteringStation:
  case olvColumn::kTrader:
    return names.station;
  case olvColumn::kSide:
  case olvColumn::kInstr:
    return names.word;
  case olvColumn::kNameKey:
    return fmt::sprintf("%s_%s_%s", names.keyKind, names.id, names.station);
  case olvColumn::kDateKey:
    return FormatGroupDate(names.creationTime);
  case olvColumn::kOrderName:
    return names.branch + "-" + names.station + "-" + names.id;
  case olvColumn::kBranch:
    return names.branch;
  case olvColumn::kTime:
    return FormatGroupTime(names.creationTime, m_context.todayStart);
  case olvColumn::kID:
    return names.id;
  default:
    return std::nullopt;
  }
}

// --- baskets, lists and order lists

GroupRowFigures olvGroupFamilyRow::Figures() {
  GroupRowFigures figures;
  // Defaults are returned when the object has gone, so callers can format the result without a
  // check, but they can't tell it from a group whose figures are all zero.
  if (!m_groups.GetGroupFigures(GetKind(), m_modelKey, figures))
    return GroupRowFigures{};
  return figures;
}

// A zero total gives 0 instead of dividing by it. Executed 2500 of 10000 gives 25.
double olvGroupFamilyRow::PercentOf(double executed, double total) {
  return total == 0 ? 0.0 : executed / total * 100.0;
}

std::string olvGroupFamilyRow::SentPart(int64_t sent, int64_t total) {
  if (total == 0)
    return {};
  const double percent = static_cast<double>(sent) / static_cast<double>(total) * 100.0;
  // The part starts with two spaces because it is appended directly to the text before it: 250 of
  // 1000 gives "  25.0% sent". The test is on the unrounded percentage, so 1 of 10000 still shows
  // as "  0.0% sent".
  return percent == 0 ? std::string() : fmt::sprintf("  %.1f%% sent", percent);
}

// Joins the head, the description, the share count and the sent part in that order, then cuts. A
// long description therefore pushes out the sent part first.
std::string olvGroupFamilyRow::Summary(std::string head, const GroupRowFigures &f, const std::string &shares,
                                       int64_t sentOf) {
  if (!f.description.empty())
    head += " " + f.description;
  head += shares;
  head += SentPart(f.sentQuantity, sentOf);
  return CutGroupText(std::move(head), kGroupSummaryLimit);
}

bool olvGroupFamilyRow::FiguresForState(GroupRowFigures &f) {
  // On a child's refresh (the other children standing, the row's kept
  // values just dropped) the figures alone give the state: the children are
  // read only without them.
  if (Has(kChildrenCurrent)) {
    if (m_groups.GetGroupFigures(GetKind(), m_modelKey, f))
      return true;
    // With the object gone, the base class works out the state from the children instead. The
    // false result tells the caller to leave those flags alone.
    olvItem::UpdateState();
    return false;
  }
  // The base update has to run before the caller sets its flags, so that the state from the
  // group's own figures is the one that remains.
  olvItem::UpdateState();
  return m_groups.GetGroupFigures(GetKind(), m_modelKey, f);
}

// Anything still open keeps the row open, whatever was executed. With nothing open, one executed
// share makes it done, and it is cancelled only when none was executed and the cancels reach the
// total. With a total of 1000, nothing open or executed and 400 cancelled, no flag is set. Lists
// pass their target quantity as the total, order lists their share total.
void olvGroupFamilyRow::SetListState(const GroupRowFigures &f, int64_t total) {
  const bool open = f.openQuantity > 0;
  const bool done = !open && f.executedQuantity >= 1;
  const bool cancelled = !open && f.executedQuantity < 1 && f.cancelledQuantity >= total;
  SetStateFlags(open, done, cancelled);
}

// The flags settle "Done" and "Cxl"; only for other rows does the executed count choose between
// "Open" and "Partial".
std::string olvGroupFamilyRow::StatusCell(const GroupRowFigures &f) {
  if (IsDone())
    return "Done";
  if (IsCancelled())
    return "Cxl";
  return f.executedQuantity < 1 ? "Open" : "Partial";
}

// The cells the three kinds share; each kind answers its own first.
std::string olvGroupFamilyRow::CommonCell(const GroupRowFigures &f, int column) {
  switch (column) {
  case olvColumn::kNameKey:
    return KeyName(f);
  case olvColumn::kDateKey:
    return fmt::format("{}", f.creationDate);
  case olvColumn::kTrader:
    return f.station;
  case olvColumn::kStation:
  case olvColumn::kEnteringStation:
    return f.station;
  case olvColumn::kBranch:
    return f.branch;
  case olvColumn::kTime:
    return FormatGroupTime(f.creationTime, m_context.todayStart);
  case olvColumn::kQuan:
    return fmt::format("{}", f.shareTotal);
  case olvColumn::kAcct:
    return f.customer;
  case olvColumn::kLvsQuan:
  case olvColumn::kWorkingQuan:
    return GroupCountOrEmpty(f.openQuantity);
  case olvColumn::kExQuan:
    return GroupCountOrEmpty(f.executedQuantity);
  case olvColumn::kCxlQuan:
    return GroupCountOrEmpty(f.cancelledQuantity);
  case olvColumn::kID:
    return f.id;
  case olvColumn::kStatus:
    return StatusCell(f);
  case olvColumn::kCurrency:
    return m_groups.GetDocumentCurrency();
  case olvColumn::kSecType:
    return ChildSecurityTypes();
  case olvColumn::kPrice:
    // Progress is measured by value, not by shares: an executed value of 5000 against a target
    // value of 20000 reads "25.0% done".
    return FormatPercentDone(PercentOf(f.executedValue, f.targetValue)) + "% done";
  case olvColumn::kExPrice: {
    if (f.executedValue == 0)
      return {};
    // In a group row this column holds the executed money, not an average price. The rate runs
    // from USD to the document's currency, so the value is taken to be in dollars.
    const double rate = m_groups.GetUsdRate(m_groups.GetDocumentCurrency());
    return GroupWithoutSeparators(dov::FormatPrice4(f.executedValue * rate, false));
  }
  default:
    return {};
  }
}

// Registration follows visibility: each showing registers the main window under the row's kind and
// key, and hiding removes it under the same pair.
void olvGroupFamilyRow::OnPageVisibilityChanged(bool visible) {
  if (visible)
    m_groups.RegisterMainWindow(GetKind(), m_modelKey);
  else
    m_groups.RemoveMainWindow(GetKind(), m_modelKey);
}

std::string olvBasket::KeyName(const GroupRowFigures &f) const { return fmt::sprintf("Basket_%s_%s", f.id, f.station); }

// Reads the figures once, so the parts of a cell agree with each other. Columns a basket treats
// differently are answered here and the rest fall through to CommonCell; the cut at the end covers
// both.
std::string olvBasket::GetText(int column) {
  const GroupRowFigures f = Figures();
  std::string text;
  switch (column) {
  case olvColumn::kSide:
  case olvColumn::kInstr:
    text = f.sideWord;
    break;
  case olvColumn::kOrderName:
    text = EncodeDateCode(f.creationDate) + "-" + f.branch + "-" + f.station + "_" + f.id;
    break;
  case olvColumn::kSymbol:
    text = (f.description.empty() ? KeyName(f) : f.description) + " " + f.id;
    break;
  case olvColumn::kPrice: {
    const double percent = PercentOf(f.executedValue, f.targetValue);
    text = FormatPercentDone(percent) + "% done";
    // Only a basket that has reached its target value adds the stored money in brackets. The test
    // uses the exact percentage, so 99.96 shows as "100.0% done" without the money.
    if (percent >= 100)
      text += " ($" + dov::FormatPrice4(f.storedMoney, false) + " )";
    break;
  }
  case olvColumn::kLvsQuan:
  case olvColumn::kWorkingQuan:
    // Shows "0" for a basket with nothing open, where the shared cell would be blank.
    text = fmt::format("{}", f.openQuantity);
    break;
  case olvColumn::kExPrice: {
    double money = 0;
    // A basket originated elsewhere whose committed quantity equals its executed quantity shows
    // the executed value. Otherwise the stored money is preferred, and a stored money of 0 counts
    // as none and falls back to the executed value.
    if (!f.originatedHere && f.committedQuantity == f.executedQuantity)
      money = f.executedValue;
    else if (f.storedMoney != 0)
      money = f.storedMoney;
    else
      money = f.executedValue;
    const double rate = m_groups.GetUsdRate(m_groups.GetDocumentCurrency());
    text = GroupWithoutSeparators(dov::FormatPrice4(rate * money, false));
    break;
  }
  case olvColumn::kSecType:
    text = "S";
    break;
  default:
    text = CommonCell(f, column);
    break;
  }
  return CutGroupText(std::move(text), kGroupCellLimit);
}

std::string olvBasket::GetSummary() {
  const GroupRowFigures f = Figures();
  // The share count is left out when it is 0, and the sent percentage is measured against the
  // target quantity, not against the share total shown beside it.
  return Summary(fmt::sprintf("Basket: %s_%s_%s %s for %s", f.branch, f.station, f.id, f.sideWord, f.customer), f,
                 f.shareTotal != 0 ? fmt::format("  {} shares", f.shareTotal) : std::string(), f.targetQuantity);
}

void olvBasket::OnDoubleClick() { m_groups.OpenGroupWindow(kOlvBasket, m_modelKey); }

void olvBasket::UpdateState() {
  GroupRowFigures f;
  if (!FiguresForState(f))
    return;
  // A basket row is either open or done, never cancelled. With nothing left it still counts as
  // open until something has been executed, so leaves 0 and executed 0 is open, leaves 0 and
  // executed 100 is done.
  const bool open = f.leavesQuantity > 0 || f.executedQuantity <= 0;
  SetStateFlags(open, !open, false);
}

void olvBasket::ChangePricesByCents(int cents, bool confirm) {
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    DotOrder *order = child ? child->GetOrder() : nullptr;
    if (!order)
      continue;
    const std::string priceText = order->GetPriceText();
    auto price = dov::ReadPrice(priceText, "basket order price", dov::ReadMode::kPrefix);
    if (!price) {
      // A market order or a price that is no number keeps its price.
      BugOutLog(3, kGroupSource, __LINE__, "olvBasket::ChangePricesByCents(%s) %s", order->GetOrderKey().c_str(),
                price.error().Describe().c_str());
      continue;
    }
    m_groups.ChangeOrderPrice(*order, dov::FormatPriceText(*price + cents * 0.01), confirm);
  }
}

std::string olvLizt::KeyName(const GroupRowFigures &f) const { return fmt::sprintf("List_%s_%s", f.id, f.station); }

std::string olvLizt::GetText(int column) {
  const GroupRowFigures f = Figures();
  std::string text;
  switch (column) {
  case olvColumn::kOrderName:
    // Uses today's date code, not the list's creation date, so the name of an older list changes
    // with the day.
    text = GroupTodayDateCode() + "-" + f.branch + "-" + f.station + "_" + f.id;
    break;
  case olvColumn::kSymbol:
    text = f.description.empty() ? KeyName(f) : f.description;
    break;
  default:
    text = CommonCell(f, column);
    break;
  }
  return CutGroupText(std::move(text), kGroupCellLimit);
}

std::string olvLizt::GetSummary() {
  const GroupRowFigures f = Figures();
  return Summary(fmt::sprintf("List: %s_%s_%s for %s", f.branch, f.station, f.id, f.customer), f, {}, f.targetQuantity);
}

void olvLizt::OnDoubleClick() { m_groups.OpenGroupWindow(kOlvLizt, m_modelKey); }

void olvLizt::UpdateState() {
  if (GroupRowFigures f; FiguresForState(f))
    SetListState(f, f.targetQuantity);
}

bool olvLizt::AllOrdersAreParentOrders() { return Figures().allOrdersAreParentOrders; }

std::string olvOrderList::KeyName(const GroupRowFigures &f) const { return fmt::sprintf("OrderList_%s", f.id); }

std::string olvOrderList::GetText(int column) {
  const GroupRowFigures f = Figures();
  std::string text;
  switch (column) {
  case olvColumn::kOrderName:
    text = GroupTodayDateCode() + "-" + f.branch + "-" + f.id;
    break;
  case olvColumn::kSymbol:
    // The fallback name ends in the branch, unlike KeyName, which carries the id alone.
    text = f.description.empty() ? fmt::sprintf("OrderList_%s_%s", f.id, f.branch) : f.description;
    break;
  // These two stay blank on purpose of the case: without it they would reach CommonCell and show
  // the creation date and the station.
  case olvColumn::kDateKey:
  case olvColumn::kTrader:
    break;
  default:
    text = CommonCell(f, column);
    break;
  }
  return CutGroupText(std::move(text), kGroupCellLimit);
}

std::string olvOrderList::GetSummary() {
  const GroupRowFigures f = Figures();
  return Summary(fmt::sprintf("OrderList: %s_%s for %s", f.branch, f.id, f.customer), f, {}, f.shareTotal);
}

// Works from fresh figures, not the flags. Open shares come first, then executed ones, then
// cancels; a list with none of the three takes the open colour. TicketedOr has the last word.
int olvOrderList::GetColorClass() {
  const GroupRowFigures f = Figures();
  int colorClass = kColorCxlOrder;
  if (f.openQuantity > 0)
    colorClass = kColorOrderListOrder;
  else if (f.executedQuantity > 0)
    colorClass = kColorDoneOrder;
  else if (f.cancelledQuantity <= 0)
    colorClass = kColorOpenOrder;
  return TicketedOr(colorClass);
}

void olvOrderList::UpdateState() {
  if (GroupRowFigures f; FiguresForState(f))
    SetListState(f, f.shareTotal);
}

// --- pairs

PairRowFigures olvPair::Figures() {
  PairRowFigures figures;
  if (!m_groups.GetPairFigures(m_modelKey, figures))
    return PairRowFigures{};
  return figures;
}

std::string olvPair::GetText(int column) {
  const PairRowFigures f = Figures();
  const PairLegFigures &first = f.legs[0];
  const PairLegFigures &second = f.legs[1];
  // The columns shared with spreads are tried first, so the switch below sees only those
  // LegGroupCell left unanswered.
  if (std::optional<std::string> named =
          LegGroupCell({"PAIR", "Pair", f.branch, f.station, f.id, f.creationTime}, column))
    return CutGroupText(std::move(*named), kGroupCellLimit);
  std::string text;
  switch (column) {
  case olvColumn::kDest:
    text = RouteName(first.route) + "/" + RouteName(second.route);
    break;
  case olvColumn::kSymbol:
    if (!f.name.empty()) {
      text = f.name;
    } else {
      // An unnamed pair is spelled out from its legs and any hedge currencies: legs AAA and BBB
      // with EUR give "AAA/BBB/EUR".
      text = first.symbol + "/" + second.symbol;
      for (const std::string &currency : f.hedgeCurrencies)
        if (!currency.empty())
          text += "/" + currency;
    }
    break;
  case olvColumn::kPrice:
    if (f.defined)
      text = "Req'd: " + GroupWithoutSeparators(dov::FormatPrice4(f.requiredSpread, false));
    break;
  case olvColumn::kTIF:
    text = "DAY";
    break;
  case olvColumn::kAcct:
    // Two legs on the same account show it once.
    text = first.account;
    if (second.account != first.account)
      text += "/" + second.account;
    break;
  case olvColumn::kLvsQuan:
  case olvColumn::kWorkingQuan:
    // Only the first open count of each leg is shown, while the executed and cancelled cells add
    // both counts: executed counts of 300 and 200 against 0 and 0 read "500-0".
    text = fmt::format("{}-{}", first.open[0], second.open[0]);
    break;
  case olvColumn::kExQuan:
    text = PairLegSum(first.executed) + "-" + PairLegSum(second.executed);
    break;
  case olvColumn::kExPrice:
    if (f.defined)
      text = "Real: " + f.executedSpreadText;
    break;
  case olvColumn::kCxlQuan:
    text = PairLegSum(first.cancelled) + "-" + PairLegSum(second.cancelled);
    break;
  case olvColumn::kStatus:
    text = IsDone() ? "Done" : IsCancelled() ? "Cxl" : "Open";
    break;
  case olvColumn::kSecType:
    text = ChildSecurityTypes();
    break;
  default:
    break;
  }
  return CutGroupText(std::move(text), kGroupCellLimit);
}

std::string olvPair::GetSummary() {
  const PairRowFigures f = Figures();
  std::string text =
      f.defined ? f.statusText : fmt::sprintf("Pair: %s for %s/%s", f.secondName, f.legs[0].account, f.legs[1].account);
  return CutGroupText(std::move(text), kGroupSummaryLimit);
}

void olvPair::OnDoubleClick() { m_groups.ShowPairDetails(m_modelKey); }

void olvPair::OnPageVisibilityChanged(bool visible) {
  // A pair the collection no longer holds is neither registered nor removed.
  if (!m_groups.ContainsPair(m_modelKey))
    return;
  if (visible)
    m_groups.RegisterMainWindow(kOlvPair, m_modelKey);
  else
    m_groups.RemoveMainWindow(kOlvPair, m_modelKey);
}

void olvPair::UpdateState() {
  // As a list's row: on a child's refresh the figures alone give the state.
  PairRowFigures f;
  if (Has(kChildrenCurrent)) {
    if (!m_groups.GetPairFigures(m_modelKey, f)) {
      olvItem::UpdateState();
      return;
    }
  } else {
    olvItem::UpdateState();
    if (!m_groups.GetPairFigures(m_modelKey, f))
      return;
  }
  // An active pair is open even with no open shares, and either of a leg's two open counts is
  // enough to keep it open.
  bool open = f.active;
  for (const PairLegFigures &leg : f.legs)
    open = open || leg.open[0] > 0 || leg.open[1] > 0;
  // Only the second executed count of each leg decides the state, unlike the cell, which adds
  // both.
  const int64_t executed = f.legs[0].executed[1] + f.legs[1].executed[1];
  const bool complete = f.status == kPairStatusComplete;
  // Done and cancelled both need the complete status, and the executed count separates them. A
  // pair that is not open and not complete gets none of the three flags.
  SetStateFlags(open, !open && complete && executed >= 1, !open && complete && executed <= 0);
}

// --- spreads

SpreadRowFigures olvSpreadOrder::Figures() {
  SpreadRowFigures figures;
  if (!m_groups.GetSpreadFigures(m_modelKey, figures))
    return SpreadRowFigures{};
  return figures;
}

bool olvSpreadOrder::ReadPriceText(const std::string &text, double &value) {
  auto price = dov::ReadPrice(text, "spread price", dov::ReadMode::kPrefix);
  if (!price) {
    // Cells and colours ask for the price again and again, so a refused text is logged once and
    // remembered; a different refused text is logged anew. "MKT" and an empty price are expected
    // and not logged.
    if (text != m_refusedPrice && !text.empty() && text != "MKT") {
      BugOutLog(3, kGroupSource, __LINE__, "olvSpreadOrder(%s) %s", m_modelKey.c_str(),
                price.error().Describe().c_str());
      m_refusedPrice = text;
    }
    return false;
  }
  value = *price;
  return true;
}

// The sign becomes a word: a negative price shows its size with "Debit", a positive one with
// "Credit". "MKT", zero and unreadable texts are shown as they came.
std::string olvSpreadOrder::PriceCell(const std::string &text) {
  double price = 0;
  if (text == "MKT" || !ReadPriceText(text, price) || price == 0)
    return text;
  return dov::FormatPriceText(std::fabs(price)) + (price < 0 ? " Debit" : " Credit");
}

std::string olvSpreadOrder::GetText(int column) {
  // Columns outside the known range are answered before any figures are fetched.
  if (column < olvColumn::kFirstHidden || column > olvColumn::kSecType)
    return {};
  SpreadRowFigures f = Figures();
  if (std::optional<std::string> named =
          LegGroupCell({"SPREAD", "Spread", f.branch, f.station, f.groupId, f.creationTime}, column))
    return *named;
  std::string text;
  switch (column) {
  case olvColumn::kSecurityKey:
    text = f.underlying;
    break;
  case olvColumn::kDest:
    if (olvItem *leg = GetChild(0))
      text = leg->GetText(olvColumn::kDest);
    break;
  case olvColumn::kQuan:
    text = fmt::format("{}", f.quantity);
    break;
  case olvColumn::kSymbol:
    // The underlying is worked out the first time the symbol is asked for. The figures are a copy,
    // so they must be read again to pick up the result.
    if (f.underlying.empty()) {
      m_groups.UpdateSpreadUnderlying(m_modelKey);
      f = Figures();
    }
    text = fmt::sprintf("%s - %s", f.underlying, f.legSymbols);
    break;
  case olvColumn::kPrice:
    text = PriceCell(f.priceText);
    break;
  case olvColumn::kTIF:
    text = f.timeInForce;
    break;
  case olvColumn::kAcct:
    text = f.customer;
    break;
  case olvColumn::kLvsQuan:
  case olvColumn::kWorkingQuan:
    text = GroupCountOrEmpty(f.leaves);
    break;
  case olvColumn::kExQuan:
    text = GroupCountOrEmpty(f.executed);
    break;
  case olvColumn::kExPrice:
    if (f.netExecutedPrice != 0)
      text = dov::FormatPriceText(std::fabs(f.netExecutedPrice)) + (f.netExecutedPrice < 0 ? " Debit" : " Credit");
    break;
  case olvColumn::kCxlQuan:
    text = GroupCountOrEmpty(f.cancelled);
    break;
  case olvColumn::kStatus:
    text = IsDone() ? "Done" : IsCancelled() ? "Cxl" : f.executed < 1 ? "Open" : "Partial";
    break;
  case olvColumn::kSecType:
    // A spread counts as options until a leg reports stock, which makes it "S/O".
    text = "O";
    for (int i = 0; i < GetChildCount(); ++i)
      if (olvItem *leg = GetChild(i); leg && leg->GetText(olvColumn::kSecType) == "S")
        text = "S/O";
    break;
  default:
    break;
  }
  return text;
}

std::string olvSpreadOrder::GetSummary() {
  const SpreadRowFigures f = Figures();
  std::string text = fmt::sprintf("Spread: %s for %s", f.key, f.customer);
  if (f.quantity != 0)
    text += fmt::format("  {} spreads", f.quantity);
  return CutGroupText(std::move(text), kGroupSummaryLimit);
}

int olvSpreadOrder::GetColorClass() {
  const SpreadRowFigures f = Figures();
  int colorClass = kColorOpenOrder;
  if (f.leaves > 0) {
    double price = 0;
    // While shares are left, a price above zero, shown as a credit, takes the sell colour. A
    // debit, a market price or an unreadable one keeps the open colour.
    if (f.priceText != "MKT" && ReadPriceText(f.priceText, price) && price > 0)
      colorClass = kColorOpenSellOrder;
  } else if (f.executed > 0) {
    colorClass = kColorDoneOrder;
  } else if (f.cancelled > 0) {
    colorClass = kColorCxlOrder;
  }
  return TicketedOr(colorClass);
}

void olvSpreadOrder::OnDoubleClick() {
  // A leg's double click may change the tree: walk a copy.
  const std::span<olvItem *const> children = Children().Items();
  const std::vector<olvItem *> legs(children.begin(), children.end());
  for (olvItem *leg : legs)
    if (leg)
      leg->OnDoubleClick();
}

void olvSpreadOrder::UpdateState() {
  // Unlike the other group rows, a spread runs the base update on each refresh, then replaces its
  // flags if the figures are still there.
  olvItem::UpdateState();
  SpreadRowFigures f;
  if (!m_groups.GetSpreadFigures(m_modelKey, f))
    return;
  const bool open = f.leaves > 0;
  const bool done = !open && f.executed > 0;
  // With nothing left, the executed count alone separates done from cancelled; the cancelled count
  // is not consulted.
  SetStateFlags(open, done, !open && !done);
}

// --- factory

olvItemFactory::GroupItem olvGroupRowFactory::MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) {
  // Lets through only the kinds built below and hands the others to the base factory. A new kind
  // must be added to both switches: missing from the second, it would be built as a spread.
  switch (kind) {
  case kOlvBasket:
  case kOlvLizt:
  case kOlvOrderList:
  case kOlvPair:
  case kOlvSpreadOrder:
    break;
  default:
    return olvForwardingItemFactory::MakeGroupItem(manager, kind, order);
  }
  // The lookup comes before any row is built; an order whose group is not in its collection gets
  // an empty result and no row.
  std::string key = m_groups.FindGroup(kind, order);
  if (key.empty())
    return {};
  olvItem *root = &manager.GetRoot();
  std::unique_ptr<olvItem> item;
  switch (kind) {
  case kOlvBasket:
    item = std::make_unique<olvBasket>(manager, root, m_groups, m_context, key);
    break;
  case kOlvLizt:
    item = std::make_unique<olvLizt>(manager, root, m_groups, m_context, key);
    break;
  case kOlvOrderList:
    item = std::make_unique<olvOrderList>(manager, root, m_groups, m_context, key);
    break;
  case kOlvPair:
    item = std::make_unique<olvPair>(manager, root, m_groups, m_context, key);
    break;
  default:
    item = std::make_unique<olvSpreadOrder>(manager, root, m_groups, m_context, key);
    break;
  }
  // The key is moved only now, after the row was constructed from it, so that the caller receives
  // it along with the row.
  return {std::move(item), std::move(key)};
}

} // namespace qel

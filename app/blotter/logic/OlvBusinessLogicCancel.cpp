// The blotter's cancels: each selected row cancelled the way its kind is,
// and spreads through one spread cancel element each.
#include <algorithm>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCancelSource = "olvBusinessLogic";
constexpr int kCancelBasketCommand = 20044;
constexpr int kCancelListCommand = 20060;

// A null row gives false, so callers can pass GetParent() straight in for rows that have no
// parent.
bool IsRowKind(const olvItem *row, int kind) { return row && row->GetKind() == kind; }

// The ping or spray key of a row: station, "_" and id.
std::string StationIdKey(olvItem &row) { return row.GetText(olvColumn::kStation) + "_" + row.GetText(olvColumn::kID); }

} // namespace

// A single row is dispatched by its kind and in most cases returns early. A larger selection, or a
// single row no early branch took, goes through the loop below, which cancels order by order and
// gathers spreads for CancelSpreadOrders at the end.
void olvBusinessLogic::CancelOrders(const olvRowList &rows) {
  if (rows.empty())
    return;
  if (rows.size() == 1) {
    olvItem &row = *rows.front();
    olvItem *parent = row.GetParent();
    const int kind = row.GetKind();
    if (kind == kOlvBasket || kind == kOlvLizt) {
      // Baskets and lists are not cancelled here: the group's own command is opened instead. A row
      // that yields no key opens nothing, and the method still ends.
      if (std::optional<GroupKey> key = GroupKeyOf(row))
        m_groups.OpenGroupCommand(*key, kind == kOlvBasket ? kCancelBasketCommand : kCancelListCommand);
      return;
    }
    // A leg counts as its spread. This test comes before the conditional one, so a conditional
    // order under a spread row cancels the whole spread.
    if (m_spreads.HasSpreadCollection() && (kind == kOlvSpreadOrder || IsRowKind(parent, kOlvSpreadOrder))) {
      CancelSpreadOrders(rows, true);
      return;
    }
    if (kind == kOlvConditionalOrder) {
      m_cancels.CancelConditionalOrder(row, m_cancels.ConfirmsCancel());
      return;
    }
    if (m_cancels.HasCrossCollection() && (kind == kOlvCrossOrder || IsRowKind(parent, kOlvCrossOrder))) {
      const bool ask = m_cancels.ConfirmsCancel();
      // The row's own station and id are tried first. Only when that returns false and the parent
      // is a cross row is the parent's pair tried, with the same ask value.
      if (!m_cancels.CancelCross(row.GetText(olvColumn::kStation), row.GetText(olvColumn::kID), ask) &&
          IsRowKind(parent, kOlvCrossOrder))
        m_cancels.CancelCross(parent->GetText(olvColumn::kStation), parent->GetText(olvColumn::kID), ask);
      return;
    }
    if (kind == kOlvPing)
      m_cancels.ConfirmCancelPing(StationIdKey(row));
    else if (kind == kOlvSpray)
      m_cancels.ConfirmCancelSpray(StationIdKey(row));
  }

  bool confirm = m_cancels.ConfirmsCancel();
  // One question covers the whole selection, and confirm is then cleared so the calls in the loop
  // don't ask again: five rows give one question, not five. With a single row confirm keeps its
  // value and is passed on to the order's own cancel.
  if (confirm && rows.size() > 1) {
    if (!m_trader.AskSystemYesNo("Cancel selected orders?"))
      return;
    confirm = false;
  }
  bool groupRowMet = false;
  olvRowList spreads;
  // Keeps each spread row once, compared by pointer, so selecting two legs of one spread, or a leg
  // and its spread row, adds a single entry.
  const auto addSpread = [&spreads](olvItem *row) {
    if (std::find(spreads.begin(), spreads.end(), row) == spreads.end())
      spreads.push_back(row);
  };
  for (olvItem *row : rows) {
    const int kind = row->GetKind();
    // Group rows are only noted. The other rows are still cancelled, and one message follows after
    // the loop however many group rows were met.
    if (kind == kOlvBasket || kind == kOlvLizt) {
      groupRowMet = true;
      continue;
    }
    if (kind == kOlvSpreadOrder) {
      addSpread(row);
      continue;
    }
    if (IsRowKind(row->GetParent(), kOlvSpreadOrder)) {
      addSpread(row->GetParent());
      continue;
    }
    if (kind == kOlvConditionalOrder) {
      m_cancels.CancelConditionalOrder(*row, confirm);
      continue;
    }
    DotOrder *order = row->GetOrder();
    if (!order)
      continue;
    const std::string &groupId = order->GetExtraItemG();
    // A group id starting with 'C' sends the order down the cross path, by that id rather than by
    // the order itself.
    if (!groupId.empty() && groupId.front() == 'C') {
      m_cancels.CancelCross(order->GetExtraItemS(), groupId, false);
      continue;
    }
    m_cancels.CancelOrderAsking(*order, confirm);
  }
  // Passes ask as false, since a multi-row selection has already had its question. An empty list
  // returns at once.
  CancelSpreadOrders(spreads, false);
  if (groupRowMet)
    m_trader.ShowError("Please cancel baskets, lists, and spreads separately.");
}

void olvBusinessLogic::CancelSpreadOrders(const olvRowList &rows, bool ask) {
  if (rows.empty())
    return;
  std::vector<std::pair<GroupKey, SpreadRowFacts>> spreads;
  for (olvItem *row : rows) {
    // Accepts spread rows and their legs alike; a row that is neither, or whose spread can't be
    // found, is skipped silently.
    olvItem *spreadRow = row->GetKind() == kOlvSpreadOrder ? row : row->GetParent();
    if (!IsRowKind(spreadRow, kOlvSpreadOrder))
      continue;
    const std::optional<GroupKey> key = GroupKeyOf(*spreadRow);
    if (!key)
      continue;
    std::optional<SpreadRowFacts> spread = m_spreads.FindSpread(*key);
    if (!spread)
      continue;
    // Duplicates are judged by the key in the found facts, so several legs of one spread lead to
    // one cancel and one name in the question.
    const bool known =
        std::any_of(spreads.begin(), spreads.end(), [&](const auto &held) { return held.second.key == spread->key; });
    if (!known)
      spreads.emplace_back(*key, std::move(*spread));
  }
  std::string names;
  for (const auto &[key, spread] : spreads)
    names += (names.empty() ? "" : ", ") + spread.groupId;
  if (m_cancels.ConfirmsCancel() && ask && !m_trader.AskSystemYesNo("Cancel selected spread(s)?\n" + names))
    return;

  std::string failed;
  // A failure doesn't stop the loop: if the second of three spreads fails, the third is still sent
  // and only the second is named in the error.
  for (const auto &[key, spread] : spreads)
    if (!SendSpreadCancel(key, spread))
      failed += (failed.empty() ? "" : ", ") + spread.groupId;
  if (!failed.empty()) {
    BugOutLog(1, kCancelSource, __LINE__, "olvBusinessLogic::CancelSpreadOrders: %s NOT canceled ", failed.c_str());
    m_trader.ShowError("You are not hooked up to the server.  Error sending Cancel for Spread Order(s):\n" + failed);
  }
}

// The spread's cancel to its destination; its legs are cancelled only when
// the router client took it. A field the router does not take refuses the
// cancel (logged by the door).
bool olvBusinessLogic::SendSpreadCancel(const GroupKey &key, const SpreadRowFacts &spread, const std::string *reprice) {
  const int code = m_spreads.CancelSpreadAtRouter({.destination = spread.destination,
                                                   .branch = spread.branch,
                                                   .station = spread.station,
                                                   .groupId = spread.groupId});
  if (code != RouterOutbox::kSent)
    return false;
  // Reached only once the cancel was sent, so a refused cancel records no price change. A null
  // reprice means a plain cancel, as from CancelSpreadOrders.
  if (reprice)
    m_spreads.AddSpreadPriceChange(key, *reprice);
  m_spreads.CancelSpreadLegs(key);
  return true;
}

} // namespace qel

// The checked change of one row to a price text, the cent steps over the
// selection, the change asked in a dialog and the spread's re-price.
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kPriceSource = "olvBusinessLogic";
constexpr const char *kChangeNotAllowed = "Tarv6 connection is down.  Change not allowed.";
constexpr int kChangeBasketCommand = 20046;
constexpr int kChangeListCommand = 20061;

// The number a price text begins with; nullopt (logged) when it has none.
std::optional<double> LeadingPrice(const std::string &text, const char *what) {
  // Prefix mode lets words follow the number. A text without a leading number, such as "MKT",
  // gives nullopt, and callers must treat that as "no price" and not as 0.
  const dov::NumberOr<double> read = dov::ReadPrice(text, what, dov::ReadMode::kPrefix);
  if (!read) {
    BugOutLog(2, kPriceSource, __LINE__, "%s '%s' has no price (%s)", what, text.c_str(),
              dov::NumberFaultText(read.error().fault));
    return std::nullopt;
  }
  return *read;
}

bool BeginsWith(const std::string &text, char c) { return !text.empty() && text.front() == c; }

} // namespace

// A single row is sorted by kind first, because some kinds have a window or refusal of their own.
// What is not settled there, and any larger selection, must pass the loop over all rows before the
// common price window opens.
void olvBusinessLogic::ChangePrice(const olvRowList &rows) {
  if (!PassesTarv6Gate(kChangeNotAllowed) || rows.empty())
    return;
  const auto isKind = [](const olvItem *row, int kind) { return row && row->GetKind() == kind; };
  if (rows.size() == 1) {
    olvItem &row = *rows.front();
    olvItem *parent = row.GetParent();
    const int kind = row.GetKind();
    // Baskets and lists are changed as a group through a command and never reach the price window.
    // If the row gives no key nothing opens, and the method still ends here.
    if (kind == kOlvBasket || kind == kOlvLizt) {
      if (std::optional<GroupKey> key = GroupKeyOf(row))
        m_groups.OpenGroupCommand(*key, kind == kOlvBasket ? kChangeBasketCommand : kChangeListCommand);
      return;
    }
    if (m_spreads.HasSpreadCollection() && isKind(parent, kOlvSpreadOrder)) {
      m_trader.ShowMessage("Spread orders can't be changed.  Please cancel and re-enter the order.");
      return;
    }
    // The spread row itself may be re-priced, while the test above refuses the orders under it.
    // That test must look at the parent, since an order under a spread has a kind of its own.
    if (m_spreads.HasSpreadCollection() && kind == kOlvSpreadOrder) {
      ChangeItemPriceWithDialog(&row);
      return;
    }
    if (m_cancels.HasCrossCollection() && kind == kOlvCrossOrder) {
      m_trader.ShowMessage("Change Price not allowed for Cross Orders. Please cancel and re-enter.");
      return;
    }
    if (DotOrder *order = row.GetOrder()) {
      // The first letter of this item selects the refusal: 'C' refuses at once, 'F' unless the
      // time in force is "DAY". The parent-order test comes last, so it decides just for orders
      // the letters let through.
      const std::string &groupId = order->GetExtraItemG();
      const char *refusal = nullptr;
      if (BeginsWith(groupId, 'F') && order->GetTimeInForce() != "DAY")
        refusal = "Change Price not allowed for Ping Route orders.  Please cancel and re-enter.";
      else if (BeginsWith(groupId, 'C'))
        refusal = "Change Price not allowed for Cross orders.  Please cancel and re-enter.";
      else if (m_facts.IsParentOrder(*order) && m_facts.IsParentOrderFromOms(*order))
        refusal = "Change Price not allowed for Master Orders via FIX.";
      if (refusal) {
        m_trader.ShowMessage(refusal);
        return;
      }
    }
    // The row may be the conditional order or an order under it; both lead to the same conditional
    // row. If its currency is not floating, the change goes on like that of an ordinary order.
    olvItem *conditional = kind == kOlvConditionalOrder           ? &row
                           : isKind(parent, kOlvConditionalOrder) ? parent
                                                                  : nullptr;
    if (conditional && m_facts.IsForeignCurrencyFloating(*conditional)) {
      m_optionalWindows.OpenForeignCurrencyTrade(*conditional);
      return;
    }
  }
  // One unsuitable row refuses the whole selection. The loop ends before the window is opened, so
  // no part of a mixed selection gets changed.
  for (olvItem *row : rows) {
    const int kind = row->GetKind();
    DotOrder *order = row->GetOrder();
    const bool ping = order && BeginsWith(order->GetExtraItemG(), 'F');
    if (kind == kOlvBasket || kind == kOlvLizt || kind == kOlvSpreadOrder || kind == kOlvCrossOrder || ping ||
        isKind(row->GetParent(), kOlvSpreadOrder) ||
        row->GetText(olvColumn::kSide).find("CROSS") != std::string::npos) {
      m_trader.ShowError("Please change baskets, lists, spreads, crosses and/or stingy orders separately.  Ping Route "
                         "orders can't be changed and must be canceled and re-entered.");
      return;
    }
  }
  m_optionalWindows.OpenChangePriceEx(rows);
}

void olvBusinessLogic::StepPrice(const olvRowList &rows, int32_t cents, bool confirm) {
  if (!PassesTarv6Gate(kChangeNotAllowed))
    return;
  // Dividing by 100.0 and not by 100 keeps the fraction: 5 cents give 0.05, where whole-number
  // division would give 0. The sign carries the direction, so -5 takes an order from 10.25 to
  // 10.20.
  const double step = cents / 100.0;
  for (olvItem *row : rows) {
    if (DotOrder *order = row->GetOrder()) {
      // An order whose price text has no leading number is left as it is, and the loop goes on to
      // the next row. The new text is built from the number alone, so words after the old price
      // are not carried over.
      const std::optional<double> price = LeadingPrice(order->GetPriceText(), "order price");
      if (price)
        ChangeItemPrice(row, dov::FormatPriceText(*price + step), confirm);
      continue;
    }
    const int kind = row->GetKind();
    if (kind == kOlvSpreadOrder) {
      const std::optional<GroupKey> key = GroupKeyOf(*row);
      const std::optional<SpreadRowFacts> spread = key ? m_spreads.FindSpread(*key) : std::nullopt;
      if (!spread)
        continue;
      const std::optional<double> p = LeadingPrice(spread->priceText, "spread price");
      if (!p)
        continue;
      // Without the from-zero setting the step is subtracted: 5 cents take 1.50 to 1.45 and -1.50
      // to -1.55. With it the price moves away from zero on either side: 1.50 becomes 1.55 and
      // -1.50 becomes -1.55. A price of 0 has no side to move to and is left alone.
      if (!m_spreads.ChangesSpreadPriceFromZero())
        ChangeItemPrice(row, dov::FormatPriceText(*p - step), confirm);
      else if (*p != 0)
        ChangeItemPrice(row, dov::FormatPriceText(*p > 0 ? *p + step : *p - step), confirm);
    } else if (kind == kOlvBasket) {
      // A basket has no single price to add to, so the step is handed on in whole cents, not as
      // the fraction used above.
      if (std::optional<GroupKey> key = GroupKeyOf(*row))
        m_groups.StepBasketPrice(*key, cents, confirm);
    }
  }
}

// True comes back just when SendChangePrice reports success. A refusal, a declined confirmation
// and a spread all give false, so a caller can't read false as an error alone. The rules are
// tested here again because StepPrice comes straight to this method without the checks of
// ChangePrice.
bool olvBusinessLogic::ChangeItemPrice(olvItem *row, const std::string &newPrice, bool confirm) {
  if (!row || !PassesTarv6Gate(kChangeNotAllowed))
    return false;
  DotOrder *order = row->GetOrder();
  if (!order) {
    if (row->GetKind() == kOlvSpreadOrder)
      RepriceSpread(*row, newPrice, confirm);
    return false; // a spread changes once its cancel is out
  }
  const std::string &groupId = order->GetExtraItemG();
  const olvItem *parent = row->GetParent();
  // The first rule that matches gives the message, so the order of the tests decides what the user
  // reads when several apply. Nothing is built or sent before all of them are passed.
  const char *refusal = nullptr;
  if (m_facts.IsParentOrderFromOms(*order))
    refusal = "Change Price not allowed for Master Orders via FIX.";
  else if (m_spreads.HasSpreadCollection() && parent && parent->GetKind() == kOlvSpreadOrder)
    refusal = "Spread orders can't be changed.  Please cancel and re-enter the order.";
  else if (BeginsWith(groupId, 'C'))
    refusal = "Cross orders may not be modified.";
  else if (m_changes.IsExecutionOnlyBranch(order->GetBranch()))
    refusal = "Change Price not allowed for Execution-only Branches.";
  else if (BeginsWith(groupId, 'F') && order->GetTimeInForce() != "DAY")
    refusal = "Change Price not allowed for Ping Route orders.  Please cancel and re-enter.";
  if (refusal) {
    m_trader.ShowMessage(refusal);
    return false;
  }
  // "MKT" is the one text allowed without a number. Anything else must begin with a number other
  // than 0: "10.25" goes on, while "0" and a text without digits stop here.
  if (newPrice != "MKT") {
    const std::optional<double> price = LeadingPrice(newPrice, "new price");
    if (!price || *price == 0) {
      m_trader.ShowError("Order not sent.  Could not obtain real-time price.");
      return false;
    }
  }
  // The request is built before the question, because the confirmation shows that very request. A
  // declined question leaves the order untouched, as sending is the last step.
  NewOrderRequest request;
  if (!m_changes.BuildChangeRequest(*order, newPrice, request)) {
    BugOutLog(1, kPriceSource, __LINE__, "olvBusinessLogic::ChangeItemPrice() no change request for %s at %s",
              order->GetOrderKey().c_str(), newPrice.c_str());
    return false;
  }
  if (confirm && !m_changes.ConfirmTransmit(request))
    return false;
  return SendChangePrice(request, *order);
}

// The spread is re-priced by its cancel: the re-send at the new price is
// registered only once the router client took the cancel. Always false:
// nothing has changed yet.
bool olvBusinessLogic::RepriceSpread(olvItem &row, const std::string &newPrice, bool confirm) {
  const std::optional<GroupKey> key = GroupKeyOf(row);
  const std::optional<SpreadRowFacts> spread = key ? m_spreads.FindSpread(*key) : std::nullopt;
  if (!spread)
    return false;
  // The helper accepts a leading '-', so "-1.50" passes as a debit of 1.50, while "0" is refused.
  // "MKT" has no size and skips the test.
  if (newPrice != "MKT" && !NormalizedSpreadPriceAboveZero(newPrice)) {
    m_trader.ShowMessage("Invalid Price.");
    return false;
  }
  if (newPrice == spread->priceText) {
    m_trader.ShowMessage("Price must be different than order price.");
    return false;
  }
  // The re-send needs open quantity. With none left a cancel would have nothing to bring back at
  // the new price.
  if (spread->leaves <= 0) {
    m_trader.ShowMessage("No quantity to change.");
    return false;
  }
  if (confirm && !m_trader.AskYesNo("Change spread price when UR OUT is received on spread " + spread->key + "?",
                                    "Change Spread Price"))
    return false;
  // The pointer to the new price marks this cancel as one that is followed by a re-send. If the
  // cancel can't be sent, the failure is logged and shown, and the spread stays as it was.
  if (!SendSpreadCancel(*key, *spread, &newPrice)) {
    BugOutLog(1, kPriceSource, __LINE__, "olvBusinessLogic: spread %s NOT canceled; not re-priced",
              spread->groupId.c_str());
    m_trader.ShowError("You are not hooked up to the server.  Error sending Cancel for Spread Order(s):\n" +
                       spread->groupId);
  }
  return false;
}

// An order changed this way goes out as a text order through SendTextPriceChange, not as the
// request that ChangeItemPrice builds. Rows with neither an order nor a spread kind are ignored.
void olvBusinessLogic::ChangeItemPriceWithDialog(olvItem *row) {
  if (!row)
    return;
  if (row->GetKind() == kOlvConditionalOrder) {
    m_optionalWindows.OpenForeignCurrencyTrade(*row);
    return;
  }
  if (!row->GetOrder() && row->GetKind() != kOlvSpreadOrder)
    return;
  // An empty text covers both a closed dialog and a refusal AskNewPrice has already dealt with, so
  // no further message is shown here.
  const std::string price = AskNewPrice(row);
  if (price.empty())
    return;
  // The price is remembered before the send, so it is kept even if SendTextPriceChange then
  // refuses it. The cut at 31 characters matches the limit AskNewPrice applies.
  m_lastEnteredPrice = price.substr(0, 31);
  SendTextPriceChange(row, price);
}

} // namespace qel

// The option chain window's delta-neutral trade: the stock quantity that
// offsets the option's delta, the trader's confirmation of both legs, the
// stock leg registered as a conditional order that follows the option's
// fills, then the option order carrying that order's key.
#include <cmath>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/options/OptionDeltaNeutral.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kOptionPointNClickDeltaNeutralSource = "app\\trading\\windows\\OptionPointNClickDeltaNeutral";
// The order's items are full: the trader shortens the description.
constexpr const char *kDeltaNeutralItemTooLong =
    "The description leaves no room for the delta neutral stock order.  NEITHER Option nor Stock Order were sent.";

// The ticket's price as a number; a price word ("MKT") is 0.
double OptionPointNClickPriceNumber(const std::string &price) {
  // Text that does not read as a price gives 0, which TradeDeltaNeutral passes on as a ticket
  // without a number of its own.
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(price, "option price");
  return read ? *read : 0;
}

} // namespace

// The box is offered where the option leg gains when the stock rises, so that the offsetting stock
// leg is a sale: buying calls or selling puts. Buying puts or selling calls is offset by buying
// stock, and the box stays hidden.
void COptionPointNClick::UpdateSellStockShort() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const bool buy = Checked(kBuy);
  const bool sell = Checked(kSell);
  const bool call = m_callPut == "CALL";
  const bool put = m_callPut == "PUT";
  // Unticked on each update, so a tick given for one side or option type cannot carry over to
  // another.
  s.SetCheck(kSellStockShort, 0);
  s.Show(kSellStockShort, Checked(kTradeDeltaNeutral) && ((buy && call) || (sell && put)));
}

// Returns true only when the option order was sent; a refusal, a "No" or a failed send gives
// false. The caller's request is changed on the way: its items gain the stock order's key.
bool COptionPointNClick::TradeDeltaNeutral(NewOrderRequest &option) {
  if (!m_deltaNeutral || !m_orders || !HasSurface())
    return false;
  const std::optional<OptionDeltaNeutralStock> stock = m_deltaNeutral->UnderlyingStock(m_subscribed);
  if (!stock) {
    MessageBox("Missing Stock Symbol.  NEITHER Option nor Stock Order were sent.", "", plat::kMbOk);
    return false;
  }
  const char side = m_side.empty() ? '\0' : m_side.front();
  const bool call = m_callPut == "CALL";
  // The selected row is checked against the chain's present row count, since the chain can be
  // shorter than when the row was picked. Out of range gives a null row.
  const OptionChainRow *row =
      m_selectedRow >= 0 && m_selectedRow < m_chainSource->RowCount() ? m_model->Rows().At(m_selectedRow) : nullptr;
  const double ticketPrice = OptionPointNClickPriceNumber(m_price);
  const double deltaPrice = DeltaNeutralOptionPrice(ticketPrice, side, call, row);
  // Without a row or a usable price the delta is not asked for and the plan gets 0.
  const double delta = row && deltaPrice > 0 ? m_deltaNeutral->OptionDelta(*row, call, deltaPrice) : 0;
  // The tick counts only while the box is on show, so a hidden box cannot turn the stock sale into
  // a short sale.
  const bool sellShort = Checked(kSellStockShort) && Surface().IsVisible(kSellStockShort);
  const DeltaNeutralLeg leg = PlanDeltaNeutralLeg({.optionSide = side,
                                                   .call = call,
                                                   .quantity = m_reads.quantity,
                                                   .delta = delta,
                                                   .sellShort = sellShort,
                                                   .stockBid = stock->bid,
                                                   .stockAsk = stock->ask});
  const std::string stockPrice = dov::FormatPriceText(leg.price);
  // Written as !(price > 0) so that a NaN price is refused along with 0 and negatives. Nothing is
  // registered yet, so returning here leaves nothing to undo.
  if (leg.shares == 0 || stock->symbol.empty() || !(leg.price > 0)) {
    MessageBox("Missing Stock Quantity, Symbol, or Price.  NEITHER Option nor Stock Order were sent.", "", plat::kMbOk);
    return false;
  }
  // Asked before AddDeltaNeutral, so a "No" leaves no conditional order behind.
  if (m_orders->station.TicketSettings().confirmTransmit) {
    const std::string question = DeltaNeutralQuestionText({.optionSide = m_side,
                                                           .quantity = m_reads.quantity,
                                                           .optionSymbol = m_optionSymbol,
                                                           .optionPrice = m_price,
                                                           .stockSide = leg.side,
                                                           .shares = leg.shares,
                                                           .stockSymbol = stock->symbol,
                                                           .stockPrice = stockPrice});
    if (MessageBox(question, kTitle, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return false;
  }

  // The stock leg waits for the option's fills.
  NewOrderRequest stockRequest;
  // The request carries neither quantity nor price. leg.shares and stockPrice serve the check and
  // the question above, while the order itself follows the option's fills.
  stockRequest.SetSymbol(stock->symbol);
  stockRequest.SetCustomer(option.GetCustomer());
  stockRequest.SetBranch(m_branch);
  if (sellShort)
    stockRequest.SetSideText("SSHRT");
  stockRequest.SetTimeInForce("DAY");
  const std::string key = m_deltaNeutral->AddDeltaNeutral(stockRequest, m_optionSymbol);
  if (key.empty()) {
    BugOutLog(1, kOptionPointNClickDeltaNeutralSource, __LINE__,
              "COptionPointNClick::TradeDeltaNeutral: Could not generate delta neutral order for '%s'",
              m_optionSymbol.c_str());
  } else {
    const std::string items = option.GetOtherItems();
    // With key "12", empty items become "CO-12" and items "X" become "X CO-12".
    const std::string withKey = items.empty() ? "CO-" + key : items + " CO-" + key;
    option.SetOtherItems(withKey);
    // A cut item names another order or none: the option would go out
    // without the stock leg that must follow its fills.
    if (option.GetOtherItems() != withKey) {
      BugOutLog(1, kOptionPointNClickDeltaNeutralSource, __LINE__,
                "COptionPointNClick::TradeDeltaNeutral: the item CO-%s does not fit the order's items for '%s'; "
                "neither order sent",
                key.c_str(), m_optionSymbol.c_str());
      // The stock order is already registered at this point, so it is withdrawn before the trade
      // is given up.
      m_deltaNeutral->CancelDeltaNeutral(key);
      MessageBox(kDeltaNeutralItemTooLong, "", plat::kMbOk);
      return false;
    }
  }

  bool sent = false;
  // A ticket linked to a master sends a child of that master; the items, key included, are handed
  // over as an argument of their own.
  if (!m_masterKey.empty()) {
    BugOutLog(2, kOptionPointNClickDeltaNeutralSource, __LINE__,
              "COptionPointNClick::TradeDeltaNeutral() sending order: %s %i %s @ %s", m_masterSide.c_str(),
              m_reads.quantity, m_optionSymbol.c_str(), m_price.c_str());
    const bool ignoreAway = Checked(kIgnoreAwayMkt) && Surface().IsVisible(kIgnoreAwayMkt);
    sent = SendMasterChild(option, m_price, ignoreAway, "", option.GetOtherItems());
    // Runs whether or not the child went out, so the ticket shows the master's present quantities.
    ApplyMasterQuantities();
  } else {
    BugOutLog(2, kOptionPointNClickDeltaNeutralSource, __LINE__,
              "COptionPointNClick::TradeDeltaNeutral() sending order: %s %i %s @ %s", m_side.c_str(), m_reads.quantity,
              m_optionSymbol.c_str(), m_price.c_str());
    sent = m_orders->sends.SendNewOrder(option, {.route = option.GetRoute(), .rateLimitFlag = 1});
  }
  // The account joins the remembered choices only after a successful send.
  if (sent)
    m_orders->sends.AddCustomerChoice(m_account);
  return sent;
}

} // namespace qel

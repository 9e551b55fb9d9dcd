/*
 * Asks credit for a whole import and then sends its rows one by one as two-legged crosses.
 * CheckCrossImportCredit puts both legs of all rows into one batch and asks about it per customer;
 * a single refusal stops the import. SendCrossImportRows does not repeat that question, so the
 * credit check has to come first. For each row it takes a cross id, checks the quote and hands a
 * WholeCross to the sender, whose callbacks build the buy and sell orders. A row refused by its
 * quote is skipped, while a missing id or an unsent cross ends the run and leaves earlier crosses
 * sent.
 */
#include "app/tools/crosses/CrossImportSend.h"

#include <cctype>
#include <exception>
#include <map>
#include <set>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/CrossView.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kCrossImportSendSource = "ImportCrossDlg.cpp";
constexpr const char *kCreditTitle = "Tarv6 (QEL) IMPORT ORDER Credit Check";
constexpr uint32_t kMarketOrderFlag = 0x40;
constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// The casts are needed because toupper is undefined for a negative char, which a byte above 127
// can be.
bool SendSameNoCase(const std::string &a, const char *b) {
  const std::string other(b);
  if (a.size() != other.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

// CrossLegExtraItems compares just the first letter of the word, so '2' and '5' both stand for a
// sell side there and an unknown side matches nothing.
const char *SweepSideWord(char side) {
  switch (side) {
  case '1':
    return "BUY";
  case '2':
    return "SL";
  case '5':
    return "SSHRT";
  default:
    return "";
  }
}

// The batch holds the orders of all customers; the customer asked about here decides the flags
// alone. A customer with at least one MKT row gets the market flag on top of its own flags or the
// defaults.
CrossImportCreditAnswer AskImportCreditServer(BatchCreditChecker &server, const std::string &customer, bool market,
                                              const dov::CreditCheckBatch &batch) {
  const uint32_t flags =
      server.GetAccountCheckFlags(customer).value_or(server.GetDefaultCheckFlags()) | (market ? kMarketOrderFlag : 0);
  dov::CreditCheckResult result;
  CrossImportCreditAnswer answer;
  try {
    answer.code = server.CheckOrders(batch, result, answer.text, flags);
  } catch (const std::exception &e) {
    // No answer is no permission.
    BugOutLog(1, kCrossImportSendSource, __LINE__, "CImportCrossDlg credit check failed: %s", e.what());
    // Code 0 is outside the three codes that CheckCrossImportCredit lets pass, so an exception
    // refuses the customer. The whole answer is replaced, since the call may have filled part of
    // it before it threw.
    answer = {0, "no answer from the credit-limit server"};
  }
  return answer;
}

// Why the row may not go now, from its quote; empty when it may.
std::string QuoteRefusal(const CrossImportRow &row, const std::optional<CrossImportQuote> &quote) {
  // Without a stock quote there is nothing to compare with, and the row is let through.
  if (!quote || !quote->stock)
    return {};
  const double price = dov::ParsePriceText(row.price.c_str());
  if (SendSameNoCase(row.instruction, "SHORT")) {
    // The bid itself is refused too: with a bid of 10.00 a short at 10.00 stays back and one at
    // 10.01 passes this test. SHORT EXEMPT is a different instruction text and does not get here.
    if (quote->shortSaleRestricted && price <= quote->bid)
      return "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid.";
    if (quote->tradingPaused || quote->tradingHalted)
      return "Stock is Paused due to ciruit breaker.  Order cancelled.";
  }
  // Type 1 is Inside NBBO. Both ends are allowed: with 10.00 bid and 10.05 ask, 10.00 and 10.05 go
  // and 10.06 does not.
  if (row.typeNumber == 1 && (price < quote->bid || price > quote->ask))
    return "Price is outside of NBBO. Order not sent.";
  return {};
}

// An empty or unknown text sets nothing, so the request keeps what Clear left.
void ApplySettlement(NewOrderRequest &request, const std::string &settlement) {
  if (SendSameNoCase(settlement, "CASH"))
    request.SetCashSettlement(1);
  else if (SendSameNoCase(settlement, "NEXT DAY"))
    request.SetNextDaySettlement(1);
  else if (SendSameNoCase(settlement, "T PLUS 2"))
    request.SetSellerDays(2);
}

// One leg of the row: the common fields, then the side's own.
struct ImportLegSide {
  // The texts are references into the row, so the struct must not be kept beyond the call it is
  // built for.
  const std::string &sideText;
  const std::string &branch;
  const std::string &customer;
  const std::string &capacity;
  const std::string &infoTime;
  const std::string &infoSource;
  bool buy = true;
};

bool SendImportLeg(const CrossImportRow &row, const std::string &group, const std::string &code, char sweepSide,
                   const ImportLegSide &side, const CrossImportIdentity &identity, CrossImportOutlet &outlet) {
  NewOrderRequest request;
  request.Clear();
  request.SetQuantity(row.quantity);
  request.SetSymbol(row.symbol);
  request.SetPriceText(row.price.c_str());
  request.SetRoute(row.route);
  request.SetTrader(identity.trader);
  request.SetTimeInForce("DAY");
  request.SetPingID(group);
  request.SetStation(identity.station);
  ApplySettlement(request, row.settlement);
  request.SetSideText(side.sideText);
  request.SetBranch(side.branch);
  request.SetCustomer(side.customer);
  // Worked out per leg, because the two legs of a sweep carry different items.
  const std::string extra = CrossLegExtraItems(code, sweepSide, side.buy, side.sideText);
  if (!extra.empty())
    request.SetOtherItems(extra);
  const std::optional<KtwCustomer> record = outlet.FindOrAddCustomer(side.customer);
  // The record's capacity goes in first, so that a capacity given in the row can replace it below.
  if (record)
    request.SetCapacity(record->capacity);
  // The customer's clearing firm takes precedence; the station's own firm steps in when there is
  // no record or its firm is empty.
  request.SetDeliverTo(record && !record->clearingFirm.empty() ? record->clearingFirm : identity.firm);
  if (side.capacity.size() == 1)
    request.SetCapacity(side.capacity[0]);
  // The per-order credit check is off because the rows are meant to have passed
  // CheckCrossImportCredit as one batch. The limit check still runs for each leg.
  return outlet.SendLegOrder(request, {.route = row.route,
                                       .rateLimitFlag = 0,
                                       .creditCheck = false,
                                       .limitCheck = true,
                                       .infoTime = ToNewYorkTimeStamp(side.infoTime),
                                       .infoSource = side.infoSource});
}

} // namespace

// Gives the side that sweeps, or 0 when the row is no sweep or has no quote. With a midpoint of
// 10.05, a price of 10.00 gives '2', or '5' for SHORT; 10.05 itself is not below the midpoint and
// gives '1'.
char CrossSweepSide(const CrossImportRow &row, const std::string &code, const std::optional<CrossImportQuote> &quote) {
  if (code != "CB-S" || !quote)
    return 0;
  if (dov::ParsePriceText(row.price.c_str()) < quote->midpoint)
    return SendSameNoCase(row.instruction, "SHORT") ? '5' : '2';
  return '1';
}

// Codes other than CB-S go on both legs unchanged. For a sweep, the leg on the sweeping side gets
// CB-S and the other CB-T: side '2' gives the buy leg CB-T and a sell leg starting with S CB-S.
// Side 0 counts as a buy sweep, since its empty word never matches the sell leg.
std::string CrossLegExtraItems(const std::string &code, char sweepSide, bool buyLeg, const std::string &sideText) {
  if (code != "CB-S")
    return code;
  if (buyLeg)
    return sweepSide == 0 || sweepSide == '1' ? "CB-S" : "CB-T";
  const std::string word = SweepSideWord(sweepSide);
  return !word.empty() && !sideText.empty() && word[0] == sideText[0] ? "CB-S" : "CB-T";
}

bool CheckCrossImportCredit(const std::vector<CrossImportRow> &rows, CrossImportSendPorts &ports) {
  // Asks the port anew each time, because the connection can drop between two customers.
  const auto serverUp = [&ports] {
    BatchCreditChecker *server = ports.CreditServer();
    return server && server->IsServerConnected();
  };
  // A house desk may go on without the server, as it has the local check to fall back on.
  if (!ports.IsHouseDesk() && !serverUp()) {
    ports.ReportTarv6Down(kCrossImportGateText);
    return false;
  }

  // Sets, so a customer on many rows or on both sides of a cross is asked about once.
  std::set<std::string> customers;
  std::set<std::string> marketCustomers;
  dov::CreditCheckBatch batch;
  for (const CrossImportRow &row : rows) {
    customers.insert(row.buyCustomer);
    customers.insert(row.sellCustomer);
    double price = 0;
    // The last price is turned into dollars: 20.00 at a rate of 0.75 counts as 15.00. An empty
    // currency is taken as USD, and a symbol without a quote goes in at 0.
    if (const std::optional<CrossImportQuote> quote = ports.FindQuote(row.symbol))
      price =
          quote->last * (quote->currency.empty() || quote->currency == "USD" ? 1.0 : ports.RateToUsd(quote->currency));
    // An exact comparison, so it relies on rows whose price was upper-cased by Normalize.
    if (row.price == "MKT") {
      marketCustomers.insert(row.buyCustomer);
      marketCustomers.insert(row.sellCustomer);
    }
    batch.AddOrder("Buy", row.quantity, row.symbol, price, row.buyCustomer);
    batch.AddOrder("Sell", row.quantity, row.symbol, price, row.sellCustomer);
  }

  const CrossImportIdentity identity = ports.Identity();
  std::string summary;
  std::vector<std::string> refused;
  for (const std::string &customer : customers) {
    CrossImportCreditAnswer answer;
    if (serverUp()) {
      answer = AskImportCreditServer(*ports.CreditServer(), customer, marketCustomers.count(customer) > 0, batch);
    } else if (ports.IsHouseDesk()) {
      answer = ports.CheckLocalCredit(customer, batch);
    } else {
      ports.ReportTarv6Down(kCrossImportGateText);
      return false;
    }
    // Codes 1, -1 and -2 let the customer pass. The two negative ones still send a notice below,
    // so a warning is recorded without stopping the import.
    const bool refusedHere = answer.code != 1 && answer.code != -1 && answer.code != -2;
    const std::string message = fmt::sprintf("%s%s: %s.", kCreditTitle, refusedHere ? " Error" : "", answer.text);
    if (answer.code != 1)
      ports.SendNotice({.text = message,
                        .errorLevel = 1,
                        .branch = identity.branch,
                        .station = identity.station,
                        .customer = customer});
    if (!refusedHere)
      continue;
    // The first refusal gets a box of its own with the server's text; later customers appear just
    // in the summary, which spares the user a box for each.
    if (refused.empty()) {
      summary = kCreditTitle;
      ports.ShowBox(message, plat::kMbOk);
    }
    refused.push_back(customer);
  }
  // Reached after all customers were asked, so the summary names everyone refused and not just the
  // first.
  if (refused.empty())
    return true;
  summary += "\n\nThe following customer(s) exceeded or will exceed their credit limit, or are approaching their "
             "limit and have at least one order for which we could not get a quote.\n";
  for (const std::string &customer : refused)
    summary += customer + "\n";
  summary += "\nNo orders in this import will be sent";
  ports.ShowBox(summary, plat::kMbOk);
  return false;
}

CrossImportSendResult SendCrossImportRows(const std::vector<CrossImportRow> &rows, CrossImportSendPorts &ports,
                                          CrossIdSource &ids, WholeCrossSender &sender) {
  CrossImportSendResult result;
  const CrossImportIdentity identity = ports.Identity();
  for (size_t index = 0; index < rows.size(); ++index) {
    const CrossImportRow &row = rows[index];
    // Taken before the quote is checked, so that the notice about a refused row can carry the
    // group. A skipped row therefore uses up an id.
    const std::string group = ids.MakeCrossID();
    // Without an id the two legs could not be tied together, so the run ends here; rows sent
    // before stay sent and are listed in the result.
    if (group.empty()) {
      BugOutLog(1, kCrossImportSendSource, __LINE__, "CImportCrossDlg::OnSend: no cross id for %s", row.symbol.c_str());
      ports.ShowBox(kNoCrossIdText, kErrorBox);
      result.endedEarly = true;
      return result;
    }
    // The route has to be the resolved destination that ValidateCrossImportRow left there, since
    // the code depends on its ending.
    const std::string code = GetCrossTypeCode(row.route, row.typeNumber);
    const std::optional<CrossImportQuote> quote = ports.FindQuote(row.symbol);
    const char sweepSide = CrossSweepSide(row, code, quote);
    // A refusal concerns this row's price or stock alone, so the loop goes on with the next one.
    if (const std::string refusal = QuoteRefusal(row, quote); !refusal.empty()) {
      ports.SendNotice({.text = refusal,
                        .errorLevel = 4,
                        .branch = identity.branch,
                        .station = identity.station,
                        .groupId = group,
                        .symbol = row.symbol,
                        .price = row.price});
      ports.ShowBox(refusal, plat::kMbOk);
      ++result.skipped;
      continue;
    }

    WholeCross cross;
    cross.destination = row.route;
    cross.fields = {.quantity = row.quantity,
                    .priceText = row.price,
                    .buyBranch = row.buyBranch,
                    .sellBranch = row.sellBranch,
                    .buyCustomer = row.buyCustomer,
                    .sellCustomer = row.sellCustomer,
                    .trader = identity.trader,
                    .station = identity.station,
                    .group = group,
                    .timeInForce = "DAY",
                    .symbol = row.symbol};
    // The QVR texts were asked in the sheet; the legs carry them as read.
    cross.buy.send = [&, group, code, sweepSide](const QvrTexts &) {
      return SendImportLeg(
          row, group, code, sweepSide,
          {row.buySide, row.buyBranch, row.buyCustomer, row.ourCapacity, row.infoTimeBuy, row.infoSourceBuy, true},
          identity, ports);
    };
    // The contra capacity goes with the sell leg, as our capacity does with the buy leg.
    cross.sell.send = [&, group, code, sweepSide](const QvrTexts &) {
      return SendImportLeg(row, group, code, sweepSide,
                           {row.sellSide, row.sellBranch, row.sellCustomer, row.contraCapacity, row.infoTimeSell,
                            row.infoSourceSell, false},
                           identity, ports);
    };
    const CrossSendOutcome outcome = sender.SendWholeCross(cross);
    // Anything but a full send ends the run, and the row is not listed as sent.
    if (outcome != CrossSendOutcome::kSent) {
      BugOutLog(1, kCrossImportSendSource, __LINE__,
                "CImportCrossDlg::OnSend: cross %s of %s not sent (%d); send ended", group.c_str(), row.symbol.c_str(),
                static_cast<int>(outcome));
      result.endedEarly = true;
      return result;
    }
    ++result.sent;
    // Positions in the list passed in, not a running count: if row 1 of three was skipped, this
    // holds 0 and 2.
    result.sentRows.push_back(index);
  }
  return result;
}

} // namespace qel

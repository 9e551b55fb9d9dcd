/*
 * Turns one imported spread into router messages: it resolves the destination, draws a spread id,
 * builds the header and then the legs, and only after that starts sending. A leg builder holds the
 * spread-wide values and is asked for one leg at a time, and the finished legs wait in a vector
 * until the last one is built. The destination then picks the shape: a spread route takes a single
 * message with the legs embedded, another route takes the plain header followed by one order per
 * leg. The outcome tells the caller how far the spread got, since only the second shape can stop
 * halfway.
 */
#include "app/trading/spreads/ImportedSpreadSend.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kImportSendSource = "ImportOptionSpreads.cpp";

// The leg's symbol as an order names it: an option's key without its
// open/close word, blanks for the underscores.
std::string ImportLegDisplaySymbol(const SpreadLegData &leg) {
  // The key IBM_CALL_19JAN18_150_OPEN loses its last word here and becomes "IBM CALL 19JAN18 150"
  // below; a stock leg such as IBM has no underscore and comes back as its key.
  std::string symbol = leg.GetOptionKey();
  if (!leg.IsStockLeg())
    std::replace(symbol.begin(), symbol.end(), '_', ' ');
  return symbol;
}

} // namespace

ImportedSpreadSend SendImportedSpread(const SpreadData &spread, bool located, ImportedSpreadPorts &ports) {
  ImportedSpreadSend result;
  const std::string underlying = spread.GetUnderlyingSymbol(ports.underlyings);
  // The route is resolved first and the result translated. The translated name is the one that is
  // checked, put in the messages and used to pick the message shape.
  const std::string destination =
      ports.checks.TranslateCmsRoute(ports.checks.ResolveDestination(spread.route, underlying));
  // The id is drawn before the checks, so a spread refused further down still reports the id it
  // took. The header's group and the leg builder get this same id.
  result.spreadId = ports.ids.MakeSpreadID();
  // The error text stays empty in this case, so a caller has to go by the outcome.
  if (result.spreadId.empty()) {
    result.outcome = ImportedSpreadOutcome::NoSpreadId;
    return result;
  }
  // An empty underlying is logged but does not stop the spread. The log line names the id, so it
  // has to come after the id is drawn.
  if (underlying.empty())
    BugOutLog(1, kImportSendSource, __LINE__,
              "CImportOptionSpreads::OnSend: Could not get underlying symbol for Spread ID %s.",
              result.spreadId.c_str());
  // Works on the result itself, so the id set above is kept. It reports that nothing was sent and
  // may therefore be used only before the first send.
  const auto refuse = [&](const std::string &text) {
    result.outcome = ImportedSpreadOutcome::NotBuilt;
    result.error = text;
    return result;
  };
  // The destination and the customer extra travel in every leg.
  if (!IsSpreadSafeValue(destination))
    return refuse(SpreadFieldRefusal("Route"));
  // Neither the destination nor the customer extra is among the header's fields, so the header
  // build below would not look at them.
  if (!IsSpreadSafeValue(spread.customerExtra))
    return refuse(SpreadFieldRefusal("Customer Extra"));
  // The header's quantity is the number of spreads, not of contracts: with multiplier 3 and a leg
  // ratio of 2 the header says 3 and that leg's order says 6.
  RouterNewSpread message{.destination = destination,
                          .form = NewSpreadForm::kPlain,
                          .fields = NewSpreadFields{.quantity = spread.multiplier,
                                                    .price = spread.price,
                                                    .branch = spread.branch,
                                                    .account = spread.customer,
                                                    .trader = ports.station.GetTraderId(),
                                                    .station = ports.station.GetStationId(),
                                                    .group = result.spreadId,
                                                    .allOrNone = spread.allOrNone,
                                                    .timeInForce = spread.timeInForce,
                                                    .legCount = static_cast<int>(spread.legs.size()),
                                                    .symbol = underlying}};
  // The send port gets the message's fields, not this text. The text is built here to find a field
  // that cannot go while nothing has left, and to hold the legs on a spread route.
  const SpreadMessageText header = BuildPlainSpreadMessage(message.fields);
  if (!header.ok())
    return refuse(SpreadFieldRefusal(header.refusedField));
  // Without the account's record no leg can carry its capacity.
  const auto customer = ports.checks.FindOrAddKtwCustomer(spread.customer);
  if (!customer)
    return refuse(kImportLegError);
  SpreadLegBuilder builder(SpreadLegStyle::Import, ports.quotes, ports.engine);
  // What is the same for the whole spread is given once; the loop below adds only what differs per
  // leg. The firm comes from the customer's record, not from the import.
  builder.StartSpread({.firm = customer->firm,
                       .branch = spread.branch,
                       .trader = ports.station.GetTraderId(),
                       .account = spread.customer,
                       .timeInForce = spread.timeInForce,
                       .destination = destination,
                       .allOrNone = spread.allOrNone,
                       .spreadId = result.spreadId,
                       .station = ports.station.GetStationId(),
                       .customerExtra = spread.customerExtra});
  builder.SetRule80a(customer->rule80a);
  std::vector<BuiltSpreadLeg> legs;
  for (const SpreadLegData &leg : spread.legs) {
    // Widened before multiplying, because two 32-bit values can overflow: 100000 times 50000 is
    // 5000000000, which fits in 64 bits and is then turned away by the range test.
    const int64_t quantity = int64_t{leg.quantity} * spread.multiplier;
    // Stays empty both when the quantity is out of range and when the builder gives no leg, so one
    // test below covers both.
    std::optional<BuiltSpreadLeg> built;
    if (quantity > 0 && quantity <= std::numeric_limits<int32_t>::max())
      built = builder.BuildLeg({.side = leg.side,
                                .quantity = static_cast<int32_t>(quantity),
                                .displaySymbol = ImportLegDisplaySymbol(leg),
                                .openClose = leg.openClose == 0   ? "OPEN"
                                             : leg.openClose == 1 ? "CLOSE"
                                                                  : "",
                                .located = located && customer->selfLocate});
    if (!built) {
      BugOutLog(1, kImportSendSource, __LINE__, "CImportOptionSpreads::OnSend: leg %s of Spread ID %s cannot be built.",
                leg.Describe().c_str(), result.spreadId.c_str());
      return refuse(kImportLegError);
    }
    legs.push_back(std::move(*built));
  }
  if (IsSpreadRoute(destination)) {
    std::vector<std::string> texts;
    for (const BuiltSpreadLeg &leg : legs)
      texts.push_back(leg.dialect);
    // Shows that the legs fit into the header and gives the log its text; the message carries the
    // leg texts themselves to the send port.
    const auto element = EmbedSpreadLegs(header.text, texts);
    message.embedLegs = true;
    message.legTexts = texts;
    if (!element)
      return refuse(kImportNotHookedUp);
    BugOutLog(2, kImportSendSource, __LINE__, "CImportOptionSpreads::OnSend%s", element->c_str());
    // Header and legs travel as one message here, so this branch has no partly sent outcome.
    if (!ports.sends.SendNewSpread(message)) {
      result.outcome = ImportedSpreadOutcome::NotSent;
      result.error = kImportNotHookedUp;
      return result;
    }
    result.outcome = ImportedSpreadOutcome::Sent;
    return result;
  }
  // The header goes before the legs, and when it does not leave, no leg is tried.
  if (!ports.sends.SendNewSpread(message)) {
    result.outcome = ImportedSpreadOutcome::NotSent;
    result.error = kImportNotHookedUp;
    return result;
  }
  for (size_t i = 0; i < legs.size(); ++i) {
    // The first failure ends the loop. With i = 1 of two legs the log says leg 2 of 2 failed and 1
    // leg went before it.
    if (!ports.sends.SendLegOrder(legs[i].send)) {
      // What went stays at the router; the trader must know which part.
      BugOutLog(1, kImportSendSource, __LINE__,
                "CImportOptionSpreads::OnSend: spread %s: leg %d of %d failed; the spread message and %d leg(s) "
                "before it were sent",
                result.spreadId.c_str(), static_cast<int>(i + 1), static_cast<int>(legs.size()), static_cast<int>(i));
      result.outcome = ImportedSpreadOutcome::PartlySent;
      result.error = kImportLegError;
      return result;
    }
  }
  result.outcome = ImportedSpreadOutcome::Sent;
  return result;
}

} // namespace qel

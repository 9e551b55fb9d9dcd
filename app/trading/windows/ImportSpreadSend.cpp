#include "app/trading/windows/ImportSpreadSend.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSendSource = "ImportOptionSpreads.cpp";

ImportSendResult ImportSendFailed(std::string text) {
  return {.kind = ImportSendResult::kFailed, .error = std::move(text)};
}

// The leg's symbol as an order names it: an option's key without its
// open/close word, blanks for the underscores.
std::string ImportLegDisplaySymbol(const SpreadLegData &leg) {
  std::string symbol = leg.GetOptionKey();
  if (!leg.IsStockLeg())
    std::replace(symbol.begin(), symbol.end(), '_', ' ');
  return symbol;
}

} // namespace

ImportSendResult SendImportedSpread(const SpreadData &spread, bool located, ImportSendPorts &ports) {
  const std::string underlying = spread.GetUnderlyingSymbol(ports.underlyings);
  const std::string destination =
      ports.checks.TranslateCmsRoute(ports.checks.ResolveDestination(spread.route, underlying));
  // Taken as written: a spread refused below has used its id up.
  const std::string spreadId = ports.ids.MakeSpreadID();
  if (spreadId.empty())
    return {.kind = ImportSendResult::kNoSpreadId};
  if (underlying.empty())
    BugOutLog(1, kSendSource, __LINE__,
              "CImportOptionSpreads::OnSend: Could not get underlying symbol for Spread ID %s.", spreadId.c_str());

  const NewSpreadFields fields{.quantity = spread.multiplier,
                               .price = spread.price,
                               .branch = spread.branch,
                               .account = spread.customer,
                               .trader = ports.station.GetTraderId(),
                               .station = ports.station.GetStationId(),
                               .group = spreadId,
                               .allOrNone = spread.allOrNone,
                               .timeInForce = spread.timeInForce,
                               .legCount = static_cast<int>(spread.legs.size()),
                               .symbol = underlying};
  const SpreadMessageText header = BuildPlainSpreadMessage(fields);
  if (!header.ok())
    return ImportSendFailed(SpreadFieldRefusal(header.refusedField));

  const std::optional<SpreadCustomerFacts> customer = ports.checks.FindOrAddKtwCustomer(spread.customer);
  SpreadLegBuilder builder(SpreadLegStyle::Import, ports.quotes, ports.engine);
  builder.StartSpread({.firm = customer ? customer->firm : SpreadCustomerFacts{}.firm,
                       .branch = spread.branch,
                       .trader = fields.trader,
                       .account = spread.customer,
                       .timeInForce = spread.timeInForce,
                       .destination = destination,
                       .allOrNone = spread.allOrNone,
                       .spreadId = spreadId,
                       .station = fields.station,
                       .customerExtra = spread.customerExtra});
  if (customer)
    builder.SetRule80a(customer->rule80a);
  std::vector<BuiltSpreadLeg> legs;
  for (const SpreadLegData &leg : spread.legs) {
    const int64_t quantity = int64_t{leg.quantity} * spread.multiplier;
    std::optional<BuiltSpreadLeg> built;
    if (quantity > 0 && quantity <= std::numeric_limits<int32_t>::max())
      built = builder.BuildLeg({.side = leg.side,
                                .quantity = static_cast<int32_t>(quantity),
                                .displaySymbol = ImportLegDisplaySymbol(leg),
                                .openClose = leg.openClose == 0   ? "OPEN"
                                             : leg.openClose == 1 ? "CLOSE"
                                                                  : "",
                                .located = located});
    if (!built) {
      BugOutLog(1, kSendSource, __LINE__, "CImportOptionSpreads::OnSend: leg %s of Spread ID %s cannot be built.",
                leg.Describe().c_str(), spreadId.c_str());
      return ImportSendFailed(kImportLegError);
    }
    legs.push_back(std::move(*built));
  }

  if (IsSpreadRoute(destination)) {
    std::vector<std::string> texts;
    for (const BuiltSpreadLeg &leg : legs)
      texts.push_back(leg.dialect);
    const std::optional<std::string> element = EmbedSpreadLegs(header.text, texts);
    if (!element)
      return ImportSendFailed(kImportNotHookedUp);
    BugOutLog(2, kSendSource, __LINE__, "CImportOptionSpreads::OnSend%s", element->c_str());
    if (!ports.sends.SendSpreadElement(destination, *element))
      return ImportSendFailed(kImportNotHookedUp);
    return {};
  }
  if (!ports.sends.SendSpreadElement(destination, header.text))
    return ImportSendFailed(kImportNotHookedUp);
  for (size_t i = 0; i < legs.size(); ++i) {
    if (!ports.sends.SendLegOrder(legs[i].send)) {
      // What went is not taken back: the log says which legs are out.
      BugOutLog(1, kSendSource, __LINE__,
                "CImportOptionSpreads::OnSend: spread %s: leg %d of %d failed; the spread message and %d leg(s) "
                "before it were sent",
                spreadId.c_str(), static_cast<int>(i + 1), static_cast<int>(legs.size()), static_cast<int>(i));
      return ImportSendFailed(kImportLegError);
    }
  }
  return {};
}

} // namespace qel

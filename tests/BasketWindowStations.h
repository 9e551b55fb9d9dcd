/*
 * Lets a test run one basket station by itself, without connecting the whole window area. Each
 * helper looks up the document's roles afresh, sorts them into the ones the station must have and
 * the ones that may be null, and hands the new station to the caller as its sole owner. The
 * stations work on the document's own objects, so the document has to outlive them, and a test
 * releases its station before the day is torn down.
 */
#pragma once
// The baskets' window stations over a day's document, built from the roles
// the program's start-up finds for the window areas, as the baskets' area
// builds them (the main window none).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/windows/BasketEditorStation.h"
#include "app/tools/windows/BasketWindowsStation.h"
#include "app/tools/windows/IndexPositionStation.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "platform/ui/kernel/WindowServices.h"

namespace day {

// The caller supplies the window services, which must stay alive as long as the returned station.
inline std::unique_ptr<qel::BasketWindowsStation> MakeBasketWindowsStation(plat::WindowServices &services,
                                                                           qel::CBarDoc &doc) {
  // The set is local and ends with this call; what goes on to the station is what its lookups
  // find, not the set.
  const qel::ViewSet roles = qel::FindWindowAreaRoles(doc);
  // A role written with a star, or reached through an arrow, must be present, since it is
  // dereferenced with no check. The baskets and the basket order command are passed as plain
  // pointers, so a document lacking them gives the station null there.
  return std::make_unique<qel::BasketWindowsStation>(
      services,
      qel::BasketWindowsStation::Roles{.quotes = *roles.Find<qel::QuoteSources>(),
                                       .foundation = *roles.Find<qel::FoundationHost>(),
                                       .branches = *roles.Find<qel::BranchOwnership>(),
                                       .currency = *roles.Find<qel::BaseCurrencyPairsSlot>(),
                                       .currencyListeners = *roles.Find<qel::BaseCurrencyListeners>(),
                                       .orders = *roles.Find<qel::MainOrderBook>(),
                                       .settings = roles.Find<qel::StationRole>()->Settings(),
                                       .baskets = roles.Find<qel::BasketEngineSource>(),
                                       .basketOrder = roles.Find<qel::BasketOrderCommand>()},
      [] { return plat::WindowId(0); });
}

// `positions` and `windows` as the test gives them (null: none).
inline std::unique_ptr<qel::IndexPositionStation>
MakeIndexPositionStation(plat::WindowServices &services, qel::CBarDoc &doc, qel::CustomerPositionCollection *positions,
                         qel::AreaWindows *windows, std::function<std::string()> takeAccount) {
  // Positions and windows bypass this lookup, so a test can leave either out while the other roles
  // still come from the document.
  const qel::ViewSet roles = qel::FindWindowAreaRoles(doc);
  // The account callback is moved in, and the station calls it when it needs the account left by
  // another window. A callback that should yield an account once must clear its own source, for
  // example by exchanging "ACC2" for an empty string.
  return std::make_unique<qel::IndexPositionStation>(
      services,
      qel::IndexPositionStation::Roles{.quotes = *roles.Find<qel::QuoteSources>(),
                                       .foundation = *roles.Find<qel::FoundationHost>(),
                                       .appliers = *roles.Find<qel::OrderAppliers>(),
                                       .accounts = *roles.Find<qel::AccountChecks>(),
                                       .customers = *roles.Find<qel::CustomerChoices>(),
                                       .settings = roles.Find<qel::StationRole>()->Settings(),
                                       .positions = positions,
                                       .riskServices = roles.Find<qel::PMAReportServices>(),
                                       .baskets = roles.Find<qel::BasketEngineSource>(),
                                       .basketSends = roles.Find<qel::BasketSendSource>(),
                                       .windows = windows},
      [] { return plat::WindowId(0); }, std::move(takeAccount));
}

// Without the modifiers dialog.
inline std::unique_ptr<qel::BasketEditorStation> MakeBasketEditorStation(qel::CBarDoc &doc) {
  // No window services are needed here, so the document alone is enough to build this station.
  const qel::ViewSet roles = qel::FindWindowAreaRoles(doc);
  // Foundation and station role must exist; only the baskets may be null.
  return std::make_unique<qel::BasketEditorStation>(
      qel::BasketEditorStation::Roles{.foundation = *roles.Find<qel::FoundationHost>(),
                                      .settings = roles.Find<qel::StationRole>()->Settings(),
                                      .baskets = roles.Find<qel::BasketEngineSource>()});
}

} // namespace day

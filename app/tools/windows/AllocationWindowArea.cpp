/*
 * Builds the one station behind both allocation windows and offers it under two interfaces, one
 * for the import and one for the manager. Declare lists the roles, views and window kinds the area
 * works with, and Connect fetches those same roles from the context to fill the station. The lists
 * in Declare and Connect have to be changed together. Without the spread views Connect offers
 * nothing.
 */
#include "app/tools/windows/AllocationWindowArea.h"

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/windows/AllocationImportDialog.h"
#include "app/tools/windows/AllocationManager.h"
#include "app/tools/windows/AllocationWindowsStation.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kAllocationAreaWindows = "the allocation windows";
} // namespace

void RegisterAllocationWindows(WindowKinds &kinds) {
  RegisterAllocationImportWindow(kinds);
  RegisterAllocationManagerWindow(kinds);
}

// Both are defined here, where AllocationWindowsStation is a complete type: the header only
// forward-declares it, and the unique_ptr member needs the full class to destroy it.
AllocationWindowArea::AllocationWindowArea() = default;
AllocationWindowArea::~AllocationWindowArea() = default;

WindowAreaDeclaration AllocationWindowArea::Declare() const {
  // The area registers the manager's and the import's kinds and offers what
  // they read.
  return {.roles = Types<StationRole, CustomerTradingRights, MainOrderBook, QuoteSources, FoundationHost, SendRole,
                         DeskNoticeSender, CreditSessionLink, BlotterLogicSource, AllocationStoreSource>(),
          .needs = Types<SpreadTicketWindowView>(),
          .offers = Types<AllocationImportStation, AllocationManagerView>(),
          .kinds = RegisterAllocationWindows};
}

// The spread views are looked up first because the station keeps them by reference and cannot be
// built without them. On the early return m_station stays null.
void AllocationWindowArea::Connect(WindowAreaContext &context) {
  SpreadTicketWindowView *spreads = context.Find<SpreadTicketWindowView>();
  if (!spreads) {
    BugOutLog(1, "QEL", __LINE__, "AllocationWindowArea: no spread views; no allocation window opens");
    return;
  }
  // All but two roles are held as references, so they have to outlive the station. The blotter
  // logic and the store come through FindRole as pointers that may be null, and the station tests
  // them at each use.
  m_station = std::make_unique<AllocationWindowsStation>(
      AllocationWindowsStation::Roles{.station = context.NeedRole<StationRole>(kAllocationAreaWindows),
                                      .rights = context.NeedRole<CustomerTradingRights>(kAllocationAreaWindows),
                                      .orders = context.NeedRole<MainOrderBook>(kAllocationAreaWindows),
                                      .quotes = context.NeedRole<QuoteSources>(kAllocationAreaWindows),
                                      .foundation = context.NeedRole<FoundationHost>(kAllocationAreaWindows),
                                      .send = context.NeedRole<SendRole>(kAllocationAreaWindows),
                                      .notices = context.NeedRole<DeskNoticeSender>(kAllocationAreaWindows),
                                      .credit = context.NeedRole<CreditSessionLink>(kAllocationAreaWindows),
                                      .spreads = *spreads,
                                      .blotterLogic = context.FindRole<BlotterLogicSource>(),
                                      .store = context.FindRole<AllocationStoreSource>()});
  // Both offers are raw pointers to the same object. The area keeps ownership, so they hold only
  // as long as m_station does.
  context.Offer<AllocationImportStation>(m_station.get());
  context.Offer<AllocationManagerView>(m_station.get());
}

} // namespace qel

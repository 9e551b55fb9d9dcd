/*
 * Gives the option exercise dialog what it needs from the station: account rights, customer
 * routing, underlying prices, exercise ids and the way out for the order and its notice. The
 * dialog is run modally with this desk as its set of roles, and calls back into the methods here
 * while it is open. Roles that may be absent have a fixed answer each: without trader rights
 * nothing may be traded, without analytics a root's stock value is 0. The desk keeps no state of
 * its own between calls beyond the roles it was given.
 */
#include "app/positions/windows/OptionExerciseDesk.h"
#include "app/foundation/NewOrderRequest.h"

#include <cstdint>
#include <limits>

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/windows/OptionExerciseDlg.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

// The desk's telephone in the cut-off's refusal; empty: none is named.
constexpr TextSettingRow kOptionExerciseSupportPhoneRow = TextRow("OptionExercise", "SupportPhone");
// Whether a send asks first (shared with the order tickets).
constexpr NumberSettingRow kOptionExerciseConfirmTransmitRow = NumberRow(
    "Rir", "ConfirmOrderTransmit", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

} // namespace

void OptionExerciseDesk::RunOptionExercise(const std::string &account, const std::string &optionSymbol,
                                           int32_t maxContracts) {
  COptionExerciseDlg dialog(m_roles.services, RolesOf(*this), account, optionSymbol, maxContracts);
  // Returns only when the dialog is closed, so the arguments and the desk it refers to stay alive
  // for as long as it needs them.
  dialog.DoModal();
}

std::string OptionExerciseDesk::GetBranch() { return m_roles.foundation.GetBranch(); }

std::string OptionExerciseDesk::StationId() { return m_roles.foundation.GetStationId(); }

std::string OptionExerciseDesk::TraderId() { return m_roles.sender.GetTraderId(); }

bool OptionExerciseDesk::CanTradeAccount(const std::string &account) {
  // Missing rights refuse the account; the next method likewise answers true without them, which
  // bars options.
  return m_roles.rights && m_roles.rights->CanTradeAccount(account);
}

bool OptionExerciseDesk::NoOptionsTrader() { return !m_roles.rights || m_roles.rights->noOptions; }

// The qualifier is needed: inside the class the plain name finds this member, which hides the free
// function.
bool OptionExerciseDesk::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(GetBranch()); }

bool OptionExerciseDesk::ConfirmOrderTransmit() { return ReadSetting(kOptionExerciseConfirmTransmitRow) != 0; }

std::string OptionExerciseDesk::SupportPhone() { return ReadSetting(kOptionExerciseSupportPhoneRow); }

ExerciseCustomer OptionExerciseDesk::FindOrAddKtwCustomer(const std::string &account) {
  // The station's own firm and capacity 0 are the fallback. A customer record overrides the firm
  // only if it names a clearing firm, but its capacity is taken in any case: a record with no
  // clearing firm and capacity 2 gives the station's firm with capacity 2.
  ExerciseCustomer customer{.deliverTo = m_roles.settings.firm, .capacity = 0};
  if (const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account)) {
    if (!record->clearingFirm.empty())
      customer.deliverTo = record->clearingFirm;
    customer.capacity = record->capacity;
  }
  return customer;
}

plat::SystemTime OptionExerciseDesk::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

std::string OptionExerciseDesk::UnderlyingSymbol(const std::string &optionSymbol, const std::string &account) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // Looked up under the account's name as subscriber; an empty symbol never reaches the
  // securities, and the answer is then an empty string.
  const Security *option =
      securities && !optionSymbol.empty() ? securities->FindOrAdd(optionSymbol, account.c_str(), 0, false) : nullptr;
  return option ? option->GetUnderlyingSymbol() : std::string();
}

double OptionExerciseDesk::CurrentPrice(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *stock = securities && !symbol.empty() ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr;
  const std::optional<SecurityFacts> facts = QuoteFactsOf(stock);
  // The last price, or 0 when there are no quote facts, so a caller has to read 0 as "no price".
  return facts ? facts->last : 0;
}

// The second argument is part of the interface but plays no part in the value.
double OptionExerciseDesk::RootStockValue(const std::string &root, const std::string &) {
  return m_roles.analytics ? m_roles.analytics->GetRootStockValue(root) : 0;
}

bool OptionExerciseDesk::IsExerciseIdUsed(const std::string &id) {
  // Without the exercises role no id counts as used, and adding one does nothing.
  return m_roles.exercises && m_roles.exercises->IsExerciseIdUsed(id);
}

void OptionExerciseDesk::AddExerciseId(const std::string &id) {
  if (m_roles.exercises)
    m_roles.exercises->AddExerciseId(id);
}

bool OptionExerciseDesk::SendNewOrder(NewOrderRequest &request) {
  // The order bar's send path, as every ticket's.
  OrderEntryView *entry = m_roles.windows.FindOffered<OrderEntryView>();
  // The send path is looked up at each send, since a window offers it. If none does, the exercise
  // is logged as not sent and false goes back to the caller.
  if (!entry) {
    BugOutLog(1, "OptionExerciseDesk", __LINE__, "SendNewOrder() no send path: the exercise is not sent");
    return false;
  }
  // The route is read from the request, so it must be set before this call. The limit check is
  // asked for and the credit check is not.
  return entry->SendNewOrder(
      request, NewOrderArgs{.route = request.GetRoute(), .rateLimitFlag = 1, .creditCheck = false, .limitCheck = true});
}

void OptionExerciseDesk::SendNotice(const ExerciseNotice &notice) {
  // Each notice goes out at the same error level, whatever its text.
  m_roles.notices.SendNotice(NoticeArgs{.text = notice.text,
                                        .errorLevel = 4,
                                        .branch = notice.branch,
                                        .station = notice.station,
                                        .customer = notice.account,
                                        .symbol = notice.symbol,
                                        .price = notice.priceText});
}

} // namespace qel

/*
 * Runs the option exercise dialog and serves as the station that dialog asks: RunOptionExercise
 * passes roles made from this same object, so questions and sends come back to the methods below.
 * Identity, rights and customers are answered from the document and its roles, prices from the
 * securities, and orders leave through the entry role's hand-off. Nothing is cached between calls.
 * The exercises and analytics links may be null, and their methods then answer false or 0, or do
 * nothing.
 */
#include "app/ui/frame/FrameOptionExercise.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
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
#include "app/ui/frame/FrameSettings.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

// The desk's telephone in the cut-off's refusal; empty: none is named.
constexpr TextSettingRow kOptionExerciseSupportPhoneRow = TextRow("OptionExercise", "SupportPhone");

} // namespace

// The services and the document are kept by reference and must outlive this object; the roles are
// copied, but their settings still refer to the document's own.
FrameOptionExercise::FrameOptionExercise(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                         Links links)
    : m_services(services), m_doc(doc), m_roles(roles), m_links(links) {}

void FrameOptionExercise::RunOptionExercise(const std::string &account, const std::string &optionSymbol,
                                            int32_t maxContracts) {
  // The dialog is a local, so it is gone when DoModal returns. The modal result is dropped: the
  // caller is not told whether an exercise was sent.
  COptionExerciseDlg dialog(m_services, RolesOf(*this), account, optionSymbol, maxContracts);
  dialog.DoModal();
}

std::string FrameOptionExercise::GetBranch() { return m_doc.GetBranch(); }

std::string FrameOptionExercise::StationId() { return m_roles.foundation.GetStationId(); }

std::string FrameOptionExercise::TraderId() { return m_roles.session.GetTraderName(); }

bool FrameOptionExercise::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

bool FrameOptionExercise::NoOptionsTrader() { return m_roles.rights.noOptions; }

// The qualifier is needed because this member hides the free function of the same name.
bool FrameOptionExercise::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

bool FrameOptionExercise::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

std::string FrameOptionExercise::SupportPhone() { return ReadSetting(kOptionExerciseSupportPhoneRow); }

// Starts from the settings' firm and capacity 0, then lets the customer record override them. An
// account without a record therefore still gets a usable firm to deliver to.
ExerciseCustomer FrameOptionExercise::FindOrAddKtwCustomer(const std::string &account) {
  ExerciseCustomer customer{.deliverTo = m_roles.settings.firm, .capacity = 0};
  if (const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account)) {
    // An empty clearing firm must not wipe out the default; the record's capacity is taken either
    // way.
    if (!record->clearingFirm.empty())
      customer.deliverTo = record->clearingFirm;
    customer.capacity = record->capacity;
  }
  return customer;
}

plat::SystemTime FrameOptionExercise::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

// The empty symbol is stopped before the lookup, so no security is ever asked for under an empty
// key. Empty text means the option was not found.
std::string FrameOptionExercise::UnderlyingSymbol(const std::string &optionSymbol, const std::string &account) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *option =
      securities && !optionSymbol.empty() ? securities->FindOrAdd(optionSymbol, account.c_str(), 0, false) : nullptr;
  return option ? option->GetUnderlyingSymbol() : std::string();
}

// A price of 0 also stands for "no securities", "no such symbol" and "no quote facts", so callers
// can't read it as a real last price.
double FrameOptionExercise::CurrentPrice(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *stock = securities && !symbol.empty() ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr;
  const std::optional<SecurityFacts> facts = QuoteFactsOf(stock);
  return facts ? facts->last : 0;
}

// The value is kept by root alone, so the account is ignored.
double FrameOptionExercise::RootStockValue(const std::string &root, const std::string &) {
  return m_links.analytics ? m_links.analytics->GetRootStockValue(root) : 0;
}

// Without the exercises link each id reads as unused, in step with AddExerciseId, which then
// records nothing.
bool FrameOptionExercise::IsExerciseIdUsed(const std::string &id) {
  return m_links.exercises && m_links.exercises->IsExerciseIdUsed(id);
}

void FrameOptionExercise::AddExerciseId(const std::string &id) {
  if (m_links.exercises)
    m_links.exercises->AddExerciseId(id);
}

// Sending does not record the exercise id; that takes a separate AddExerciseId call. The route
// comes from the request itself, and the request is passed on as modifiable.
bool FrameOptionExercise::SendNewOrder(NewOrderRequest &request) {
  return m_links.entry.handOff.SendNewOrder(
      request, NewOrderArgs{.route = request.GetRoute(), .rateLimitFlag = 1, .creditCheck = false, .limitCheck = true});
}

// Each notice goes out at the same error level, whatever its text.
void FrameOptionExercise::SendNotice(const ExerciseNotice &notice) {
  m_doc.SendNotice(NoticeArgs{.text = notice.text,
                              .errorLevel = 4,
                              .branch = notice.branch,
                              .station = notice.station,
                              .customer = notice.account,
                              .symbol = notice.symbol,
                              .price = notice.priceText});
}

} // namespace qel

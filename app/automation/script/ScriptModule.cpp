/*
 * Joins the script object to the station: it finds the roles a script order needs and answers
 * CScriptAPI's questions through them. Connect must run before scripts call, since it fetches the
 * roles, reads the switch and offers both objects to other modules. After that an order's
 * questions pass from CScriptAPI to the methods here, and QueueOrder adds a dollar price before
 * the request joins the credit check's queue. Most answers have a fallback for a role that is
 * absent.
 */
#include "app/automation/script/ScriptModule.h"

#include "app/automation/script/ScriptAPI.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/PriceText.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CreditSessionQueues.h"
#include "app/positions/PositionsFileSave.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

const char *const kScriptModuleSource = "ScriptAPI";

} // namespace

// The script object is given this module as its host before any role is known; that works as its
// constructor just stores the reference.
ScriptModule::ScriptModule(bool defaultToLocated)
    : m_defaultToLocated(defaultToLocated), m_script(std::make_unique<CScriptAPI>(*this)) {}

// Defined here, where CScriptAPI is a complete type, as deleting it through the unique_ptr
// requires.
ScriptModule::~ScriptModule() = default;

ModuleDeclaration ScriptModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditCheckBatchQueue, PositionsFileSave, AccountChecks, OrderAppliers,
                              StationAppliers, CreditSessionLink, TraderRights, FoundationHost>(),
          .optional = {},
          .offers = Interfaces<ScriptModule, CScriptAPI>()};
}

void ScriptModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_credit = context.Find<CreditCheckBatchQueue>();
  m_positionFile = context.Find<PositionsFileSave>();
  m_checks = context.Find<AccountChecks>();
  m_appliers = context.Find<OrderAppliers>();
  m_notices = context.Find<StationAppliers>();
  m_creditLink = context.Find<CreditSessionLink>();
  m_rights = context.Find<TraderRights>();
  m_foundation = context.Find<FoundationHost>();
  // A failed check returns before anything is provided. The positions file is left out of the
  // check because SavePositions reports its absence by itself.
  QEL_ASSERT(m_station && m_credit && m_checks && m_appliers && m_notices && m_creditLink && m_rights && m_foundation,
             return );
  // Scripts may send orders only where the trader switched it on; the
  // switch stands in the settings file either way.
  const SettingValue enable = ReadSettingValue("ScriptAPI", "Enable", SettingType::kFlag, "0");
  WriteSettingValue("ScriptAPI", "Enable", SettingType::kFlag, WriteBack::kFlag, enable);
  // Taken once, at connect time, unlike the open/close default, which Station reads anew for each
  // order.
  m_enabled = enable.number != 0;
  BugOutLog(2, kScriptModuleSource, __LINE__, "CScriptAPI: the script API is %s", m_enabled ? "on" : "off");
  // Both are offered even with the switch off; a script then gets a refusal from the call itself.
  context.Provide<ScriptModule>(*this);
  context.Provide<CScriptAPI>(*m_script);
}

bool ScriptModule::CheckPermissionToTrade(const std::string &account) {
  // Without the role the answer is no, so an account that can't be checked is not traded.
  return m_checks && m_checks->CheckPermissionToTrade(account, false, true);
}

std::string ScriptModule::NormalizePrice(const std::string &text) { return NormalizePriceText(text, false, false); }

std::string ScriptModule::ResolveDestination(const std::string &route, const std::string &symbol, bool option) {
  // With no table to ask, the route stands as its own destination; an empty one is still refused
  // by the caller.
  if (!m_appliers)
    return route;
  return m_appliers->Destinations().ResolveDestination(route, symbol, {option, false, false, false, false});
}

ScriptStation ScriptModule::Station() {
  ScriptStation station;
  // Without a station the three texts stay empty, while the two defaults below are filled in
  // regardless.
  if (m_station) {
    station.firm = m_station->Firm();
    station.trader = m_station->Identity().trader;
    station.branch = m_station->Branch();
  }
  station.defaultToLocated = m_defaultToLocated;
  station.optionOpenClose = ReadSettingValue("Input", "OptionOpenClose", SettingType::kText, "None").text;
  return station;
}

int ScriptModule::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                         const std::string &symbol) {
  // Zero is neither 'O' nor 'C', so the caller falls back to the station's setting.
  return m_creditLink ? m_creditLink->CheckClientCreditLimit(account, side, quantity, symbol) : 0;
}

bool ScriptModule::CanTradeAccount(const std::string &account) {
  return m_rights && m_rights->CanTradeAccount(account);
}

std::optional<ScriptCustomer> ScriptModule::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_appliers ? m_appliers->FindOrAddKtwCustomer(account) : nullptr;
  if (!record)
    return std::nullopt;
  // Copies the two values, so the caller holds no pointer into the customer records.
  return ScriptCustomer{.capacity = record->capacity, .selfLocate = record->selfLocate};
}

bool ScriptModule::QueueOrder(const NewOrderRequest &request, const std::string &destination) {
  if (!m_credit || !m_foundation)
    return false;
  // The group check values each order at its security's last price in
  // dollars (0 when there is no security or no rate).
  FoundationHost &foundation = *m_foundation;
  const std::string key = request.GetSecurityKey(&foundation);
  Securities *securities = m_station->GetSecurities();
  // An empty key is not looked up, which keeps a nameless security from being added; the order is
  // then queued at price 0.
  Security *security = securities && !key.empty() ? securities->FindOrAdd(key, "QEL", 0, false) : nullptr;
  // A last price of 20 in a currency worth 1.25 dollars is queued at 25. A missing rate counts as
  // 0, and so does the price.
  const double price =
      security ? security->GetLast() * GetCurrencyConversionRate(&foundation, security->GetCurrency(), "USD", 0) : 0;
  return m_credit->Queue(request, destination, request.GetSideText(), request.GetQuantity(), key, price,
                         request.GetCustomer(), dov::GetLocalNewYorkFileTime());
}

int ScriptModule::SavePositions(const std::string &file, std::string &error) {
  if (!m_positionFile) {
    // This text becomes the script's result message, and -1 turns into the Fail code.
    error = "The positions file is not available.";
    return -1;
  }
  return m_positionFile->SavePositions(file, error);
}

void ScriptModule::NoticeRefusal(const std::string &text) {
  // Without the role the notice is dropped, but the script still gets its own refusal.
  if (m_notices)
    m_notices->SendNotice(text, 4);
}

} // namespace qel

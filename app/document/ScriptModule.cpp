/*
 * Connects the script API object to the document: it answers what that object asks about accounts,
 * prices, routes and positions, mostly by passing the question on. Connect must run first, since
 * it finds the other modules, reads the on/off switch and offers the script object to the rest of
 * the document. An order from a script is not sent from here; it is put in the credit session's
 * batch, which sends it or reports it later.
 */
#include "app/document/ScriptModule.h"

#include "app/automation/script/ScriptAPI.h"
#include "app/document/BarDoc.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/DocumentRoles.h"
#include "app/document/DocumentSettings.h"
#include "app/document/PositionFileModule.h"
#include "app/document/UserSession.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

const char *const kScriptModuleSource = "ScriptAPI";

} // namespace

ScriptModule::ScriptModule(CBarDoc &doc, bool defaultToLocated)
    : m_doc(doc), m_defaultToLocated(defaultToLocated), m_script(std::make_unique<CScriptAPI>(*this)) {}

// Defined here, where CScriptAPI is a complete type, because the unique_ptr has to delete it.
ScriptModule::~ScriptModule() = default;

ModuleDeclaration ScriptModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditSessionModule, PositionFileModule>(),
          .optional = {},
          .offers = Interfaces<ScriptModule, CScriptAPI>()};
}

void ScriptModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_credit = context.Find<CreditSessionModule>();
  m_positionFile = context.Find<PositionFileModule>();
  // A failed check returns before the switch is read or anything is provided. The position file is
  // not checked here, as SavePositions handles its absence.
  QEL_ASSERT(m_station && m_credit, return );
  // Scripts may send orders only where the trader switched it on; the
  // switch stands in the settings file either way.
  const SettingValue enable = ReadSettingValue("ScriptAPI", "Enable", SettingType::kFlag, "0");
  // A settings file without the entry ends up holding "0", so the switch can be found and edited
  // there.
  WriteSettingValue("ScriptAPI", "Enable", SettingType::kFlag, WriteBack::kFlag, enable);
  m_enabled = enable.number != 0;
  BugOutLog(2, kScriptModuleSource, __LINE__, "CScriptAPI: the script API is %s", m_enabled ? "on" : "off");
  context.Provide<ScriptModule>(*this);
  context.Provide<CScriptAPI>(*m_script);
}

bool ScriptModule::CheckPermissionToTrade(const std::string &account) {
  return m_doc.CheckPermissionToTrade(account, false, true);
}

std::string ScriptModule::NormalizePrice(const std::string &text) { return NormalizePriceText(text, false, false); }

std::string ScriptModule::ResolveDestination(const std::string &route, const std::string &symbol, bool option) {
  return m_doc.ResolveDestination(route, symbol, option, false, false, false, false);
}

// Built anew on each call, so a branch or trader name set after start-up is picked up, as is a
// changed OptionOpenClose. Only defaultToLocated is fixed at construction.
ScriptStation ScriptModule::Station() {
  ScriptStation station;
  station.firm = m_doc.Settings().firm;
  station.branch = m_doc.GetBranch();
  station.trader = m_doc.Session().GetTraderName();
  station.defaultToLocated = m_defaultToLocated;
  station.optionOpenClose = ReadSettingValue("Input", "OptionOpenClose", SettingType::kText, "None").text;
  return station;
}

int ScriptModule::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                         const std::string &symbol) {
  return m_doc.CheckClientCreditLimit(account, side, quantity, symbol);
}

bool ScriptModule::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

std::optional<ScriptCustomer> ScriptModule::FindOrAddKtwCustomer(const std::string &account) {
  // The needed fields are copied out, so the script side holds no pointer into the document's
  // customer records.
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  return ScriptCustomer{.capacity = record->capacity, .selfLocate = record->selfLocate};
}

bool ScriptModule::QueueOrder(const NewOrderRequest &request, const std::string &destination) {
  if (!m_credit)
    return false;
  // The group check values each order at its security's last price in
  // dollars (0 when there is no security or no rate).
  FoundationHost &foundation = m_doc.Foundation();
  const std::string key = request.GetSecurityKey(&foundation);
  Securities *securities = m_station->GetSecurities();
  // An empty key skips the lookup, so no security is added under an empty name; the order is then
  // valued at 0.
  Security *security = securities && !key.empty() ? securities->FindOrAdd(key, "QEL", 0, false) : nullptr;
  // For example, a last price of 50 in a currency worth 1.25 dollars is queued as 62.5.
  const double price =
      security ? security->GetLast() * GetCurrencyConversionRate(&foundation, security->GetCurrency(), "USD", 0) : 0;
  // A true result means the order waits in the batch, not that it has left the station.
  return m_credit->Batch().Queue(request, destination, request.GetSideText(), request.GetQuantity(), key, price,
                                 request.GetCustomer(), dov::GetLocalNewYorkFileTime());
}

int ScriptModule::SavePositions(const std::string &file, std::string &error) {
  // The caller gets -1 with the reason in error, so a script can be told why without a message
  // box.
  if (!m_positionFile) {
    error = "The positions file is not available.";
    return -1;
  }
  return m_positionFile->SavePositions(file, error);
}

void ScriptModule::NoticeRefusal(const std::string &text) { m_doc.SendNotice(text, 4); }

} // namespace qel

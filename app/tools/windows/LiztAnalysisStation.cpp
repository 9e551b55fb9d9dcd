/*
 * Connects the List Analysis window to the rest of the program by passing its requests on to the
 * document's roles and to the views the frame offers. The roles held as references are used
 * directly, while the optional pointers are tested first, and a missing one gives an empty, false
 * or zero answer or no action. The window's send asks here for the customer, the open or close
 * letter, the destination and the strategy link, and then hands over the finished request.
 * Strategy commands and child orders go to the main blotter. The station also listens for changes
 * of the base currency and passes them to the open window.
 */
#include "app/tools/windows/LiztAnalysisStation.h"

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyApplyChoice.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {
constexpr const char *kLiztAnalysisStationSource = "LiztAnalysisStation.cpp";
// Read when a list is sent, so that a change in the settings holds at the
// next.
constexpr NumberSettingRow kLiztAnalysisLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", -2147483647, 2147483647);
} // namespace

// Takes the List Analysis slot among the currency listeners, which then holds a plain pointer to
// this station; the destructor has to take it back.
LiztAnalysisStation::LiztAnalysisStation(plat::WindowServices &services, Roles roles, Links links)
    : m_services(services), m_roles(roles), m_links(links) {
  m_roles.listeners.SetListener(BaseCurrencySlot::kListAnalysis, this);
}

LiztAnalysisStation::~LiztAnalysisStation() {
  // The window goes first, because closing it may still call back into the station for its lists.
  CloseWindow();
  // The slot is cleared only while it still names this station, so a listener that has since taken
  // the slot stays registered.
  if (m_roles.listeners.GetListener(BaseCurrencySlot::kListAnalysis) == this)
    m_roles.listeners.SetListener(BaseCurrencySlot::kListAnalysis, nullptr);
}

void LiztAnalysisStation::CloseWindow() {
  // A window object without a handle is not on screen and has nothing to close, so both the
  // pointer and the handle are tested.
  if (CLiztAnalysis *window = m_slot.window; window && window->GetSafeHwnd() != 0)
    m_services.windows().Close(window->GetSafeHwnd());
}

// Reports whether the window port opened the window; the request carries no settings of its own.
WindowShown LiztAnalysisStation::ShowLiztAnalysis() {
  return {.shown = m_links.windows.Open(kLiztAnalysisKind, LiztAnalysisRequest{}).opened};
}

void LiztAnalysisStation::OnBaseCurrencyChanged(const std::string &currency) {
  // With no window open the change is not stored here; BaseCurrency() reads the currency in force
  // whenever it is asked.
  if (CLiztAnalysis *window = m_slot.window; window && window->GetSafeHwnd() != 0)
    window->SetBaseCurrency(currency, true);
}

// ---- lists, quotes and rates

LiztCollection *LiztAnalysisStation::Lizts() { return m_roles.lists ? m_roles.lists->Lizts() : nullptr; }

Securities *LiztAnalysisStation::ListSecurities() { return m_roles.quotes.GetSecurities(); }

// Joins branch, station and list id with underscores, so branch "NY", station "12" and list "A01"
// give "NY_12_A01". The result is empty when there is no current-list role or no list has been
// chosen.
std::string LiztAnalysisStation::CurrentListKey() {
  CurrentListChoice *current = m_roles.current;
  if (!current || !current->CurrentList())
    return {};
  const ListKey &key = *current->CurrentList();
  return key.branch + "_" + key.station + "_" + key.listId;
}

void LiztAnalysisStation::SetCurrentList(const std::string &branch, const std::string &station,
                                         const std::string &listId) {
  if (CurrentListChoice *current = m_roles.current)
    current->SetCurrentList({.branch = branch, .station = station, .listId = listId});
}

std::string LiztAnalysisStation::BaseCurrency() { return m_roles.currency.Get(); }

double LiztAnalysisStation::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string LiztAnalysisStation::FormatRate(const std::string &from, const std::string &to) {
  return FormatCurrencyConversionRate(m_roles.foundation, from, to);
}

bool LiztAnalysisStation::IsNasdaqSymbol(const std::string &symbol) {
  return m_roles.send.Host().IsNasdaqSymbol(symbol);
}

bool LiztAnalysisStation::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

void LiztAnalysisStation::SetBlotterFilters(const std::string &symbols, const std::string &listId) {
  // The filter call takes its five texts by address, so the blank one needs a variable of its own;
  // it fills the three columns that this window does not filter by.
  const std::string none;
  if (m_links.filters)
    m_links.filters->SetColumnFilters(&symbols, &listId, &none, &none, &none);
}

// ---- the parent-order send

std::optional<LiztSendCustomer> LiztAnalysisStation::FindOrAddCustomer(const std::string &account,
                                                                       const std::string &side) {
  // An empty account is turned away before the lookup, which would otherwise be asked to add a
  // customer with no name.
  if (account.empty())
    return std::nullopt;
  const CustomerRecord *record = m_roles.customers.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // Two different values leave here: rule80a is the capacity stored in the customer record, while
  // capacityCode is worked out for the given side. Only the first character of the latter is kept,
  // and an empty text becomes a zero character.
  const std::string capacity = qel::GetOrderCapacityCode(record, side, 0, {});
  return LiztSendCustomer{.firm = record->clearingFirm,
                          .rule80a = record->capacity,
                          .capacityCode = capacity.empty() ? '\0' : capacity[0],
                          .selfLocate = record->selfLocate};
}

std::string LiztAnalysisStation::TraderId() { return m_roles.foundation.GetTraderName(); }

char LiztAnalysisStation::OpenCloseLetter(const std::string &account, const std::string &side, int32_t quantity,
                                          const std::string &symbol) {
  // A quantity of zero or less has no effect to check, so the credit session is not asked.
  if (quantity <= 0)
    return 0;
  const int effect = m_roles.credit.CheckClientCreditLimit(account, side, quantity, symbol);
  // Any other answer from the check becomes 0, which tells the parent-order send to fall back on
  // the letter held with the option symbol.
  return effect == 'O' || effect == 'C' ? static_cast<char>(effect) : 0;
}

// Whether the symbol is an option is worked out here and passed as the first of the five flags;
// the others are off for this window.
std::string LiztAnalysisStation::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_roles.appliers.Destinations().ResolveDestination(
      route, symbol, {IsOptionSymbol(symbol.c_str()), false, false, false, false});
}

std::string LiztAnalysisStation::OptionRouteValue(const std::string &destination) {
  return GetOptionRouteIniValue(destination);
}

bool LiztAnalysisStation::DefaultToLocated() { return ReadSetting(kLiztAnalysisLocatedRow) != 0; }

// Without strategy links no template exists, so the parent-order send does not go on to draw a
// link number.
bool LiztAnalysisStation::StrategyTemplateExists(const std::string &name) {
  return m_links.strategies && m_links.strategies->StrategyTemplateClass(name).has_value();
}

// The 0 given without strategy links is the value that the send treats as no link.
int LiztAnalysisStation::NextStrategyLink() { return m_links.strategies ? m_links.strategies->NextStrategyLink() : 0; }

void LiztAnalysisStation::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                          const std::string &account) {
  if (m_links.strategies)
    m_links.strategies->AddPreassignedStrategyReference(link, name, branch, account);
}

// Hands back the router's own result; the parent-order send counts 1 as accepted.
int LiztAnalysisStation::SendMessageToRouter(const SendRequest &request) {
  return m_roles.send.Transmission().SendMessageToRouter(request);
}

void LiztAnalysisStation::AddToSymbolHistory(const std::string &symbol) {
  m_roles.stationLists.AddToSymbolHistory(symbol);
}

void LiztAnalysisStation::AddCustomerChoice(const std::string &account) {
  m_roles.stationLists.AddCustomerChoice(account, false);
}

// ---- order actions

bool LiztAnalysisStation::ConfirmCancel() { return m_roles.station.Settings().confirmCancel != 0; }

DotOrder *LiztAnalysisStation::FindOrder(const std::string &key) {
  return m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
}

// The parent window is part of the interface but is not needed by the order commands, so the
// parameter has no name here or in ChangeOrder. Whether to ask the user first is the caller's
// choice, passed on as confirm.
void LiztAnalysisStation::CancelOrder(DotOrder &order, bool confirm, plat::WindowId) {
  m_roles.commands.CancelOrder(&order, confirm);
}

void LiztAnalysisStation::ChangeOrder(DotOrder &order, plat::WindowId) { m_roles.commands.ChangeOrder(&order); }

// Runs the price change as a modal dialog over the given orders. It is refused when there is no
// view for it or while another one is running, since m_changing can follow only one dialog. True
// means that the dialog was run, not that prices were changed.
bool LiztAnalysisStation::RunChangeLizt(const LiztOrderSet &orders, plat::WindowId parent) {
  if (!m_links.changeList || m_changing) {
    BugOutLog(2, kLiztAnalysisStationSource, __LINE__,
              "CLiztAnalysis::OnChangePrice() no list price change window for %d orders",
              static_cast<int>(orders.size()));
    return false;
  }
  // The change finds each order again by key after every box.
  std::vector<std::string> keys;
  // Null entries are passed over, so there may be fewer keys than orders.
  for (DotOrder *order : orders)
    if (order)
      keys.push_back(order->GetOrderKey());
  CChangeLizt change(m_services, *m_links.changeList, std::move(keys));
  // Points at a local object so that EndChangeLizt() can reach the dialog from inside its message
  // loop. It has to be reset as soon as DoModal() returns, because the object ends with this
  // method.
  m_changing = &change;
  change.DoModal(parent);
  m_changing = nullptr;
  return true;
}

// Asks the running dialog to end and does nothing when there is none. The pointer is left alone
// here; RunChangeLizt() resets it once the modal loop has returned.
void LiztAnalysisStation::EndChangeLizt() {
  if (m_changing)
    m_changing->EndDialog(2);
}

void LiztAnalysisStation::OpenStockPointNClick(const std::string &symbol) {
  // The symbol becomes the current security before a window is opened, and it stays so even if no
  // window opens.
  m_roles.currentSecurity.SetCurrentSecurity(symbol);
  // Through the document's openers when it has them, else the kind by the
  // symbol.
  const bool opened = m_roles.pointNClick ? m_roles.pointNClick->OpenStockPointNClick({.symbol = symbol})
                                          : m_links.windows.Open(kStockPointNClickKind, symbol).opened;
  if (!opened)
    BugOutLog(2, kLiztAnalysisStationSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
              symbol.c_str());
}

// Gives a choice only when the chooser exists, was opened, was confirmed and returned a template.
// ApplyStrategy() uses the template without a test of its own, so the check here matters.
std::optional<StrategyApplyChoice> LiztAnalysisStation::ChooseStrategy(plat::WindowId) {
  if (!m_links.windows.HasKind(kStrategyTemplateApplyKind.text))
    return std::nullopt;
  const auto result = m_links.windows.Open(kStrategyTemplateApplyKind, std::nullopt);
  if (!result.opened || !result.output.ok || !result.output.strategyTemplate)
    return std::nullopt;
  return result.output;
}

// Gives no value when there is no dialog, when the user cancels, when the text is empty or when
// the number is refused, so the caller can treat all of these as a canceled update.
std::optional<int32_t> LiztAnalysisStation::AskPartialQuantity(int32_t step, int32_t maximum) {
  OrderEntryDialogs *dialogs = m_links.dialogs;
  if (!dialogs)
    return std::nullopt;
  const UserNumberResult typed = dialogs->RunUserNumberInput(
      "Strategy", "Enter Partial Quantity, Hit ESC to cancel update.", "", static_cast<double>(maximum), step);
  if (!typed.Ok() || typed.text.empty())
    return std::nullopt;
  // The typed text is checked again, whatever the dialog allowed: with a maximum of 500, "1" and
  // "500" are accepted while "0" and "501" are refused and logged.
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(typed.text, "Partial Quantity", 1, maximum);
  if (!read) {
    BugOutLog(1, kLiztAnalysisStationSource, __LINE__, "CLiztAnalysis partial quantity '%s' refused: %s",
              typed.text.c_str(), read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// ---- the blotter's verbs

bool LiztAnalysisStation::CanApplyStrategy(const LiztOrderSet &orders) {
  // With no blotter the three questions about strategies answer false.
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->CanApplyStrategy(&orders);
}

bool LiztAnalysisStation::AllOrdersHaveStrategy(const LiztOrderSet &orders) {
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->AllOrdersHaveStrategy(&orders);
}

bool LiztAnalysisStation::AllStrategiesRunning(const LiztOrderSet &orders) {
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->AllStrategiesRunning(&orders);
}

void LiztAnalysisStation::SetStrategyState(bool run, const LiztOrderSet &orders) {
  // The strategy commands that change something are dropped without a message when there is no
  // blotter.
  if (OrderBlotter *blotter = Blotter())
    blotter->SetStateOfStrategyOnSelectedOrders(run, &orders);
}

void LiztAnalysisStation::ResetStrategy(bool markComplete, const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->ResetStrategyOnSelectedOrders(markComplete, &orders);
}

void LiztAnalysisStation::RemoveStrategy(bool cancelOpenOrders, const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->RemoveStrategyFromSelectedOrders(cancelOpenOrders, &orders);
}

void LiztAnalysisStation::AdjustStrategy(const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->AdjustStrategyOnSelectedOrders(&orders);
}

void LiztAnalysisStation::ApplyStrategy(const StrategyApplyChoice &choice, bool run, const LiztOrderSet &orders,
                                        int32_t partialQuantity) {
  OrderBlotter *blotter = Blotter();
  if (!blotter)
    return;
  // The driver is optional, so the blotter gets a pointer to the text inside choice, or null when
  // there is none. The pointer is valid only as long as choice itself.
  const std::string *driver = choice.driver ? &*choice.driver : nullptr;
  blotter->ApplyStrategyToSelectedOrders(choice.strategyTemplate, run, &orders, driver, partialQuantity, -1);
}

// The List Analysis window calls this with onTheStreet false and its automatic-send option as
// preset, which the blotter takes as 1 or 0. The parent window is not used.
void LiztAnalysisStation::SendManualChildOrders(bool onTheStreet, const LiztOrderSet &orders, bool preset,
                                                plat::WindowId) {
  if (OrderBlotter *blotter = Blotter())
    blotter->SendManualSlaveOnSelectedOrders(onTheStreet, &orders, preset ? 1 : 0);
}

} // namespace qel

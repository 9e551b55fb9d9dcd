/*
 * Connects the list analysis window to the document: it opens and closes the window, feeds it
 * lists, rates and the base currency, and carries out the order and strategy actions chosen there.
 * Orders go through the document and its roles, strategy actions on selected orders through the
 * blotter, and the quantity prompt through the order entry dialogs. Where a link is null, queries
 * answer false, empty or nullopt and actions do nothing. The price change dialog runs modally, and
 * m_changing marks the time it is open, so it can't be started twice and can be ended from
 * outside.
 */
#include "app/ui/frame/FrameLiztAnalysis.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyApplyChoice.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {
constexpr const char *kFrameLiztAnalysisSource = "FrameLiztAnalysis.cpp";
} // namespace

FrameLiztAnalysis::FrameLiztAnalysis(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                     Links links)
    : m_services(services), m_doc(doc), m_roles(roles), m_links(std::move(links)) {
  // The document's base currency keeps a pointer to this object in the slot, so the destructor has
  // to take it out again.
  m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kListAnalysis, this);
}

FrameLiztAnalysis::~FrameLiztAnalysis() {
  // The window is closed first, while this object is still whole and can answer calls made as it
  // shuts.
  CloseWindow();
  // Cleared only if the slot still points here, so a listener set later by another object stays in
  // place.
  if (m_doc.BaseCurrency().GetListener(BaseCurrencySlot::kListAnalysis) == this)
    m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kListAnalysis, nullptr);
}

// Does nothing for an empty slot or a window whose handle is 0, so it can be called whether or not
// the window is open.
void FrameLiztAnalysis::CloseWindow() {
  if (CLiztAnalysis *window = m_slot.window; window && window->GetSafeHwnd() != 0)
    m_services.windows().Close(window->GetSafeHwnd());
}

WindowShown FrameLiztAnalysis::ShowLiztAnalysis() {
  return {.shown = m_links.windows.Open(kLiztAnalysisKind, LiztAnalysisRequest{}).opened};
}

void FrameLiztAnalysis::OnBaseCurrencyChanged(const std::string &currency) {
  if (CLiztAnalysis *window = m_slot.window; window && window->GetSafeHwnd() != 0)
    window->SetBaseCurrency(currency, true);
}

ListCommands *FrameLiztAnalysis::Commands() const { return m_links.listCommands; }

OrderBlotter *FrameLiztAnalysis::Blotter() const { return m_links.blotter ? m_links.blotter() : nullptr; }

// ---- lists, quotes and rates

LiztCollection *FrameLiztAnalysis::Lizts() { return m_roles.lists ? m_roles.lists->Lizts() : nullptr; }

Securities *FrameLiztAnalysis::ListSecurities() { return m_roles.quotes.GetSecurities(); }

std::string FrameLiztAnalysis::CurrentListKey() {
  ListCommands *commands = Commands();
  if (!commands || !commands->CurrentList())
    return {};
  const ListKey &key = *commands->CurrentList();
  // Joins the three parts with underscores: branch B1, station 22 and list L3 give B1_22_L3. With
  // no current list the answer is an empty string.
  return key.branch + "_" + key.station + "_" + key.listId;
}

void FrameLiztAnalysis::SetCurrentList(const std::string &branch, const std::string &station,
                                       const std::string &listId) {
  if (ListCommands *commands = Commands())
    commands->SetCurrentList({.branch = branch, .station = station, .listId = listId});
}

std::string FrameLiztAnalysis::BaseCurrency() { return m_doc.BaseCurrency().Get(); }

double FrameLiztAnalysis::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

std::string FrameLiztAnalysis::FormatRate(const std::string &from, const std::string &to) {
  return FormatCurrencyConversionRate(m_roles.foundation, from, to);
}

bool FrameLiztAnalysis::IsNasdaqSymbol(const std::string &symbol) {
  return m_links.send && m_links.send->Host().IsNasdaqSymbol(symbol);
}

bool FrameLiztAnalysis::IsAfterMarketClose() { return dov::IsAfterMarketClose(); }

void FrameLiztAnalysis::SetBlotterFilters(const std::string &symbols, const std::string &listId) {
  if (m_links.setFilters)
    m_links.setFilters(symbols, listId);
}

// ---- the parent-order send

std::optional<LiztSendCustomer> FrameLiztAnalysis::FindOrAddCustomer(const std::string &account,
                                                                     const std::string &side) {
  // An empty account is turned away before the lookup, so no customer is looked up or added under
  // an empty name.
  if (account.empty())
    return std::nullopt;
  const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
  if (!record)
    return std::nullopt;
  // The qel:: prefix selects the free function. Only the first letter of its code is kept below,
  // so AB would give A, and an empty code gives the null character.
  const std::string capacity = qel::GetOrderCapacityCode(record, side, 0, {});
  return LiztSendCustomer{.firm = record->clearingFirm,
                          .rule80a = record->capacity,
                          .capacityCode = capacity.empty() ? '\0' : capacity[0],
                          .selfLocate = record->selfLocate};
}

std::string FrameLiztAnalysis::TraderId() { return m_roles.session.GetTraderName(); }

char FrameLiztAnalysis::OpenCloseLetter(const std::string &account, const std::string &side, int32_t quantity,
                                        const std::string &symbol) {
  // A zero or negative quantity answers 0 without running the credit check.
  if (quantity <= 0)
    return 0;
  const int effect = m_doc.CheckClientCreditLimit(account, side, quantity, symbol);
  // The check's result counts here only when it is the letter O or C; any other number, such as 1,
  // becomes 0, meaning no letter.
  return effect == 'O' || effect == 'C' ? static_cast<char>(effect) : 0;
}

std::string FrameLiztAnalysis::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_doc.ResolveDestination(route, symbol, IsOptionSymbol(symbol.c_str()), false, false, false, false);
}

std::string FrameLiztAnalysis::OptionRouteValue(const std::string &destination) {
  return GetOptionRouteIniValue(destination);
}

bool FrameLiztAnalysis::DefaultToLocated() { return ReadSetting(kBarDefaultToLocatedRow) != 0; }

bool FrameLiztAnalysis::StrategyTemplateExists(const std::string &name) {
  return m_links.strategies.StrategyTemplateClass(name).has_value();
}

int FrameLiztAnalysis::NextStrategyLink() { return m_links.strategies.NextStrategyLink(); }

void FrameLiztAnalysis::AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                                        const std::string &account) {
  m_links.strategies.AddPreassignedStrategyReference(link, name, branch, account);
}

int FrameLiztAnalysis::SendMessageToRouter(const SendRequest &request) { return m_doc.SendMessageToRouter(request); }

void FrameLiztAnalysis::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }

void FrameLiztAnalysis::AddCustomerChoice(const std::string &account) { m_doc.AddCustomerChoice(account, false); }

// ---- order actions

bool FrameLiztAnalysis::ConfirmCancel() { return m_roles.settings.confirmCancel != 0; }

DotOrder *FrameLiztAnalysis::FindOrder(const std::string &key) {
  return m_roles.mainOrders.FindOrderByKey(key.c_str());
}

void FrameLiztAnalysis::CancelOrder(DotOrder &order, bool confirm, plat::WindowId) {
  m_roles.commands.CancelOrder(&order, confirm);
}

void FrameLiztAnalysis::ChangeOrder(DotOrder &order, plat::WindowId) { m_roles.commands.ChangeOrder(&order); }

bool FrameLiztAnalysis::RunChangeLizt(const LiztOrderSet &orders, plat::WindowId parent) {
  // A second change isn't started while one runs, since m_changing can point to one dialog only;
  // the caller learns of it through false.
  if (!m_links.changeList || m_changing) {
    BugOutLog(2, kFrameLiztAnalysisSource, __LINE__,
              "CLiztAnalysis::OnChangePrice() no list price change window for %d orders",
              static_cast<int>(orders.size()));
    return false;
  }
  // The change finds each order again by key after every box.
  std::vector<std::string> keys;
  // Only keys are handed over, so the dialog holds no DotOrder pointers from this set while it
  // runs. Null entries are dropped.
  for (DotOrder *order : orders)
    if (order)
      keys.push_back(order->GetOrderKey());
  CChangeLizt change(m_services, *m_links.changeList, std::move(keys));
  // Set only for the length of DoModal, because the dialog lives on this stack frame:
  // EndChangeLizt can reach it while it runs, and the pointer must be cleared before the frame
  // ends or it would dangle.
  m_changing = &change;
  change.DoModal(parent);
  m_changing = nullptr;
  // True says that the dialog was run, whatever the user did in it.
  return true;
}

void FrameLiztAnalysis::EndChangeLizt() {
  // Ending the dialog lets DoModal return in RunChangeLizt, which then clears m_changing; this
  // method leaves the pointer alone.
  if (m_changing)
    m_changing->EndDialog(2);
}

void FrameLiztAnalysis::OpenStockPointNClick(const std::string &symbol) {
  // The symbol becomes the current security before the open is tried, so a failed open doesn't
  // undo that.
  m_doc.SetCurrentSecurity(symbol);
  if (!OpenStockPointNClickThrough(m_pointNClick, m_links.windows, {.symbol = symbol}))
    BugOutLog(2, kFrameLiztAnalysisSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
              symbol.c_str());
}

std::optional<StrategyApplyChoice> FrameLiztAnalysis::ChooseStrategy(plat::WindowId) {
  if (!m_links.windows.HasKind(kStrategyTemplateApplyKind.text))
    return std::nullopt;
  const auto result = m_links.windows.Open(kStrategyTemplateApplyKind, std::nullopt);
  // Three things must hold for a choice to count: the window opened, its output is marked ok and a
  // template came back.
  if (!result.opened || !result.output.ok || !result.output.strategyTemplate)
    return std::nullopt;
  return result.output;
}

std::optional<int32_t> FrameLiztAnalysis::AskPartialQuantity(int32_t step, int32_t maximum) {
  OrderEntryDialogs *dialogs = m_links.dialogs ? m_links.dialogs() : nullptr;
  if (!dialogs)
    return std::nullopt;
  const UserNumberResult typed = dialogs->RunUserNumberInput(
      "Strategy", "Enter Partial Quantity, Hit ESC to cancel update.", "", static_cast<double>(maximum), step);
  // Backing out and leaving the box empty are both treated as no quantity and aren't logged,
  // unlike a number that is refused below.
  if (!typed.Ok() || typed.text.empty())
    return std::nullopt;
  // The text must read as a whole number from 1 to maximum. With a maximum of 500, 500 is taken
  // while 0 and 501 are refused, logged and answered with nullopt.
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(typed.text, "Partial Quantity", 1, maximum);
  if (!read) {
    BugOutLog(1, kFrameLiztAnalysisSource, __LINE__, "CLiztAnalysis partial quantity '%s' refused: %s",
              typed.text.c_str(), read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// ---- the blotter's verbs

bool FrameLiztAnalysis::CanApplyStrategy(const LiztOrderSet &orders) {
  // Without a blotter this answers false, the same as a refusal, and the two checks below follow
  // the same rule.
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->CanApplyStrategy(&orders);
}

bool FrameLiztAnalysis::AllOrdersHaveStrategy(const LiztOrderSet &orders) {
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->AllOrdersHaveStrategy(&orders);
}

bool FrameLiztAnalysis::AllStrategiesRunning(const LiztOrderSet &orders) {
  OrderBlotter *blotter = Blotter();
  return blotter && blotter->AllStrategiesRunning(&orders);
}

void FrameLiztAnalysis::SetStrategyState(bool run, const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->SetStateOfStrategyOnSelectedOrders(run, &orders);
}

void FrameLiztAnalysis::ResetStrategy(bool markComplete, const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->ResetStrategyOnSelectedOrders(markComplete, &orders);
}

void FrameLiztAnalysis::RemoveStrategy(bool cancelOpenOrders, const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->RemoveStrategyFromSelectedOrders(cancelOpenOrders, &orders);
}

void FrameLiztAnalysis::AdjustStrategy(const LiztOrderSet &orders) {
  if (OrderBlotter *blotter = Blotter())
    blotter->AdjustStrategyOnSelectedOrders(&orders);
}

void FrameLiztAnalysis::ApplyStrategy(const StrategyApplyChoice &choice, bool run, const LiztOrderSet &orders,
                                      int32_t partialQuantity) {
  OrderBlotter *blotter = Blotter();
  if (!blotter)
    return;
  // Points into the string held by choice, so it is good for the length of this call; null stands
  // for no driver chosen.
  const std::string *driver = choice.driver ? &*choice.driver : nullptr;
  blotter->ApplyStrategyToSelectedOrders(choice.strategyTemplate, run, &orders, driver, partialQuantity, -1);
}

void FrameLiztAnalysis::SendManualChildOrders(bool onTheStreet, const LiztOrderSet &orders, bool preset,
                                              plat::WindowId) {
  // The blotter takes the preset flag as a number, so true goes as 1 and false as 0.
  if (OrderBlotter *blotter = Blotter())
    blotter->SendManualSlaveOnSelectedOrders(onTheStreet, &orders, preset ? 1 : 0);
}

} // namespace qel

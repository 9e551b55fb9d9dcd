/*
 * Answers what the basket windows ask by passing each question to the document's quotes, orders,
 * branches, currency or basket engine, and turns their buttons into commands posted to the main
 * window. A posted command carries only its number, so the basket, template name or account it
 * concerns is stored first and picked up later by whoever handles it. The engine is looked up
 * afresh on each use and may be null; the methods that need it then return nothing or do nothing.
 * Construction hooks three currency listener slots, and destruction closes the open windows before
 * it unhooks them.
 */
#include "app/tools/windows/BasketWindowsStation.h"

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketRepriceDialogs.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {
constexpr const char *kBasketWindowsStationSource = "BasketWindowsStation.cpp";
// OpenBasketTicket finds a ticket that is already open by this title, so the text has to stay
// equal to that window's caption.
constexpr const char *kBasketWindowsTicketTitle = "Basket Orders";
// The commands the analysis window starts on the main window: "Basket
// &Manager..." and "Index Position/P&L Summary...".
constexpr int kBasketWindowsManagerCommand = 20091;
constexpr int kBasketWindowsIndexPositionCommand = 21001;
// The decimals of the P&L window's adjusted figures.
constexpr NumberSettingRow kBasketWindowsDecimalsRow = NumberRow("Basket", "DecimalPlaces", "2", 0, 10);
} // namespace

// The callbacks capture this and the listeners are members of this object, so the station has to
// stay at one address for its whole life; the header deletes copying for that reason.
BasketWindowsStation::BasketWindowsStation(plat::WindowServices &services, Roles roles,
                                           std::function<plat::WindowId()> mainWindow)
    : m_windowServices(services), m_roles(roles), m_mainWindow(std::move(mainWindow)) {
  // The analysis basket reads rates and the shared currency text as the
  // day's baskets do.
  m_station.currencyRate = [this](const std::string &from, const std::string &to) { return CurrencyRate(from, to); };
  m_station.sharedText = [this] { return BaseCurrency(); };
  // The slots keep plain pointers to members of this object, which is why the destructor has to
  // take them out again.
  m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketAnalysis, &m_analysesSlot);
  m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketPLSelection, &m_sentSlot);
  m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketPL, &m_basketPLsSlot);
}

// The windows close first, while the view they call back into is still whole. A slot is emptied
// only when it still holds this station's listener, so a listener that another object has put
// there since stays in place.
BasketWindowsStation::~BasketWindowsStation() {
  CloseAll();
  if (m_roles.currencyListeners.GetListener(BaseCurrencySlot::kBasketAnalysis) == &m_analysesSlot)
    m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketAnalysis, nullptr);
  if (m_roles.currencyListeners.GetListener(BaseCurrencySlot::kBasketPLSelection) == &m_sentSlot)
    m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketPLSelection, nullptr);
  if (m_roles.currencyListeners.GetListener(BaseCurrencySlot::kBasketPL) == &m_basketPLsSlot)
    m_roles.currencyListeners.SetListener(BaseCurrencySlot::kBasketPL, nullptr);
}

// The window ids are collected before the first one is closed, because a closing window takes
// itself out of m_open and would change the lists during the walk.
void BasketWindowsStation::CloseAll() {
  // The windows give their basket references back while the day's baskets
  // are still there.
  std::vector<plat::WindowId> open;
  if (m_open.SentBaskets())
    open.push_back(m_open.SentBaskets()->GetSafeHwnd());
  for (const CBasketAnalysis *window : m_open.Analyses())
    open.push_back(window->GetSafeHwnd());
  for (const CBasketPL *window : m_open.BasketPLs())
    open.push_back(window->GetSafeHwnd());
  // An id of 0 belongs to a window object that has no window at the moment, and is skipped.
  for (const plat::WindowId window : open)
    if (window)
      m_windowServices.windows().Close(window);
}

// Null when the station was built without a basket source as well as when the source has no engine
// to give, so callers need only the one test.
DocumentBaskets *BasketWindowsStation::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

Securities *BasketWindowsStation::BasketSecurities() { return m_roles.quotes.GetSecurities(); }

std::string BasketWindowsStation::StationId() const { return m_roles.foundation.GetStationId(); }

std::string BasketWindowsStation::BaseCurrency() const { return m_roles.currency.Get(); }

double BasketWindowsStation::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

// The pointers come without a reference of their own; a window that keeps one has to add its own,
// as the sent-basket list does in AddBasket. Without an engine the list is empty.
std::vector<Basket *> BasketWindowsStation::SentBaskets() {
  DocumentBaskets *engine = Engine();
  return CollectionBaskets(engine ? engine->Collection() : nullptr);
}

bool BasketWindowsStation::IsMyBranch(const std::string &branch) const { return m_roles.branches.IsMyBranch(branch); }

// The command is posted, not sent, so this returns before the main window has handled it, and the
// caller gets no result. With no main window, no message loop or a failed post, the command is
// dropped and logged.
void BasketWindowsStation::PostCommand(int command) {
  const plat::WindowId main = m_mainWindow ? m_mainWindow() : 0;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!main || !loop || !loop->PostMessage(main, plat::kWmCommand, plat::MakeWParam(command, 0), 0))
    BugOutLog(1, kBasketWindowsStationSource, __LINE__, "BasketWindowsStation: command %d not posted", command);
}

void BasketWindowsStation::StartBasketCommand(Basket &basket, int command) {
  DocumentBaskets *engine = Engine();
  if (!engine)
    return;
  // The basket has to be current before the command is posted, since the command itself does not
  // say which basket it is for.
  engine->Book().SetCurrentBasket(&basket);
  PostCommand(command);
}

// A window with the same title is shown and raised instead of opening a second one, and that
// counts as success too.
bool BasketWindowsStation::OpenBasketPL(Basket &basket, const std::string &title) {
  plat::WindowRegistry &windows = m_windowServices.windows();
  if (const plat::WindowId open = windows.FindByTitle(title, true)) {
    windows.Show(open, plat::kSwShow);
    windows.BringToTop(open);
    return true;
  }
  return CBasketPL::Open(m_windowServices, *this, basket, &m_open);
}

std::string BasketWindowsStation::FormatRate(const std::string &from, const std::string &to) {
  return FormatCurrencyConversionRate(m_roles.foundation, from, to);
}

// Walks the whole order book and counts the orders whose branch, station, basket id and date all
// match the basket; empty places in the book are skipped.
int BasketWindowsStation::CountBasketOrders(const Basket &basket) {
  DotOrderCollection &orders = m_roles.orders.MainOrders();
  int count = 0;
  for (int32_t i = 0, n = orders.GetOrderCount(); i < n; ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    if (!order)
      continue;
    const BasketOrderParts parts = BasketOrderPartsOf(*order);
    // The comparison adds 1 or 0. Only the first three characters of the order's basket id count,
    // so an order that carries "01AX" belongs to the basket "01A".
    count += parts.branch == basket.GetBranch() && parts.station == basket.GetStationId() &&
             parts.basketId.substr(0, 3) == basket.GetBasketId() && parts.date == basket.GetBasketDate();
  }
  return count;
}

char BasketWindowsStation::AskBasketSide(const Basket &) {
  // The basket definition dialog opens on Buy; closing it keeps that.
  CBasketDefinition dialog(m_windowServices, 0);
  // The dialog's result is not looked at: whichever way it closes, the choice it holds decides, 1
  // for a sale and every other value for a buy.
  dialog.DoModal(m_mainWindow ? m_mainWindow() : 0);
  return dialog.m_nChoice == 1 ? 'S' : 'B';
}

bool BasketWindowsStation::RunPLModifiers(std::vector<FillAdjustment> &modifiers, const Basket *basket) {
  CPLModifiers dialog(m_windowServices, *this, modifiers, basket, &m_open);
  return dialog.DoModal(m_mainWindow ? m_mainWindow() : 0) == plat::kIdOk;
}

bool BasketWindowsStation::EditFillAdjustments(Basket &basket) {
  // The dialog works on a copy, so the basket's own adjustments stay untouched unless OK closes
  // it; only then is the copy written back.
  std::vector<FillAdjustment> modifiers = basket.GetFillAdjustments();
  if (!RunPLModifiers(modifiers, &basket))
    return false;
  basket.SetFillAdjustments(modifiers);
  return true;
}

int BasketWindowsStation::AdjustedDecimals() const { return static_cast<int>(ReadSetting(kBasketWindowsDecimalsRow)); }

// Null when there is no engine or no template store.
std::shared_ptr<const BasketTemplate> BasketWindowsStation::FindTemplate(const std::string &name) const {
  DocumentBaskets *engine = Engine();
  BasketTemplateStore *store = engine ? engine->Templates() : nullptr;
  return store ? store->Find(name) : nullptr;
}

BasketCollection *BasketWindowsStation::Collection() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Collection() : nullptr;
}

std::string BasketWindowsStation::Branch() const { return m_roles.foundation.GetBranch(); }

int32_t BasketWindowsStation::PreviousDaysToShow() const { return m_roles.settings.numberOfPreviousDaysToShow; }

// A basket wins over a template when both are given. With neither, the book is left with nothing
// current.
void BasketWindowsStation::MakeCurrent(Basket *basket, std::shared_ptr<const BasketTemplate> basketTemplate) {
  DocumentBaskets *engine = Engine();
  if (!engine)
    return;
  DocumentBasketBook &book = engine->Book();
  // Clearing comes first so that an earlier basket or template cannot stay current beside the new
  // choice, or after a template name that the book no longer knows.
  book.ClearCurrent();
  if (basket)
    book.SetCurrentBasket(basket);
  else if (basketTemplate && !book.SelectTemplate(basketTemplate->m_name))
    BugOutLog(1, kBasketWindowsStationSource, __LINE__, "CBasketAnalysis::OnSend() template '%s' is gone",
              basketTemplate->m_name.c_str());
}

// Tries three ways in order: the reload callback, which ends the matter when it returns true; a
// ticket already open, which is only raised; and last the order command, which makes a new one.
void BasketWindowsStation::OpenBasketTicket() {
  if (!Engine())
    return;
  if (m_ticketReload && m_ticketReload())
    return;
  plat::WindowRegistry &windows = m_windowServices.windows();
  if (const plat::WindowId ticket = windows.FindByTitle(kBasketWindowsTicketTitle, true)) {
    windows.BringToTop(ticket);
    return;
  }
  if (m_roles.basketOrder)
    m_roles.basketOrder->DoBasketOrder();
}

// The name is stored before the command is posted, and it stays until ClearTemplateToModify is
// called.
void BasketWindowsStation::ModifyTemplate(const std::string &name) {
  m_templateToModify = name;
  PostCommand(kBasketWindowsManagerCommand);
}

void BasketWindowsStation::ShowIndexPosition(const std::string &account) {
  // An empty account is replaced by the default customer here, before the command goes out. Unlike
  // the template name, this value is emptied when TakeIndexPositionAccount reads it.
  m_indexPositionAccount = account.empty() ? m_roles.settings.defaultCustomer : account;
  PostCommand(kBasketWindowsIndexPositionCommand);
}

} // namespace qel

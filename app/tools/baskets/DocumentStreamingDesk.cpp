#include "app/tools/baskets/DocumentStreamingDesk.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/tools/baskets/StreamingQuoteManager.h"

#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/WindowOpener.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/PricingModels.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kStreamingDeskSource = "DocumentStreamingDesk.cpp";
// The parameter a desk's window gets its securities' changes with.
constexpr int64_t kDeskListenerParameter = 0;

// An unset callback yields the type's value-initialised form: an empty string or list, false, or a
// null pointer. Pointer answers therefore still need a null check at the call site, which covers
// both an unset callback and one that returned null.
template <typename T> T Answer(const std::function<T()> &read) { return read ? read() : T{}; }

} // namespace

// ---- the floating orders

// The quote's basket as one floating order prices from it, until the order
// is cancelled: then no values, and the members and currency it had.
class DocumentStreamingFloatingOrders::BasketLink final : public BasketIndexValues {
public:
  // Symbols and currency are copied now, so that both can still be answered once the basket is
  // gone.
  BasketLink(BasketIndexValues &basket, bool buy)
      : m_basket(&basket), m_symbols(basket.GetSymbols()), m_currency(basket.GetCurrency()), m_buy(buy) {}
  // One way: nothing attaches a link again, and a second call changes nothing.
  void Detach() { m_basket = nullptr; }
  bool IsAttached() const { return m_basket != nullptr; }
  bool IsBuy() const { return m_buy; }

  void CalculateIndexValues() override {
    if (m_basket)
      m_basket->CalculateIndexValues();
  }
  double GetBidValue() const override { return m_basket ? m_basket->GetBidValue() : 0; }
  double GetAskValue() const override { return m_basket ? m_basket->GetAskValue() : 0; }
  std::string GetCurrency() const override { return m_currency; }
  std::vector<std::string> GetSymbols() const override { return m_symbols; }

private:
  BasketIndexValues *m_basket; // the quote's, while attached
  std::vector<std::string> m_symbols;
  std::string m_currency;
  bool m_buy;
};

DocumentStreamingFloatingOrders::DocumentStreamingFloatingOrders(std::function<ConditionalOrderManager *()> manager)
    : m_manager(std::move(manager)) {}

// Defined here because the header only declares BasketLink, and destroying the map's unique_ptrs
// needs the complete type.
DocumentStreamingFloatingOrders::~DocumentStreamingFloatingOrders() = default;

std::string DocumentStreamingFloatingOrders::AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket,
                                                              double offset) {
  ConditionalOrderManager *manager = Manager();
  if (!manager) {
    BugOutLog(1, kStreamingDeskSource, __LINE__,
              "StreamingFloatingOrders::AddFloatingOrder() no conditional-order manager: no order made");
    return {};
  }
  const std::string side = request.GetSideText();
  // Only the first letter counts: "BUY" is a buy, while "SL", "SSHRT" or an empty text is a sell.
  // The flag decides which of the model's prices FindOrder reads.
  auto link = std::make_unique<BasketLink>(basket, !side.empty() && side[0] == 'B');
  // The link has to exist before this call, since the manager may price and send the order at
  // once. It lives on the heap, so moving its owner into the map afterwards leaves the manager's
  // reference valid.
  std::string key = manager->AddFloatingOrder(request, *link, offset, false);
  // A refused order was not kept, so nothing holds its link.
  if (!key.empty())
    m_links[key] = std::move(link);
  return key;
}

void DocumentStreamingFloatingOrders::CancelOrder(const std::string &key) {
  if (ConditionalOrderManager *manager = Manager())
    manager->CancelOrder(key, false);
  // Detached but not erased: the manager may still call the link for a cancelled order, and
  // erasing it would leave a dangling reference. This runs after the manager's cancel, so the link
  // still answers real values during that call.
  if (const auto link = m_links.find(key); link != m_links.end())
    link->second->Detach();
}

std::optional<StreamingFloatingOrderFigures> DocumentStreamingFloatingOrders::FindOrder(const std::string &key) {
  ConditionalOrderManager *manager = Manager();
  // The cast gives null both for an unknown key and for a conditional order of another type, so
  // either ends as no figures.
  auto *floating = manager ? dynamic_cast<COFloatingOrder *>(manager->FindOrder(key)) : nullptr;
  if (!floating)
    return std::nullopt;
  StreamingFloatingOrderFigures figures{.price = 0, .size = floating->GetQuantity()};
  const auto link = m_links.find(key);
  // A working order without a positive limit does not count, and the model is asked instead. For a
  // buy with offset 0.05, a bid of 400.10 gives 400.05; once an order works at 400.04, that is the
  // answer even if the bid moves to 401.
  if (DotOrder *working = floating->GetCurrentOrder(); working && working->GetLimitPrice() > 0) {
    figures.price = working->GetLimitPrice();
  } else if (COPricingModel *model = floating->GetPricingModel();
             model && link != m_links.end() && link->second->IsAttached()) {
    // Reached only while the link is attached. A detached one would feed the model zeros, so the
    // price then stays at its initial 0.
    figures.price = link->second->IsBuy() ? model->GetBuyPrice() : model->GetSellPrice();
  }
  return figures;
}

// ---- the desk's host

DeskPositionEntry DeskPositionEntryOf(DotOrder &order) {
  // The quantity is what has executed, not the order's size: 300 done of 1000 gives 300. It
  // carries no sign for the side; a sell of 100 is 100 with buy false.
  return DeskPositionEntry{.branch = order.GetBranch(),
                           .account = order.GetAccount(),
                           .buy = order.IsBuy(),
                           .quantity = order.GetExecutedQuantity(),
                           .basketReference = order.GetExtraItemU()};
}

std::vector<std::string> DocumentStreamingQuotesDeskHost::GetRouteNames() { return Answer(m_station.routeNames); }

std::vector<std::string> DocumentStreamingQuotesDeskHost::GetCustomerChoices() {
  return Answer(m_station.customerChoices);
}

std::vector<std::string> DocumentStreamingQuotesDeskHost::GetMasterAccounts() {
  return Answer(m_station.masterAccounts);
}

std::string DocumentStreamingQuotesDeskHost::GetDefaultCustomer() { return Answer(m_station.defaultCustomer); }

std::string DocumentStreamingQuotesDeskHost::GetDefaultCustomerForSymbol(const std::string &symbol) {
  // The fallback covers only an unset callback. An empty string returned by a set one is passed on
  // unchanged.
  return m_station.defaultCustomerForSymbol ? m_station.defaultCustomerForSymbol(symbol) : GetDefaultCustomer();
}

std::string DocumentStreamingQuotesDeskHost::GetStationID() { return Answer(m_station.stationId); }
std::string DocumentStreamingQuotesDeskHost::GetBranch() { return Answer(m_station.branch); }
std::string DocumentStreamingQuotesDeskHost::GetTraderID() { return Answer(m_station.traderId); }
std::string DocumentStreamingQuotesDeskHost::GetBaseCurrency() { return Answer(m_station.baseCurrency); }
bool DocumentStreamingQuotesDeskHost::IsRouterConnected() { return Answer(m_station.routerConnected); }

// The quote's orders go to the route as plain orders, not as a basket's.
std::string DocumentStreamingQuotesDeskHost::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_station.resolveDestination ? m_station.resolveDestination(route, symbol, false) : std::string();
}

double DocumentStreamingQuotesDeskHost::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  // Here 0 means no rate, so a caller must test for it before converting. Equal currencies get no
  // special treatment and also depend on the callback.
  return m_station.currencyRate ? m_station.currencyRate(from, to) : 0;
}

std::vector<DeskPositionEntry> DocumentStreamingQuotesDeskHost::GetPositionEntries(const std::string &account,
                                                                                   const std::string &symbol) {
  std::vector<DeskPositionEntry> entries;
  StreamingQuoteHost *quotes = Answer(m_station.quoteHost);
  if (!quotes)
    return entries;
  // Orders are not netted or merged, and one with nothing executed still gives an entry, with
  // quantity 0.
  for (DotOrder *order : quotes->GetPositionOrders(account, symbol))
    if (order)
      entries.push_back(DeskPositionEntryOf(*order));
  return entries;
}

int32_t DocumentStreamingQuotesDeskHost::GetIniInt(const std::string &section, const std::string &key,
                                                   int32_t defaultValue) {
  StreamingQuoteHost *quotes = Answer(m_station.quoteHost);
  return quotes ? quotes->GetIniInt(section, key, defaultValue) : defaultValue;
}

void DocumentStreamingQuotesDeskHost::WriteIniInt(const std::string &section, const std::string &key, int32_t value) {
  if (StreamingQuoteHost *quotes = Answer(m_station.quoteHost))
    quotes->WriteIniInt(section, key, value);
}

// Uses the same parameter as Unadvise, so that the removal names the same registration; change
// both together.
void DocumentStreamingQuotesDeskHost::Advise(plat::WindowId window, Security &security) {
  security.Advise(window, kDeskListenerParameter);
}

void DocumentStreamingQuotesDeskHost::Unadvise(plat::WindowId window, Security &security) {
  security.Unadvise(window, kDeskListenerParameter);
}

void DocumentStreamingQuotesDeskHost::OpenStockPointNClick(const std::string &symbol) {
  WindowOpener *windows = Answer(m_station.windows);
  // A missing opener and a refused open end alike, in a log line only; the caller is not told.
  if (!windows || !windows->Open(kStockPointNClickKind, symbol).opened)
    BugOutLog(2, kStreamingDeskSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
              symbol.c_str());
}

void DocumentStreamingQuotesDeskHost::OpenTemplateManager(plat::WindowId parent) {
  (void)parent;
  // The parent is not passed on: the opener receives just the window kind.
  WindowOpener *windows = Answer(m_station.windows);
  if (!windows || !windows->Open(kStreamingQuoteManagerKind).opened)
    BugOutLog(2, kStreamingDeskSource, __LINE__, "CStreamingQuotesDlg::OnTemplates() no template manager opened");
}

} // namespace qel

/*
 * Turns a basket's index values, or a limit price entered in another currency, into the prices a
 * floating order works with. Each model first asks the services for the securities it depends on;
 * Update then computes a buy and a sell price and passes them to the order through UpdatePrice.
 * The basket model recalculates on every price request. The foreign currency model's GetBuyPrice
 * and GetSellPrice only return what the last ComputePrice left, so Update or ComputePrice has to
 * run before them.
 */
#include "app/orders/conditional/PricingModels.h"

#include <algorithm>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

std::string TrimBlanks(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// A symbol shorter than seven characters is used whole. "USD/JPY CURRENCY" with tPlus3 gives
// "USD/JPY_Q5_TT+3".
std::string CurrencyQuoteSymbol(const NewOrderRequest &fxRequest, bool tPlus3) {
  std::string symbol = fxRequest.GetSymbol().substr(0, 7) + "_Q5";
  if (tPlus3)
    symbol += "_TT+3";
  return symbol;
}

std::string StockQuoteCurrency(const std::string &entryCurrency, const std::string &stockQuotedCurrency) {
  const std::string entry = TrimBlanks(entryCurrency);
  // A "USD" entry for a stock with no quoted currency stays "USD".
  return TrimBlanks(entry == "USD" ? (stockQuotedCurrency.empty() ? std::string("USD") : stockQuotedCurrency) : entry);
}

// ---------------------------------------------------------------- basket fair price

COPMBasketFairPrice::COPMBasketFairPrice(FloatingOrderServices &services, BasketIndexValues &basket, double offset)
    : m_services(services), m_basket(basket), m_buyOffset(offset), m_sellOffset(offset) {}

double COPMBasketFairPrice::DollarRate() const {
  return m_services.GetCurrencyConversionRate("USD", m_basket.GetCurrency());
}

double COPMBasketFairPrice::GetSellPrice() {
  m_basket.CalculateIndexValues();
  // The offset is added after the conversion, so it is in dollars: rate 2, ask 100.10 and offset
  // 0.05 give 200.25.
  return DollarRate() * m_basket.GetAskValue() + m_sellOffset;
}

double COPMBasketFairPrice::GetBuyPrice() {
  m_basket.CalculateIndexValues();
  return DollarRate() * m_basket.GetBidValue() - m_buyOffset;
}

void COPMBasketFairPrice::Update() {
  if (!m_order)
    return;
  const double buy = GetBuyPrice();
  const double sell = GetSellPrice();
  m_order->UpdatePrice(buy, sell);
}

void COPMBasketFairPrice::SetFloatingOrder(COFloatingOrder *order) {
  m_order = order;
  EnsureSecurities();
}

// The basket's index values need a live quote of every member.
void COPMBasketFairPrice::EnsureSecurities() {
  for (const std::string &symbol : m_basket.GetSymbols())
    (void)m_services.FindOrAddSecurity(symbol);
}

std::string COPMBasketFairPrice::GetDescription() const {
  return "BasketFairPrice(" + dov::FormatPriceText(m_buyOffset) + "," + dov::FormatPriceText(m_sellOffset) + ")";
}

// ---------------------------------------------------------------- price in a foreign currency

COPMPriceInForeignCurrency::COPMPriceInForeignCurrency(FloatingOrderServices &services,
                                                       const NewOrderRequest *stockRequest, double price,
                                                       std::string entryCurrency, const NewOrderRequest *fxRequest,
                                                       bool tPlus3)
    : m_services(services), m_price(price), m_entryCurrency(std::move(entryCurrency)), m_tPlus3(tPlus3) {
  if (stockRequest) {
    m_stockSymbol = stockRequest->GetSymbol();
    (void)m_services.FindOrAddSecurity(m_stockSymbol);
  }
  if (fxRequest) {
    // The model keeps its own copy, so the caller's request need not outlive the constructor.
    m_fxRequest = std::make_unique<NewOrderRequest>(*fxRequest);
    m_fxSymbol = CurrencyQuoteSymbol(*m_fxRequest, m_tPlus3);
    (void)m_services.FindOrAddSecurity(m_fxSymbol);
  }
}

// Defined here because the header only forward-declares NewOrderRequest, and deleting through the
// unique_ptr needs the complete type.
COPMPriceInForeignCurrency::~COPMPriceInForeignCurrency() = default;

void COPMPriceInForeignCurrency::Update() {
  // Computed before the order is tested, so the stored price is refreshed even with no order set.
  // A price of 0 is handed on like any other.
  const double price = ComputePrice();
  if (m_order)
    m_order->UpdatePrice(price, price);
}

void COPMPriceInForeignCurrency::SetPrice(double price) {
  m_previousPrice = m_price;
  m_price = price;
}

void COPMPriceInForeignCurrency::RevertPrice() {
  // Zero stands for "no earlier price". Only one step is kept, and the computed price stays as it
  // was until the next ComputePrice.
  if (m_previousPrice != 0)
    m_price = m_previousPrice;
}

double COPMPriceInForeignCurrency::ComputePrice() {
  // Cleared first, so that each early return leaves the getters at 0 instead of a stale price.
  m_computedPrice = 0;
  if (m_stockSymbol.empty() || !m_fxRequest)
    return 0;
  const std::optional<FloatingSecurity> stock = m_services.FindOrAddSecurity(m_stockSymbol);
  const std::optional<FloatingSecurity> fx = m_services.FindOrAddSecurity(m_fxSymbol);
  if (!stock || !fx)
    return 0;
  const std::string quoteCurrency = StockQuoteCurrency(m_entryCurrency, stock->quotedCurrency);
  // This order decides which side of the quote applies. A EUR entry for a dollar stock is quoted
  // before the dollar, so an FX buy takes the ask; a JPY entry is not, so the same buy takes the
  // bid.
  const bool quoteFirst = m_services.IsCurrencyQuotedBeforeUsd(quoteCurrency);
  const std::string fxSide = m_fxRequest->GetSideText();
  double rate = 0;
  if (!fxSide.empty() && fxSide[0] == 'B')
    rate = quoteFirst ? fx->ask : fx->bid;
  else if (!fxSide.empty() && fxSide[0] == 'S')
    rate = quoteFirst ? fx->bid : fx->ask;
  // No quote is no price. Inverting the missing rate into 1 would price the
  // stock at the unconverted number, in the wrong currency.
  if (!(rate > 0))
    return 0;
  // The rate is used as it stands for a dollar stock entered in a currency quoted before the
  // dollar, and for a dollar entry on a stock whose currency is not. Otherwise it is inverted: 10
  // JPY at a USD/JPY bid of 100 gives 1 / 100 * 10 = 0.10 USD.
  const std::string entry = TrimBlanks(m_entryCurrency);
  const bool entryFirst = m_services.IsCurrencyQuotedBeforeUsd(entry);
  const bool stockQuotedFirst = m_services.IsCurrencyQuotedBeforeUsd(stock->quotedCurrency);
  if ((!entryFirst || stock->quotedCurrency != "USD") && (entry != "USD" || stockQuotedFirst))
    rate = 1 / rate;
  m_computedPrice = rate * m_price;
  return m_computedPrice;
}

std::string COPMPriceInForeignCurrency::GetDescription() const {
  std::string stockCurrency;
  if (!m_stockSymbol.empty())
    if (const std::optional<FloatingSecurity> stock = m_services.FindOrAddSecurity(m_stockSymbol))
      stockCurrency = stock->quotedCurrency;
  // Shows the last computed price without recomputing it, so it reads 0 before the first
  // ComputePrice.
  return "LimitPrice(" + dov::FormatPriceText(m_computedPrice) + " " + stockCurrency + "," +
         dov::FormatPriceText(m_price) + " " + m_entryCurrency + ")";
}

} // namespace qel

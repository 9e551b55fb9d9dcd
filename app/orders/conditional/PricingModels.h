#pragma once
// Where a floating order takes its limit price from. A model is owned by its
// floating order and holds a reference back to it; Update computes the
// prices and hands them to the order.
#include <memory>
#include <string>

namespace qel {

class BasketIndexValues;
class COFloatingOrder;
class FloatingOrderServices;
class NewOrderRequest;

class COPricingModel {
public:
  virtual ~COPricingModel() = default;
  virtual double GetSellPrice() = 0;
  virtual double GetBuyPrice() = 0;
  virtual void Update() = 0;
  virtual void SetFloatingOrder(COFloatingOrder *order) = 0;
  virtual double GetPrice() const { return 0; }
  virtual void SetPrice(double price) { (void)price; }
  // Back to the price before the last SetPrice, after a change the blotter refused.
  virtual void RevertPrice() {}
  virtual std::string GetCurrency() const { return {}; }
  virtual std::string GetDescription() const = 0;
  virtual bool IsTPlus3() const { return false; }
  virtual bool CanChangePrice() const { return false; }
  virtual void Unregister() {}
};

// A basket's fair value in dollars, less the offset for a buy and plus it
// for a sell.
class COPMBasketFairPrice final : public COPricingModel {
public:
  COPMBasketFairPrice(FloatingOrderServices &services, BasketIndexValues &basket, double offset);
  double GetSellPrice() override;
  double GetBuyPrice() override;
  void Update() override;
  void SetFloatingOrder(COFloatingOrder *order) override;
  std::string GetDescription() const override;
  void Unregister() override { EnsureSecurities(); }

private:
  double DollarRate() const;
  void EnsureSecurities();

  FloatingOrderServices &m_services;
  COFloatingOrder *m_order = nullptr; // not owned
  BasketIndexValues &m_basket;        // not owned
  double m_buyOffset;
  double m_sellOffset;
};

// A limit price entered in one currency and converted through the live
// quote of the currency pair the FX request names.
class COPMPriceInForeignCurrency final : public COPricingModel {
public:
  // tPlus3: the currency trade settles in three days (the ticket's "T + 3").
  COPMPriceInForeignCurrency(FloatingOrderServices &services, const NewOrderRequest *stockRequest, double price,
                             std::string entryCurrency, const NewOrderRequest *fxRequest, bool tPlus3);
  ~COPMPriceInForeignCurrency() override;
  double GetSellPrice() override { return m_computedPrice; }
  double GetBuyPrice() override { return m_computedPrice; }
  void Update() override;
  void SetFloatingOrder(COFloatingOrder *order) override { m_order = order; }
  double GetPrice() const override { return m_price; }
  void SetPrice(double price) override;
  void RevertPrice() override;
  std::string GetCurrency() const override { return m_entryCurrency; }
  std::string GetDescription() const override;
  bool IsTPlus3() const override { return m_tPlus3; }
  bool CanChangePrice() const override { return true; }

  // The price in the stock's currency; 0 without a stock security, an FX
  // security or an FX request.
  double ComputePrice();
  const std::string &GetFxSymbol() const { return m_fxSymbol; }

private:
  FloatingOrderServices &m_services;
  COFloatingOrder *m_order = nullptr; // not owned
  std::string m_stockSymbol;          // empty without a stock request
  std::string m_fxSymbol;
  double m_price;
  double m_previousPrice = 0;
  double m_computedPrice = 0;
  std::string m_entryCurrency;
  std::unique_ptr<NewOrderRequest> m_fxRequest;
  bool m_tPlus3;
};

// The quote symbol of a currency pair: its first 7 characters, "_Q5", and
// "_TT+3" for T+3 settlement.
std::string CurrencyQuoteSymbol(const NewOrderRequest &fxRequest, bool tPlus3);
// The quote currency of a stock priced in entryCurrency: the entry currency,
// with "USD" replaced by the stock's quoted currency; trimmed.
std::string StockQuoteCurrency(const std::string &entryCurrency, const std::string &stockQuotedCurrency);

} // namespace qel

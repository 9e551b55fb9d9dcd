#pragma once
// A limit order the station keeps at the price a pricing model gives: one
// working stock order at the router, sent at the model's price and moved
// (cancel/replace through the blotter's change-price path) whenever the
// price moves to another cent. The automatic-FX kind adds the currency trade
// that pays for every stock execution.
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/orders/conditional/ConditionalOrder.h"

namespace qel {

class COPricingModel;
struct COEExecutionData;
struct COEOrderStateData;
class DotOrder;
class FloatingOrderServices;

// The order text routing the events of an order back to its floating order:
// every earlier "CO" item removed, " CO-" and the tag appended, at most 95
// characters.
std::string WithFloatingTag(const std::string &text, const std::string &tag);
// An execution's quantity as a share count: false (logged) for one that is
// not a whole positive count of the int range, which nothing may act on.
bool ReadExecutionQuantity(double quantity, int &count);

// Counts an event in progress on one of the manager's shared counters for
// its scope, however the event ends; the first one in is the one that acts.
class InProgressScope {
public:
  explicit InProgressScope(std::atomic<int> &counter) : m_counter(counter), m_first(counter.fetch_add(1) == 0) {}
  ~InProgressScope() { m_counter.fetch_sub(1); }
  InProgressScope(const InProgressScope &) = delete;
  InProgressScope &operator=(const InProgressScope &) = delete;
  bool IsFirst() const { return m_first; }

private:
  std::atomic<int> &m_counter;
  bool m_first;
};

class COFloatingOrder : public ConditionalOrder {
public:
  // The order owns the model; services outlive it (they are the document's).
  COFloatingOrder(ConditionalOrderManager &manager, FloatingOrderServices &services, const NewOrderRequest &request,
                  std::unique_ptr<COPricingModel> model);
  ~COFloatingOrder() override;

  int GetKind() const override { return kCoFloatingOrder; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  int GetState(std::string *text) const override;
  // Asks nothing; always true.
  bool CancelOrder(bool confirm) override;
  bool CanChangePrice() const override;
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "COFloatingOrder::SendEchoMessage"; }
  // Registers the watches and sends the first order.
  void StartWatching() override;
  virtual bool IsWithAutoFX() const { return false; }

  // From the model: a buy takes the first price, any other side the second.
  bool UpdatePrice(double buyPrice, double sellPrice);
  // States 2 and 3 first unregister every watch.
  void SetState(int state, std::string text);
  void UnregisterAll();
  DotOrder *GetCurrentOrder();
  std::string GetModelCurrency() const;
  COPricingModel *GetPricingModel() const { return m_model.get(); }

  const std::string &GetTag() const { return m_tag; }
  const std::string &GetCurrentOrderName() const { return m_currentOrderName; }
  const NewOrderRequest &GetRequest() const { return *m_request; }
  bool IsOrderOut() const { return m_orderOut; }

protected:
  // The floating stock order's part of an event; the automatic-FX kind
  // hands the stock order's states here.
  bool ProcessStockEvent(const ConditionalOrderEvent &event);
  FloatingOrderServices &Services() const { return m_services; }
  const NewOrderRequest &Request() const { return *m_request; }

private:
  void OnStockOrderState(DotOrder *order, int code, const std::string &text);
  double RoundForSide(double price, bool buy) const;
  bool ChangeWorkingOrder(DotOrder &working, double price);
  bool SendNewStockOrder();

  FloatingOrderServices &m_services;
  std::unique_ptr<NewOrderRequest> m_request;
  std::unique_ptr<COPricingModel> m_model;
  std::string m_currentOrderName;
  bool m_orderOut = false;
  bool m_repricePending = false;
  std::string m_tag;
  int m_state = kCoActive;
  std::string m_stateText;
  bool m_watching = false;
};

class COFloatingOrderWithAutoFX final : public COFloatingOrder {
public:
  COFloatingOrderWithAutoFX(ConditionalOrderManager &manager, FloatingOrderServices &services,
                            const NewOrderRequest &stockRequest, const NewOrderRequest &fxRequest,
                            std::string entryCurrency, bool tPlus3, std::unique_ptr<COPricingModel> model);
  ~COFloatingOrderWithAutoFX() override;

  int GetKind() const override { return kCoFloatingOrderWithAutoFX; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  EchoAttributes GetEchoAttributes() override;
  bool IsWithAutoFX() const override { return true; }

  // Exactly one of the two: the stock execution to pay for, or the currency
  // order to send again. True when a currency order was sent.
  bool SendFXOrder(const COEExecutionData *execution, DotOrder *rejected);

  int GetFxState() const { return m_fxState; }
  const NewOrderRequest *GetFxRequest() const { return m_fxRequest.get(); }
  int GetStockState() const { return m_stockState; }
  int64_t GetFxFilled() const { return m_fxFilled; }
  int64_t GetFxSent() const { return m_fxSent; }

private:
  void OnFxState(const COEOrderStateData &data);
  void SetFxFailed(const char *why);

  std::unique_ptr<NewOrderRequest> m_fxRequest;
  int64_t m_fxFilled = 0;
  int m_fxQuantity = 0;
  int64_t m_fxSent = 0; // currency quantity sent (resends excluded)
  int m_fxRetries = 0;
  // Currency orders whose end (reject or cancel) was already answered: a
  // rejected order is also reported cancelled, and that second notice must
  // not count as the resend's end.
  std::set<std::string> m_fxEnded;
  int m_fxState = kCoActive;
  int m_stockState = kCoActive;
  std::string m_entryCurrency;
  std::string m_stockSymbol;
  int64_t m_stockFilled = 0;
  bool m_tPlus3;
};

// The floating order of the key whose limit is entered in a currency (the
// foreign-currency ticket's orders, with or without their currency order);
// null for any other order or none.
COFloatingOrder *FindForeignCurrencyFloatingOrder(const ConditionalOrderManager &manager, const std::string &key);

} // namespace qel

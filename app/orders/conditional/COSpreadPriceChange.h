#pragma once
// The re-pricing of a working option spread: a spread cannot be changed in
// place, so the blotter cancels it and this conditional order waits until
// every leg has reported its cancel, then sends a replacement spread with a
// new id at the new price for the quantity that was cancelled. The spread
// and its legs are named by key and read through SpreadRepriceDesk each
// time, never kept by pointer; the desk is the document's.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/conditional/ConditionalOrder.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class DotOrder;
class NewOrderRequest;
struct RouterSpreadReplacement;
struct SpreadCreditRequest;

// A working spread as it stands when asked.
struct RepriceSpread {
  std::string key; // station "_" group id
  std::string branch;
  std::string station;
  std::string group;
  std::string account;
  std::string route; // the legs' destination
  std::string priceText;
  std::string timeInForce;
  std::string symbol; // the underlying
  bool allOrNone = false;
  int32_t quantity = 0;             // spreads
  int32_t leaves = 0;               // spreads
  int32_t executed = 0;             // spreads
  std::vector<std::string> legKeys; // the legs' order keys, in the spread's order
};

// What the re-pricing asks of the document.
class SpreadRepriceDesk {
public:
  virtual ~SpreadRepriceDesk() = default;
  virtual std::optional<RepriceSpread> FindSpread(const std::string &key) = 0;
  // The order under the order key; null when there is none.
  virtual DotOrder *FindOrder(const std::string &orderKey) = 0;
  // The next spread id of the day; empty when they are used up.
  virtual std::string MakeSpreadId() = 0;
  virtual std::string GetTraderId() = 0;
  virtual std::string GetStationId() = 0;
  // The option route whose out-queue is the destination; the destination
  // itself when none is.
  virtual std::string RouteOfOutQueue(const std::string &destination) = 0;
  // The leg order as a new-order request.
  virtual NewOrderRequest LegRequest(DotOrder &leg) = 0;
  // The price the credit check counts for the security: its last price,
  // else its mid price, else 0.
  virtual double CreditPrice(const std::string &securityKey) = 0;
  // The spread credit check; its boxes are posted, not shown during the
  // event's delivery.
  virtual bool CheckCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request) = 0;
  // True for an in-house desk branch or while the credit-limit server is
  // connected; otherwise the standard refusal is reported and false.
  virtual bool PassesCreditGate(const std::string &branch) = 0;
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route) = 0;
  // The replacement's element to the order router (type 'X'): the
  // outbox's answer (RouterOutbox::kSent when sent).
  virtual int SendReplacement(const RouterSpreadReplacement &spread) = 0;
  // An error box, posted.
  virtual void ShowError(const std::string &text) = 0;
  virtual bool AskYesNo(const std::string &question) = 0;
};

class COSpreadPriceChange final : public ConditionalOrder {
public:
  COSpreadPriceChange(ConditionalOrderManager &manager, SpreadRepriceDesk &desk, const RepriceSpread &spread,
                      std::string newPrice);
  ~COSpreadPriceChange() override;

  int GetKind() const override { return kCoSpreadPriceChange; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  int GetState(std::string *text) const override;
  bool CancelOrder(bool confirm) override;
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "COSpreadPriceChange::COSpreadPriceChange"; }
  void StartWatching() override;

  const std::string &GetSpreadKey() const { return m_spread.key; }
  const std::string &GetNewPrice() const { return m_newPrice; }
  // The legs whose cancel has not come back yet.
  const std::set<std::string> &AwaitedLegs() const { return m_awaiting; }

private:
  // The replacement, once every leg's cancel is back; true when all of it
  // went. eventLeg and eventQuantity: the cancel that completed the set.
  bool SendSpread(const std::string &eventLeg, double eventQuantity);
  bool CheckCreditLimit(const RepriceSpread &spread, const std::vector<DotOrder *> &legs,
                        const std::vector<int32_t> &quantities, const std::string &route);

  SpreadRepriceDesk &m_desk;
  RepriceSpread m_spread; // as it stood when the change was asked
  std::string m_newPrice;
  int m_state = kCoActive;
  std::string m_stateText;
  std::set<std::string> m_awaiting;
  std::vector<std::string> m_watched;
};

} // namespace qel

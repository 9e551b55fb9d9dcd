#pragma once
// What the blotter's order actions need of the document: the change request
// of a working order, the senders, the parent-order links, the stingy
// re-send table and the trader's answers. The document implements it and
// offers it to the modules; tests use the recording fake in testing/.
#include <string>

namespace qel {

class DotOrder;
class NewOrderRequest;

class BlotterLogicHost {
public:
  virtual ~BlotterLogicHost() = default;

  // The replace of a working order at a new price text; false when the
  // order cannot be described as a request.
  virtual bool BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) = 0;
  // The document's new-order sender (no rate limit, credit and limit checks).
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route) = 0;
  // Cancels the order without asking.
  virtual bool CancelOrder(DotOrder &order) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;

  // Parent and child orders.
  virtual bool IsChildOrder(DotOrder &order) = 0;
  // The name of the child's parent order; empty when either link is missing.
  virtual std::string GetParentName(DotOrder &child) = 0;
  // The parent of a child (or the order itself when it is a parent) finds
  // priceText outside its own price.
  virtual bool IsOutsideParentPrice(DotOrder &order, const std::string &priceText) = 0;
  virtual bool IsParentOrderFromOms(DotOrder &order) = 0;
  // Re-prices a child through its parent order.
  virtual bool ChangeChildPrice(DotOrder &child, const std::string &priceText) = 0;

  // Stingy orders: cancelled, then sent again at the new price when the
  // cancel is confirmed.
  virtual bool IsStingy(DotOrder &order) = 0;
  virtual void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) = 0;

  // The trader: a Yes/No question (true for Yes) and a plain message.
  virtual bool AskYesNo(const std::string &text, const std::string &caption) = 0;
  virtual void ShowMessage(const std::string &text) = 0;
  // Setting "ConfirmOrderTransmit".
  virtual bool ConfirmsOrderTransmit() = 0;
};

} // namespace qel

#pragma once
// What the point-and-click window's commands on its own working orders reach
// of the station: the blotter's order operations and the document's cancel
// and change dialogs, each on an order named by its key. The windows' area
// answers it from the document's roles and the main window's blotter; an
// order that has gone since the book was drawn is left alone, and a blotter
// operation without a blotter does nothing.
#include <optional>
#include <string>

namespace qel {

class StockPncWorkingOrdersView {
public:
  virtual ~StockPncWorkingOrdersView() = default;
  virtual bool ConfirmCancel() = 0;        // "Input" "ConfirmCancel" is 1
  virtual bool ConfirmOrderTransmit() = 0; // "Rir" "ConfirmOrderTransmit" is 1
  // The order as the cancel question names it: its id less the first four
  // characters, " (", the side (" TO COVER" for a cover), quantity, symbol
  // and price text; none when the order is gone.
  virtual std::optional<std::string> CancelDescription(const std::string &key) = 0;
  virtual void CancelOrder(const std::string &key, bool confirm) = 0;
  // The document's quantity and details dialogs.
  virtual void ChangeQuantity(const std::string &key) = 0;
  virtual void ChangeOrderDetails(const std::string &key) = 0;
  // The blotter's operations on a set holding only this order.
  virtual void ShowChangePrice(const std::string &key) = 0;
  virtual void StepOrderPrice(const std::string &key, int cents) = 0;
  virtual void JoinTheOffer(const std::string &key, bool confirm) = 0;
  virtual void HitTheBid(const std::string &key, bool confirm) = 0;
  virtual void GoToMarket(const std::string &key) = 0;
  virtual void ChangeCustomer(const std::string &key) = 0;
  virtual void ChangeOrderPrice(const std::string &key, const std::string &priceText, bool confirm) = 0;
};

} // namespace qel

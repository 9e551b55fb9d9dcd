#pragma once
// The blotter's order actions, apart from its window: what a change of price,
// a cancel or a detail change does with the order it is given. Floating
// orders re-price their working order through it (OrderRepricer).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/orders/transmission/BlotterOperations.h"

#include "app/orders/OrderRepricer.h"

namespace qel {

class BlotterLogicHost;
struct GroupKey;
struct SpreadRowFacts;
class DotOrder;
class NewOrderRequest;
class olvItem;

// The rows an action works on, in the blotter's order.
using olvRowList = std::vector<olvItem *>;

// Where the blotter's actions find the rows the user selected, and the
// document's street-fill desk (both set when the view is made).
class BlotterSelectionSource {
public:
  virtual ~BlotterSelectionSource() = default;
  virtual olvRowList GetActionSelection() = 0;
  virtual StreetFillDesk *GetStreetFillDesk() = 0;
};

class olvBusinessLogic final : public OrderRepricer, public BlotterOperations {
public:
  explicit olvBusinessLogic(BlotterLogicHost &host) : m_host(host) {}

  // Sends a checked price change: through the parent for a child order, as
  // a cancel and later replacement for a stingy order, else as a replace.
  // True when it was sent, handed to the parent or registered.
  bool SendChangePrice(NewOrderRequest &request, DotOrder &order);

  // OrderRepricer: the change request for the order at priceText, sent.
  bool ChangeOrderPrice(DotOrder &order, const std::string &priceText) override;

  // --- Selection and checks.
  static std::string FormatSelectionNames(const olvRowList &rows);
  // Fills orders with the orders of the selected list rows, each once;
  // returns their number.
  size_t CollectListOrders(const olvRowList &rows, std::set<DotOrder *> &orders);
  bool AllBasketOrders(const olvRowList &rows);
  bool AllListOrders(const olvRowList &rows);
  bool AllOnOneUnderlying(const olvRowList &rows);
  bool AllPlainLimitOrders(const olvRowList &rows);
  bool AllReadyForStrategy(const olvRowList &rows);
  bool AllHaveStrategy(const olvRowList &rows);
  bool AllStrategiesRunning(const olvRowList &rows);
  bool AnyActivePair(const olvRowList &rows);
  bool AnyKnownPair(const olvRowList &rows);
  bool CanCrossTwoOrders(const olvRowList &rows);
  // Passes the credit-server gate, else reports text and answers false.
  bool PassesTarv6Gate(const std::string &text);

  // --- Cancels.
  void CancelOrders(const olvRowList &rows);
  void CancelSpreadOrders(const olvRowList &rows, bool ask);

  // --- Price change through the dialog and the text change message.
  std::string AskNewPrice(olvItem *row);
  void SendTextPriceChange(olvItem *row, const std::string &newPrice);

  // --- Price changes.
  void ChangePrice(const olvRowList &rows);
  void StepPrice(const olvRowList &rows, int32_t cents, bool confirm);
  bool ChangeItemPrice(olvItem *row, const std::string &newPrice, bool confirm);
  void ChangeItemPriceWithDialog(olvItem *row);
  // The program-wide last price entered through the dialog.
  const std::string &LastEnteredPrice() const { return m_lastEnteredPrice; }

  // --- BlotterOperations.
  void SetSelectionSource(BlotterSelectionSource *source) { m_selection = source; }
  void FillOnTheStreet(bool shiftDown) override;
  void SendAllocation(const std::string &branch, const std::string &side, const std::string &symbol) override;
  void PairAction(PairActionKind action) override;
  PairSelection GetPairSelection() override;
  void FillOrdersOnTheStreet(const olvRowList &rows, bool shiftDown);
  void PairsCommand(const olvRowList &rows, int what);

private:
  enum class PairTest { kActive, kKnown };
  bool PairTestOf(const olvRowList &rows, PairTest test);
  // The spread's re-price: sent cancel first, registered only after.
  bool RepriceSpread(olvItem &row, const std::string &newPrice, bool confirm);
  // Sends the spread's cancel; with reprice, registers the re-send at that
  // price once the router client took the cancel, before its legs go.
  bool SendSpreadCancel(const GroupKey &key, const SpreadRowFacts &spread, const std::string *reprice = nullptr);
  static bool NormalizedSpreadPriceAboveZero(const std::string &text);
  bool SendStingyChange(NewOrderRequest &request, DotOrder &order);

  BlotterLogicHost &m_host;
  BlotterSelectionSource *m_selection = nullptr;
  std::string m_lastEnteredPrice;
};

} // namespace qel

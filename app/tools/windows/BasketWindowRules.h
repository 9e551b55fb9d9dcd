#pragma once
// What the windows that send a basket made from a template share (the quick
// basket order window and the basket order bar): the strategy box and its
// rule, the Located rule, the checks of the units, the customer and the
// strategy, the last steps of a Send (the confirmation, the dollar limit,
// the send itself, and the basket given back when it does not go) and the
// boxes and dialogs the send asks through.
// Each window keeps its own controls and the order of its checks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/BasketWindowViews.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Basket;

class BasketWindowRules {
public:
  // caller names the window in the trace ("CQuickBasketOrder").
  BasketWindowRules(plat::CWndModel &window, QuickBasketStation &station, std::string caller)
      : m_window(window), m_station(station), m_caller(std::move(caller)) {}

  void SetSettings(const QuickBasketSettings &settings) { m_settings = settings; }
  const QuickBasketSettings &Settings() const { return m_settings; }

  // Every customer account of the station, the default customer shown.
  void FillCustomers(int box);
  // A blank entry, then every strategy template of the station in its order
  // (only this branch's when the station hides the others'); the text shown
  // before is chosen again.
  void FillStrategies(int box);
  // The strategy box shows only while the route resolves to a parent-order
  // destination; hidden, its choice goes back to the blank entry.
  void StrategyRule(int route, int box);
  // The Located box shows for a short sale whose customer locates its own
  // shares, or, for the default customer, when an override account of one
  // of the symbols does; newly shown it is checked when "DefaultToLocated"
  // is on. Otherwise it is hidden and unchecked.
  void LocatedRule(int box, bool shortSale, const std::string &customer, const std::vector<std::string> &symbols);

  // The message box of a refusal (system-modal error box when asked), then
  // the focus (0: none).
  void Refuse(const std::string &text, int focus, bool systemModal = false);
  // The units as typed: a whole number through the range-checked reader, 0
  // when it is none (logged).
  int32_t ReadUnits(const std::string &text) const;
  // MLMEX takes at most 50 baskets; above "WarnAboveQuantity" the units are
  // refused ("DisallowAboveQuantity") or asked. False when the send stops.
  bool CheckUnits(int32_t units, const std::string &route, int quantityBox);
  // The customer's text rules and record; the capacity letter of its
  // record, none after a refusal. missing: the text for an empty customer.
  std::optional<char> CheckCustomer(const std::string &customer, int box, const std::string &missing);
  // The chosen strategy (empty without a visible choice); none after a
  // refusal.
  std::optional<std::string> CheckStrategy(int box, const std::string &priceBase);
  // The MaxShow goes on every line as typed: empty, or a whole number of at
  // least 1 (written as read); none after a refusal.
  std::optional<std::string> CheckMaxShow(int box);
  // The send's route (refused when none is chosen), strategy and MaxShow,
  // checked in that order into the request, and its Located box; false
  // after a refusal.
  struct SendBoxes {
    int route;
    int strategy;
    int maxShow;
    int located;
  };
  bool CheckRouteStrategyAndShow(QuickBasketSendRequest &request, const std::string &route, const SendBoxes &boxes);

  // The last steps of a Send on a basket the window just made (null or an
  // invalid id: nothing): the confirmation, the side, account and bench
  // file, the dollar limit, then the send. A basket that did not go is
  // given back to the collection (its id returns). side: the word the
  // confirmation shows; templateName: the template it names.
  QuickBasketSendResult SendMadeBasket(Basket *basket, QuickBasketSend &send, const QuickBasketSendRequest &request,
                                       int32_t units, const std::string &templateName);

private:
  plat::CWndModel &m_window;
  QuickBasketStation &m_station;
  std::string m_caller;
  QuickBasketSettings m_settings;
};

// What a send asks of the trader: message boxes over the window, and the
// price alert, limit entry and confirmation the station runs.
class BasketSendPrompts final : public StreamingBasketOrderPrompts {
public:
  BasketSendPrompts(plat::CWndModel &window, QuickBasketSending &dialogs) : m_window(window), m_dialogs(dialogs) {}

  void ShowMessage(const std::string &text) override;
  void ShowSystemError(const std::string &text) override;
  bool AskYesNo(const std::string &text, const std::string &title, bool noByDefault) override;
  bool AskOkCancelError(const std::string &text, const std::string &title) override;
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &prompt) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;

private:
  plat::CWndModel &m_window;
  QuickBasketSending &m_dialogs;
};

} // namespace qel

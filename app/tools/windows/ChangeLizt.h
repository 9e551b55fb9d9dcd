#pragma once
// "Change A List": re-prices in one step the open orders of an order list,
// or of the items selected in the List Analysis window. The trader picks a
// price basis (market, market on close, the item's reference price, last,
// the far or the near side of the quote, the midpoint), optionally more or
// less aggressive by cents or by percent and on close. OK gives every open
// order its new price, asks for the prices the quotes cannot give, runs the
// client credit check of the list's account and sends one cancel/replace
// per order through the station's send path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/WindowKind.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/SendContext.h"
#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class DotOrder;
class Lizt;
class LiztCollection;
class LiztItem;
class Securities;
class SpreadLocalCredit;
class WindowKinds;

// A list of the session by its parts.
struct ChangeLiztKey {
  std::string branch;
  std::string station;
  std::string listId;
  bool operator==(const ChangeLiztKey &) const = default;
};

// What the price change reads of the station.
class ChangeLiztStation {
public:
  virtual ~ChangeLiztStation() = default;
  // Null while the document has no lists.
  virtual LiztCollection *Lizts() = 0;
  // The document's current list; nullopt for none.
  virtual std::optional<ChangeLiztKey> CurrentList() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  // With an empty account: whether the trader may trade every account.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The stock quote feed.
  virtual bool IsQuoteFeedConnected() = 0;
  // "Basket" "ConfirmOrderTransmit": Confirm Each Order's start.
  virtual bool ConfirmEachOrderDefault() = 0;
  // "Rir" "ConfirmOrderTransmit": the question before the change.
  virtual bool ConfirmOrderTransmit() = 0;
  // Null while the document has none.
  virtual Securities *GetSecurities() = 0;
};

// What the change's send asks of the station.
class ChangeLiztSender {
public:
  virtual ~ChangeLiztSender() = default;
  // The order under the key; null when it is gone.
  virtual DotOrder *FindOrder(const std::string &key) = 0;
  // The customer positions' own credit check; null without positions.
  virtual SpreadLocalCredit *LocalCredit() = 0;
  virtual MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                    const std::string &choice1, const std::string &choice2,
                                                    const std::string &choice3) = 0;
  virtual LimitEntryResult RunLimitEntry(const std::string &label) = 0;
  // The send confirmation of one order; true on OK.
  virtual bool ConfirmOrder(const NewOrderRequest &request) = 0;
  // The trader and station a confirmation's request is written with.
  virtual RequestSender Sender() = 0;
  // The station's send path: 1 when the message was sent.
  virtual int SendMessageToRouter(SendRequest request) = 0;
};

class ChangeLiztView : public ChangeLiztStation, public ChangeLiztSender {};

namespace changelizt {
inline constexpr const char *kSelectList = "Please Select a List.";
inline constexpr const char *kMissingPrice = "Missing Price.";
inline constexpr const char *kHowMuchFormat = "How Much %s?";
inline constexpr const char *kCentsOrPercent = "Please enter Cents or Percent.";
inline constexpr const char *kNumbersOnly = "The Cents and % fields can only contain numbers.";
inline constexpr const char *kNotChanged =
    "You have not changed the price!  Select 'More' or 'Less' and specify an amount.";
inline constexpr const char *kNoOrders = "No orders to change.";
inline constexpr const char *kAlertTitle = "Change List Alert";
inline constexpr const char *kMissingFormat = "There are %d symbols for which I don't have prices...(%s)";
inline constexpr const char *kChoicePrompt = "Prompt for prices I do not have.";
inline constexpr const char *kChoiceMarket = "Send to the Market those symbols whose price I do not have.";
inline constexpr const char *kChoiceCancel = "Cancel sending/changing the list.";
inline constexpr const char *kApproaching = "You are approaching your credit limit in this account.\r\n\r\n";
inline constexpr const char *kApproachingUnpriced =
    "You are approaching your credit limit in this account, and we are unable to determine the current market "
    "price of over 5000 shares of this list.  List Change not sent.\r\n\r\n";
inline constexpr const char *kAllEstablishing =
    "You have exceeded your credit limit in this account, or these trades would make you exceed your limit.  Every "
    "trade in this list order is an establishing trade, therefore no orders will be sent at this time.\r\n\r\n";
inline constexpr const char *kSomeEstablishingFormat =
    "You have exceeded your credit limit, or these trades would make you exceed your limit, and only liquidating "
    "trades may be entered in this account.\r\nTherefore, only %ld of %ld total orders will be sent.  Would you "
    "still like to send those orders?\r\n\r\n%s";
inline constexpr const char *kBoxCaption = "QEL";
// Unpriced open shares above this make a credit warning a refusal.
inline constexpr int64_t kUnpricedShareLimit = 5000;
} // namespace changelizt

// "%-4s %4s %2s" of branch, station id and list id.
std::string ChangeLiztListingText(const ChangeLiztKey &key);

class CChangeLizt : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 187,
    kListChooser = 2001,
    kOrderPrice = 1803,
    kMarket = 1668,
    kMarketOnClose = 1346,
    kLast = 1638,
    kBuyOfferSellBid = 2014,
    kBuyBidSellOffer = 2015,
    kMidpoint = 1588,
    kAggressive = 1349,
    kMore = 2016,
    kLess = 2017,
    kCents = 1331,
    kPercent = 1332,
    kCentsLabel = 1691,
    kPercentLabel = 1692,
    kOnClose = 1910,
    kConfirmEach = 1674,
    kTitle = 1900,
  };
  static constexpr const char *kCaption = "Change A List";

  // orderKeys: the orders of the items the List Analysis window selected;
  // empty: the document command's change of a whole list.
  CChangeLizt(plat::WindowServices &services, ChangeLiztView &view, std::vector<std::string> orderKeys = {});
  static const plat::DialogTemplate &Template();

  // The lists offered, in their rows' order.
  const std::vector<ChangeLiztKey> &Listed() const { return m_listed; }

  void OnPriceChoice(int id);
  void OnMoreLess(int id);
  void OnConfirmEachOrder();
  void EnableAggressiveness();
  // The checks in their order; false after the error box.
  bool ValidateChange();
  // The distinct orders of the list's items, as order keys.
  std::vector<std::string> CollectListOrders(const Lizt &list) const;
  void SendChangeList(const ChangeLiztKey &key);

  char m_priceCode = 0;
  std::string m_priceName;
  bool m_bMore = false;
  bool m_bLess = false;
  bool m_bOnClose = false;
  bool m_bConfirmEach = false;
  double m_cents = 0;
  double m_percent = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  struct Pending;
  bool Refuse(const std::string &text, int focus = 0);
  // Reads the cents and percent fields; false after a log line and a box.
  bool ReadAmounts();
  Lizt *FindList(const ChangeLiztKey &key) const;
  bool IsBuy(const LiztItem &item, DotOrder &order) const;
  // The missing-price choice's answer: false when the change stops.
  bool ResolveMissingPrices(Lizt &list, std::vector<Pending> &pending, int missing, const std::string &symbols);
  // The credit check of the list's account; false when nothing is to be
  // sent. After an exceeded limit the orders marked establishing stay out.
  bool CheckCredit(const Lizt &list, std::vector<Pending> &pending, const dov::CreditCheckBatch &batch,
                   int64_t unpricedShares);
  std::optional<std::string> NewPriceText(DotOrder &order, const LiztItem &item, bool buy) const;
  void SendOne(Pending &entry, Lizt &list);

  ChangeLiztView &m_view;
  std::vector<std::string> m_orderKeys;
  std::vector<ChangeLiztKey> m_listed;
  CQuantityEdit m_percentEdit;
  bool m_exceeded = false;
};

// The kind "ChangeLizt", modal: the request's input is a ChangeLiztRequest
// (or none for the document command's change); OK once a change was sent.
struct ChangeLiztRequest {
  std::vector<std::string> orderKeys;
};
inline constexpr WindowKind<ChangeLiztRequest> kChangeLiztKind{"ChangeLizt"};
void RegisterChangeLiztWindow(WindowKinds &kinds);

} // namespace qel

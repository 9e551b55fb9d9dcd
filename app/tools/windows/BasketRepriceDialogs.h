#pragma once
// The dialogs that act on a basket already sent: "Change A Basket" picks a
// working basket and the price its open orders move to, "Back Out Basket"
// picks a basket and the price its executions are reversed at; "Back Out
// Instruction" asks whether bought shares are sold or sold short, and
// "Basket Definition" asks the side of a basket whose side code says neither.
// They only collect and check; the document sends.
//
// The change and back-out dialogs hold a reference on every basket they list
// from set-up until OK or Cancel. On OK the chosen basket's reference goes to
// the caller with the choice (a basket without orders would otherwise be gone
// before the document prices it): the caller releases it when done.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class BasketSendView;

// One of the day's baskets as the choosers list it.
struct BasketChoiceListing {
  BasketSendView *basket = nullptr; // not owned
  std::string branch{};
  std::string station{};
  std::string basketId{};
  int32_t date = 0; // yyyymmdd
  // Executed money over projected cost, in percent (0 without a cost).
  double percentDone = 0;
};

// What the change and back-out dialogs read of the station.
class BasketChoiceView {
public:
  virtual ~BasketChoiceView() = default;
  // The day's baskets in key order.
  virtual std::vector<BasketChoiceListing> ListBaskets() = 0;
  // The document's current basket; null for none.
  virtual BasketSendView *CurrentBasket() = 0;
  // Takes one more reference on a listed basket (given back by Release);
  // false when the basket is no longer there to hold: it is not offered.
  virtual bool HoldBasket(BasketSendView &basket) = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  // With an empty account: whether the trader may trade every account.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual bool IsQuoteFeedConnected() = 0;
  // "Basket" "ConfirmOrderTransmit".
  virtual bool ConfirmOrderTransmit() = 0;
  // True when the credit-limit server is needed and down: the refusal is
  // reported (log, popup and notice) with the text.
  virtual bool RefuseWithoutCreditServer(const std::string &text) = 0;
  // Finds or adds the symbol of every order of the basket as a security, so
  // that its quotes come before the document prices the orders.
  virtual void SubscribeBasketOrders(const BasketSendView &basket, const std::string &requester) = 0;
};

// The shared body of "Change A Basket" and "Back Out Basket".
class BasketRepriceDialog : public plat::CDialogModel {
public:
  enum : int {
    kBasketList = 1428,
    kOrderPrice = 1151,
    kMarket = 1050,
    kMarketOnClose = 1068,
    kLast = 1070,
    kBid = 1071,
    kAsk = 1020,
    kMidpoint = 1588,
    kPrevClose = 3244,
    kUp = 1082,
    kDown = 1124,
    kCents = 1787,
    kPercent = 1147,
    kPercentSpin = 3403,
    kOnClose = 1910,
    kConfirmEach = 1077,
    kTitle = 1900,
  };
  static constexpr const char *kPickOneText = "Please Select a Basket.";

  ~BasketRepriceDialog() override;
  // "%-4s %4s %2s   %d" of branch, station, id and date.
  static std::string ListingText(const BasketChoiceListing &listing);

  // The price checks in their order; false after the error box.
  bool ValidatePrice();
  // Gives back the reference on every listed basket but a chosen one.
  void ReleaseBaskets();

  // Results after OK; the reference on m_pBasket is the caller's.
  BasketSendView *m_pBasket = nullptr;
  std::string m_strPriceBase;
  bool m_bUp = false;
  bool m_bDown = false;
  bool m_bOnClose = false;
  int32_t m_nCents = 0;
  double m_dPercent = 0;
  bool m_bConfirmEach = false;

protected:
  struct Texts {
    const char *prevClose;
    const char *creditDown;
    bool checkUnchanged; // "You have not changed the price!"
  };
  BasketRepriceDialog(plat::WindowServices &services, BasketChoiceView &view, const plat::DialogTemplate &tmpl,
                      const Texts &texts);
  static plat::DialogTemplate MakeTemplate(int id, const char *caption, const char *title);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  bool ListedHere(const BasketChoiceListing &listing, bool allAccounts) const;
  void OnPriceBase(int id, const char *text);
  void OnUpDown(int id);
  // Cents and percent as typed; false (after a log line and a box) for a
  // text that is not a number in range.
  bool ReadModifiers();
  bool Refuse(const std::string &text);

  BasketChoiceView &m_view;
  Texts m_texts;
  std::vector<BasketSendView *> m_held;
  std::vector<BasketChoiceListing> m_listed;
};

class CChangeBasket final : public BasketRepriceDialog {
public:
  enum : int { kIdd = 115 };
  CChangeBasket(plat::WindowServices &services, BasketChoiceView &view);
  static const plat::DialogTemplate &Template();
};

class CBackOutOfBasket final : public BasketRepriceDialog {
public:
  enum : int { kIdd = 116 };
  CBackOutOfBasket(plat::WindowServices &services, BasketChoiceView &view);
  static const plat::DialogTemplate &Template();
};

class CBasketBackoutInstruction final : public plat::CDialogModel {
public:
  enum : int { kIdd = 153, kSell = 1567, kSellShort = 1639, kLocated = 3175 };
  // selfLocating: an account of the basket's buy orders locates its own
  // shorts; defaultToLocated: "Input" "DefaultToLocated".
  CBasketBackoutInstruction(plat::WindowServices &services, bool selfLocating, bool defaultToLocated);
  static const plat::DialogTemplate &Template();

  // 1 Sell, 0 Sell Short.
  int m_nChoice = 1;
  bool m_bLocated = false;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void UpdateLocated();

  bool m_selfLocating;
  bool m_defaultToLocated;
};

class CBasketDefinition final : public plat::CDialogModel {
public:
  enum : int { kIdd = 156, kBuy = 1566, kSell = 1567 };
  // choice: 0 Buy, 1 Sell.
  CBasketDefinition(plat::WindowServices &services, int choice);
  static const plat::DialogTemplate &Template();

  int m_nChoice = 0;

protected:
  bool OnInitDialog() override;
};

} // namespace qel

#pragma once
// "Multi Child Order": the modal ticket that sends one manual child for each
// of several parent orders in one go: a fixed number of shares or a percent
// of each parent's balance rounded to a lot, at one price rule (market,
// market on close, the parent's limit, a quote-based price with an optional
// adjustment, or a typed price), to a route or on the street. The parents
// are held by name; the planning and texts are the child rules'
// (ChildOrderRules.h).
#include <cstdint>
#include <string>
#include <vector>

#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CSlaveSendMultiOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 258,
    kSharesMode = 1310,
    kShares = 1000,
    kSharesSpin = 1818,
    kSharesLabel = 1436,
    kPercentMode = 1311,
    kPercent = 1735,
    kPercentLabel = 1690,
    kPercentNote = 1693,
    kMinimum = 1992,
    kMaximum = 1993,
    kMinimumLabel = 1667,
    kMaximumLabel = 1657,
    kRoundingGroup = 1325,
    kStandard = 1326,
    kUp = 1330,
    kDown = 1684,
    kLotGroup = 1334,
    kLot1 = 1642,
    kLot100 = 1570,
    kLot1000 = 1329,
    kLotCustom = 1328,
    kLotCustomShares = 1681,
    kLotCustomLabel = 1401,
    kMarket = 1668,
    kMarketOnClose = 1346,
    kLimit = 1785,
    kLast = 1638,
    kBuyOfferSellBid = 2014,
    kBuyBidSellOffer = 2015,
    kMidpoint = 1588,
    kThisPrice = 3650,
    kPrice = 1003,
    kPriceSpin = 1708,
    kOrBetter = 1855,
    kAggressiveGroup = 1349,
    kMore = 2016,
    kLess = 2017,
    kCents = 1331,
    kPercentAdjust = 1332,
    kCentsLabel = 1691,
    kPercentAdjustLabel = 1692,
    kTif = 1431,
    kRoute = 1778,
    kRouteLabel = 2398,
    kMaxShow = 2338,
    kMaxShowLabel = 2456,
    kHidden = 3135,
    kNoRouteAway = 2656,
    kBooth = 1065,
    kLocated = 3175,
    kContra = 1929,
    kContraLabel = 1927,
    kClearing = 1930,
    kClearingLabel = 1949,
    kAdditional = 2400,
    kNotHeld = 1913,
    kStreetGroup = 2399,
    kExecutedInternally = 2356,
    kScale = 1645,
    kSend = 1259,
  };
  static constexpr const char *kKind = kMultiChildOrderKind.text;
  static constexpr const char *kCaption = " Multi Child Order";
  static constexpr const char *kMissingTitle = "Manual Order Alert";
  static constexpr const char *kAskPrompt = "Prompt for prices I do not have.";
  static constexpr const char *kSendMarket = "Send to the Market those symbols whose price I do not have.";
  static constexpr const char *kCancelAll = "Cancel sending all new child orders.";
  static constexpr const char *kBothKinds = "Both Stock && Option master orders selected.  Not all routes will be "
                                            "visible.  Send Stock && Option master orders separately.";
  static constexpr const char *kNoBoothIdQuestion = "You must specify a Booth ID.  Cancel sending these child orders?";
  static constexpr const char *kBothBoothAndNoRouteAway = "You can't select both Booth and NoRouteAway";

  CSlaveSendMultiOrder(plat::WindowServices &services, ChildOrderTicketRoles roles, std::vector<std::string> parentKeys,
                       bool street, bool startWithMarket);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  void OnQuantityMode();
  // The price kind's letter from the checked radio ('M', 'C', 'P', 'L', 'K',
  // 'S', 'I', 'F'; 0: none) and the adjustment controls that follow it.
  char OnPriceKind();
  // "More" or "Less" was clicked (it toggled itself).
  void OnMoreLess(int id);
  void OnRouteChange();
  void OnHidden();
  void OnButtonSend();
  // How many children the last send sent.
  int SentCount() const { return m_sent; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnButtonSend(); }

private:
  struct Planned {
    ChildParentFacts parent;
    int32_t quantity = 0;
    double price = 0; // 0 none yet, -1 market, -2 skip
    std::string destination{};
  };
  bool Checked(int id) const;
  void Check(int id, bool on);
  void Refuse(const std::string &text, int focus);
  void EnableAdjustments(bool quoteKind);
  // Settles the missing prices with the trader; false to stop.
  bool SettleMissingPrices(std::vector<Planned> &planned, char kind, int missing, const std::string &symbols);

  ChildOrderTicketRoles m_roles;
  std::vector<std::string> m_parents;
  bool m_street;
  bool m_startWithMarket;
  ChildTicketSettings m_settings{};
  CQuantityEdit m_shares;
  CQuantitySpin m_sharesSpin;
  CTIFComboBox m_tif{0};
  int m_sent = 0;
};

} // namespace qel

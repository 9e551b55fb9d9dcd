#pragma once
// "Single Child Order": the modeless ticket in which a trader sends one
// manual child of one parent order, to a chosen route or, on the street, as
// a booking to route "MAN" with a contra and a clearing broker. The parent
// is held by name and looked up at each use; the checks and texts are the
// child rules' (ChildOrderRules.h).
#include <cstdint>
#include <string>
#include <vector>

#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowKinds;

class CSlaveSendSingleOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 257,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kPrice = 1003,
    kPriceSpin = 1708,
    kMarket = 1312,
    kOrBetter = 1855,
    kOnClose = 1910,
    kTif = 1431,
    kRoute = 1778,
    kRouteLabel = 2398,
    kMaxShow = 2338,
    kMaxShowLabel = 2456,
    kHidden = 3135,
    kNoRouteAway = 2656,
    kBooth = 1065,
    kPegDiscretion = 2615,
    kCustom1 = 2758,
    kCustom2 = 2759,
    kCustom3 = 2760,
    kCustomGroup = 2422,
    kUseBalance = 2749,
    kLocated = 3175,
    kInstruction = 3625,
    kInstructionText = 3624,
    kContra = 1929,
    kContraLabel = 1927,
    kClearing = 1930,
    kClearingLabel = 1949,
    kExecutedInternally = 2356,
    kNotHeld = 1913,
    kAdditional = 2400,
    kSettlement = 1278,
    kSellerDays = 2736,
    kSettlementLabel = 3861,
    kDaysLabel = 3991,
    kQuoteText = 1733,
    kTick = 1680,
    kScale = 1645,
    kSend = 1259,
    kQuoteTimer = 466,
    kQuoteTimerMs = 5000,
    kQuoteMessage = 0x802A,
  };
  static constexpr const char *kKind = kSingleChildOrderKind.text;
  static constexpr const char *kCaption = " Single Child Order";
  static constexpr const char *kNotSentLog = "CSlaveSendSingleOrder::OnButtonSend() Did not send order";

  CSlaveSendSingleOrder(plat::WindowServices &services, ChildOrderTicketRoles roles, std::string parentKey,
                        bool street);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }
  const std::string &ParentKey() const { return m_parent; }
  bool Street() const { return m_street; }

  void OnRouteChange();
  void OnHidden();
  void OnUseBalance();
  void OnCustomQuantity(int id);
  void OnMarket();
  // The price spin: +1 up, -1 down.
  void OnPriceSpin(int direction);
  void OnPegDiscretion();
  void OnSettlement();
  void OnButtonSend();
  // Timer 466 and the security's note: the quote line.
  void RefreshQuoteLine();
  void OnTimer(uintptr_t timer) override;

  const std::string &PegText() const { return m_peg; }
  const std::string &DiscretionText() const { return m_discretion; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;
  void OnOK() override { OnButtonSend(); }

private:
  // The parent as it is now; none once it went (the trader told).
  std::optional<ChildParentFacts> Parent();
  bool Checked(int id) const;
  void Check(int id, bool on);
  std::string Destination(bool asOption);
  // Fills and sends the child after the checks passed; false when a later
  // step stopped it.
  bool SendChecked(const ChildParentFacts &parent, const ChildOrderChecked &checked);
  void Close();

  ChildOrderTicketRoles m_roles;
  std::string m_parent;
  bool m_street;
  ChildTicketSettings m_settings{};
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CTIFComboBox m_tif{0};
  CSendOrderButton m_send;
  std::string m_peg{};
  std::string m_discretion{};
  std::string m_boothMessage{};
  bool m_closed = false;
  // The symbol whose ticks the window hears.
  std::string m_followed{};
  bool m_followedOption = false;
};

// The "SingleChildOrder" kind (modeless, one window per open) and the
// "MultiChildOrder" kind (modal); both take a ChildTicketRequest.
void RegisterChildOrderWindows(WindowKinds &kinds);

} // namespace qel

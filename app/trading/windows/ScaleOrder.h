#pragma once
// "Scale Order": a series of equal stock orders one price step apart, a
// buyer stepping down from a highest price and a seller up from a lowest.
// Send checks the whole series, its limits and its credit, then sends the
// orders one by one; a refused send stops the series where it stands.
#include <string>

#include "app/foundation/WindowKind.h"
#include "app/trading/fx/ScaleOrderRules.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class ScaleOrderView;

class CScaleOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 173,
    kBuy = 1566,
    kBuyToCover = 1574,
    kBuyMinus = 1634,
    kSell = 1567,
    kSellShort = 1772,
    kSellShortExempt = 1774,
    kSellPlus = 1773,
    kLocated = 3175,
    kQuantity = 1000,
    kSymbol = 1488,
    kPriceLabel = 1769,
    kPrice = 1003,
    kNumber = 1771,
    kIncrement = 1770,
    kIncrementSpin = 1777,
    kAccount = 1249,
    kRoute = 1778,
    kBranchLabel = 1130,
    kBranch = 1133,
    kDescrLabel = 1923,
    kDescr = 1922,
    kMaxShowLabel = 2456,
    kMaxShow = 2338,
    kConfirmEach = 1674,
    kQuoteLine = 1733,
    kSend = 1259,
  };
  static constexpr const char *kKind = kScaleOrderKind.text;

  CScaleOrder(plat::WindowServices &services, const OrderEntryRoles &entry, ScaleOrderView &view);
  static const plat::DialogTemplate &Template();

  // The checks, the limits and the credit of the whole series; true when it
  // may be sent.
  bool ValidateAndCheckCredit();
  void OnButtonSend();
  // Orders of the series sent by the last Send.
  int OrdersSent() const { return m_sent; }

  ~CScaleOrder() override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  void OnSide(char side);
  void OnSymbolKillFocus();
  void OnAccountChange(bool chosen);
  void OnAccountKillFocus();
  void OnRouteSelected();
  void OnIncrementSpin(int delta);
  void UpdateLocatedControl(const std::string &account);
  void ShowQuote();
  void StopListeningToQuote();
  void Refuse(const ScaleOrderRefusal &refusal);

  OrderEntryRoles m_entry;
  ScaleOrderView &m_view;
  char m_side = 0;
  bool m_accountChosen = false;
  ScaleOrderFields m_fields{};
  std::string m_maxShow{};
  int m_sent = 0;
  int m_seriesSize = 0;
  // The symbol whose quote changes the ticket hears, and where they go.
  std::string m_listened{};
  plat::WindowId m_listener = 0;
};

void RegisterScaleOrderWindow(WindowKinds &kinds);

} // namespace qel

#pragma once
// "Trade in Foreign Currency": a stock order whose limit is typed in another
// currency than the stock trades in, one of the two being US dollars. The
// ticket finds the pair that links the two currencies, shows the stock's
// quote and the same quote in the typed currency, converts the limit into
// the stock's currency and, on Send, hands the conditional-order manager a
// floating order whose limit follows the rate, with the currency order that
// hedges it ("AutoEx FX") when asked.
//
// Opened for a floating order the manager holds (from its blotter row), the
// ticket changes that order's limit only: every other field shows the order
// and is locked.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/fx/ForeignCurrencyConversion.h"
#include "app/trading/windows/TradeInForeignCurrencyViews.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CTradeInForeignCurrencyDisplay : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 448,
    kInstruction = 3909,
    kQuantity = 1000,
    kSymbol = 1839,
    kPrice = 1003,
    kCurrency = 2929,
    kTPlus3 = 3587,
    kAutoFx = 3840,
    kCustomer = 1249,
    kRoute = 1778,
    kBranch = 1133,
    kShowDetails = 4001,
    kDetails = 162,
    kStockLine = 3996,
    kConvertedLine = 3997,
    kTradeFlag = 3994,
    kLimitFlag = 3995,
    kTick = 1680,
    kLimitLabel = 3998,
    kClear = 1045,
    kKeep = 1048,
    kSend = 1259,
    kTimerId = 1,
    kTimerMs = 250,
  };
  static constexpr const char *kKind = kTradeInForeignCurrencyWindowKind.text;
  static constexpr const char *kCaption = "Trade in Foreign Currency";

  // changeKey: the conditional-order manager's key of a floating order whose
  // limit the ticket changes; empty for a new order.
  // desk and outlet: the ticket's two roles (one view offers both).
  CTradeInForeignCurrencyDisplay(plat::WindowServices &services, ForeignCurrencyTicketDesk &desk,
                                 ForeignCurrencyTicketOutlet &outlet, std::string changeKey = {});
  ~CTradeInForeignCurrencyDisplay() override;
  static const plat::DialogTemplate &Template();
  // Found by its kind: the program closes the open tickets before their view
  // goes.
  std::string Kind() const override { return kKind; }

  void UpdateStockAndFxSymbol();
  void UpdateQuotes();
  void OnSymbolChanged();
  void OnCurrencyChanged();
  void OnClear();
  void OnSend();
  // The conversion of the ticket's entries at the pair's quote now.
  ForeignCurrencyConversion Conversion() const;
  const std::string &PairSymbol() const { return m_pairSymbol; }
  const std::string &TradeCurrency() const { return m_tradeCurrency; }
  // Fixed at opening: the ticket changes a floating order's price.
  bool ChangesPrice() const { return m_changesPrice; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnSend(); }
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;

private:
  bool Checked(int id) const;
  void DropSecurities();
  void SubscribePair();
  void PrefillPrice();
  void ShowDetails();
  std::string Describe(bool withHedge) const;
  std::string Instruction() const;
  void SavePosition();
  // The floating order's entries shown, all but the price locked.
  void EnterChangePriceMode(const ForeignFloatingOrder &order);
  void SendPriceChange();

  ForeignCurrencyTicketDesk &m_desk;
  ForeignCurrencyTicketOutlet &m_outlet;
  std::string m_changeKey;
  bool m_changesPrice = false;
  std::string m_symbol;
  std::string m_limitCurrency;
  std::string m_tradeCurrency;
  std::string m_pairSymbol;
  // The securities listened to (empty: none).
  std::string m_stockListened;
  std::string m_pairListened;
  bool m_customerChosen = false;
  bool m_refreshPending = false;
  bool m_prefillPending = false;
};

void RegisterTradeInForeignCurrencyWindow(WindowKinds &kinds);

} // namespace qel

#pragma once
// "FX Order": the one-click currency order window of one pair. It shows the
// two dealers' quotes of the pair's size tier (the better of the two, or one
// dealer's) as a sell and a buy button carrying the price; a click sends a
// fill-or-kill currency order at that price to that side's dealer, with the
// dealer's quote id. The amount is typed in either currency of the pair
// (Flip) and the trade may be for value in three days (T+3).
//
// Up to twenty windows are open at once (CFxTradeVector), each under its
// own key ("Window0" to "Window19") of section "FxTrade", where it keeps its
// place and its pair so that it opens again at the next start; a window the
// trader closes forgets its entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/WindowList.h"
#include "app/trading/fx/CurrencyOrderRules.h"
#include "app/trading/windows/FxTradeViews.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/PriceSpin.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CFxTrade;

// The open windows, in the order they opened (not owning: each window
// deletes itself with its window); offered by the frame.
class CFxTradeVector : public KeyedWindowList<CFxTrade> {
public:
  CFxTradeVector() = default;
  ~CFxTradeVector();

  // The window of the pair raised, or a new one; null when twenty are open
  // (the trader is told) or the window could not be made.
  CFxTrade *OpenWindow(plat::WindowServices &services, FxTradeView &view, const std::string &pair);
  // Appends the window, makes it on the desktop and shows it; null (the
  // window deleted) when it could not be made.
  CFxTrade *AddWindow(CFxTrade *window);
  CFxTrade *FindWindowForPair(const std::string &pair) const;
  // The station's end: a window without a pair empties its entry, one with a
  // pair keeps it for the next start.
  void CloseAll();
  void ApplyCurrencyPairs();
  void RefreshBranchControls();
  const std::vector<CFxTrade *> &Windows() const { return m_windows; }
  void Remove(CFxTrade *window);
};

class CFxTrade : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 394,
    kPair = 3348,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kQuantityCurrency = 3378,
    kFlip = 3379,
    kSell = 1246,
    kSellWord = 1660,
    kSellCurrency = 3349,
    kSellTick = 3362,
    kSellPart1 = 3350,
    kSellPart2 = 3351,
    kSellPart3 = 3352,
    kBuy = 1187,
    kBuyWord = 1659,
    kBuyCurrency = 3357,
    kBuyTick = 3363,
    kBuyPart1 = 3358,
    kBuyPart2 = 3359,
    kBuyPart3 = 3360,
    kSellDealer = 3601,
    kBuyDealer = 3693,
    kBaseFlag = 3372,
    kQuoteFlag = 3373,
    kAccount = 1249,
    kRouting = 3691,
    kBranchLabel = 1130,
    kBranch = 1133,
    kSettle = 3694,
    kTPlus3 = 3587,
    kReset = 1555,
    kSettings = 3695,
    // The settings menu's commands.
    kCmdDecimals0 = 21029,
    kCmdDecimals2 = 21030,
    kCmdDecimals4 = 21031,
    kCmdDecimals6 = 21032,
    kCmdConfirmOn = 21035,
    kCmdConfirmOff = 21036,
    kCmdOnTopOn = 21037,
    kCmdOnTopOff = 21038,
    kCmdDisplayBest = 21116,
    kCmdDisplayA = 21117,
    kCmdDisplayB = 21118,
    kTimerId = 561,
    kTimerMs = 250,
  };
  static constexpr int kMaxAccount = 20;
  // The tick marks of a side: its price rose, fell, or stayed.
  static constexpr const char *kTickUp = "\u25B2";
  static constexpr const char *kTickDown = "\u25BC";
  static constexpr const char *kTickSame = "=";

  CFxTrade(plat::WindowServices &services, FxTradeRoles roles, CFxTradeVector *windows, std::string key,
           std::string pair, plat::Rect position);
  ~CFxTrade() override;
  static const plat::DialogTemplate &Template();

  void ApplyCurrencyPair();
  void SubscribeQuote();
  void RefreshQuoteDisplay();
  void ResetWindow(bool clearPair, bool uncheckTPlus3, bool resetInputs);
  void LoadFromOrder(const FxTradeFill &order);
  void SetAccount(const std::string &account);
  void RefreshBranchControls();
  void SetDisplayMode(int mode);
  void SetQuantityDecimalPlaces(int places);
  void SetConfirmOrder(bool on);
  void SetAlwaysOnTop(bool on);
  void SaveWindowEntry();
  void OnPairChanged();
  void OnSell();
  void OnBuy();
  void OnFlip();
  void OnTPlus3();
  void OnSettingsMenu();
  void RunMenuCommand(int id);
  // The station's end: the entry stays only with a pair.
  void CloseForEnd();
  void Forget() { m_windows = nullptr; }

  const std::string &Key() const { return m_key; }
  const std::string &Pair() const { return m_pair; }
  const std::string &SubscribedSymbol() const { return m_subscribed; }
  int DisplayMode() const { return m_displayMode; }
  const CurrencySideQuote &SellQuote() const { return m_sell; }
  const CurrencySideQuote &BuyQuote() const { return m_buy; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnTimer(uintptr_t timerId) override;
  void PostNcDestroy() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  bool Checked(int id) const;
  void SendFxOrder(CurrencySide side);
  void ShowSide(CurrencySide side);
  void ShowTick(int id, double price, double previous);
  void SetTick(int id, const char *mark);
  void ForgetQuotes();
  void StopListening();
  void WriteEntry(const std::string &value);
  std::string QuantityText() const;

  FxTradeRoles m_roles;
  CFxTradeVector *m_windows;
  std::string m_key;
  std::string m_pair;
  plat::Rect m_position;
  bool m_confirm = true;
  int m_displayMode = 0;
  int m_decimals = 0;
  bool m_flipped = false;
  bool m_refreshPending = false;
  std::string m_subscribed;
  std::string m_entry;
  CurrencySideQuote m_sell;
  CurrencySideQuote m_buy;
  double m_previousSell = 0;
  double m_previousBuy = 0;
  // The labels over a side's button take its clicks too.
  class SideLabel final : public plat::CControlModel {
  public:
    explicit SideLabel(std::function<void()> click) : m_click(std::move(click)) {}
    bool OnLButtonDown(int, int) override {
      m_click();
      return true;
    }

  private:
    std::function<void()> m_click;
  };
  std::vector<std::unique_ptr<SideLabel>> m_sideLabels;
  // Steps the quantity by its leading digit.
  CPriceSpin m_quantitySpin;
};

void RegisterFxTradeWindow(WindowKinds &kinds);

} // namespace qel

#pragma once
// The one "Currency Quote Watch": currency pairs ("EUR/USD") with midpoint,
// bid, ask, high and low. A pair no source quotes is shown through its
// inverse pair, every price its reciprocal. The trader adds a pair by
// typing it into a new row and removes rows; "Reset" brings back the pairs
// the window opened with. The rows are stored in
// "CurrencyQuoteWatchEx"/"CurrencyList". Quote changes only mark the rows
// for the window's 3-second timer.
#include <set>
#include <string>

#include "app/marketdata/windows/QuoteWatchKindsDialog.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class CCurrencyQuoteWatchEx : public CQuoteWatchKindsDialog {
public:
  enum : int {
    kIdd = 395,
    kList = 2926,
    kHelpNote = 2927,
    kAlwaysOnTop = 1768,
    kAdd = 1318,
    kRemove = 1261,
    kReset = 1555,
    kTimer = 0,
  };
  enum Column : int { kColCurrency, kColMidpoint, kColBid, kColAsk, kColHigh, kColLow, kColumnCount };
  static constexpr const char *kKind = kCurrencyQuoteWatchKind.text;
  static constexpr const char *kCaption = "Currency Quote Watch";
  static constexpr const char *kSection = "CurrencyQuoteWatchEx";
  static constexpr plat::ColorRef kDefaultBackground = 0xE1FFFF;

  // `open` (may be null) holds the window while it lives.
  CCurrencyQuoteWatchEx(plat::WindowServices &services, QuoteWatchKindsStation &station,
                        QuoteWatchKindsDialogs *dialogs, std::shared_ptr<QuoteWatchKindsOpen> open = {});

  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Draws the rows when a change is pending and no refresh is running.
  void RefreshRows();
  // The option feed (which quotes the pairs) came back: every row listens
  // again and is redrawn at the next tick.
  void OnOptionQuotesRenewed();
  const std::set<std::string> &OpeningSet() const { return m_opening; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { CloseWatch(); }
  void OnTimer(uintptr_t id) override;
  void OnSetColor() override;
  void OnDeleteKey() override {}

private:
  void CloseWatch();
  Security *FindSecurity(const std::string &pair);
  void LetGo(int row);
  void SaveList();
  void OnAdd();
  void OnRemove();
  void OnReset();
  void OnAlwaysOnTop();
  bool OnBeginLabelEdit(int row) const;
  void OnEndLabelEdit(int row, const std::string &typed);

  QuoteWatchOpenEntry<CCurrencyQuoteWatchEx> m_open;
  std::set<std::string> m_opening;
  plat::ColorRef m_backColor = kDefaultBackground;
  bool m_busy = false;
  bool m_closed = false;
};

} // namespace qel

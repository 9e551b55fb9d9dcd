#pragma once
// "Pairs Detail": one live pair's legs and currency hedges, one row each:
// what was executed, at what average price, what it is worth now and its
// profit and loss, with the pair's realized spread, its profit and loss, its
// id and what remains to be sent. The figures are the pair's own; the window
// signs, converts, formats and refreshes them.
//
// The window names its pair by key and finds it again at each refresh: a
// pair the day no longer holds shows its last figures. It registers with the
// pair by window id and listens to the legs' and hedges' securities until it
// closes. Quote changes refresh at most once every 3 seconds and pair changes
// once a second; what they defer a one-shot timer catches up as soon as the
// pause is over, and the 5-second timer after that. User-interface thread
// only.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class Arb;
class CArbitrageDetail;
class Security;
class WindowKinds;
struct WindowContext;

// The profit and loss windows' settings ("PLWindow") as the detail window
// draws with them; colours as the settings keep them (red in the low byte).
struct PairDetailLook {
  int roundAvgPriceTo = 4;
  plat::ColorRef background = 0xE1FFFF;
  plat::ColorRef longColor = 0xFF0000;
  plat::ColorRef shortColor = 0x0000FF;
  plat::ColorRef flatColor = 0;
  bool operator==(const PairDetailLook &) const = default;
};

// The station as a pair detail window reads it, answered by the pairs' side
// of the program.
class PairDetailView {
public:
  virtual ~PairDetailView() = default;
  // The pair of the key among the day's pairs; null when there is none (any
  // more).
  virtual Arb *FindPair(const std::string &key) = 0;
  // The security of a leg's symbol, subscribed when new; null when none can
  // be made.
  virtual Security *FindOrAddSecurity(const std::string &symbol) = 0;
  // The document's base currency text as it keeps it (empty: dollars).
  virtual std::string BaseCurrency() const = 0;
  // Units of `to` per unit of `from` (an empty currency is dollars); 0 when
  // no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // True while the router replays the day's messages.
  virtual bool IsStartupMode() const = 0;
  // Read as a window opens; the background colour is written back at once.
  virtual PairDetailLook ReadLook() = 0;
  // The open windows, so the station can close them before the pairs go.
  virtual void DetailOpened(CArbitrageDetail &window) = 0;
  virtual void DetailClosed(CArbitrageDetail &window) = 0;
};

class CArbitrageDetail : public CSizingDialog {
public:
  enum : int {
    kIdd = 276,
    kGroup = 2024,
    kList = 2677,
    kRealizedCaption = 2679,
    kRealized = 2680,
    kPairPLCaption = 3046,
    kPairPL = 3045,
    kArbIdCaption = 2681,
    kArbId = 2682,
    kRemainingCaption = 2683,
    kRemaining = 2684,
    kCurrencyNote = 2614,
    kTimer = 557,
    kTimerPeriodMs = 5000,
    kCatchUpTimer = 559,
  };
  enum Column : int {
    kColKey,
    kColSymbol,
    kColInstr,
    kColExQuan,
    kColCurrency,
    kColExPrice,
    kColExMoney,
    kColExMoneyBase,
    kColPrice,
    kColPL,
    kColumnCount,
  };
  static constexpr const char *kKind = kPairDetailWindowKind.text;
  static constexpr const char *kLayout = "ArbDetail";

  CArbitrageDetail(plat::WindowServices &services, PairDetailView &view, std::string pairKey);
  ~CArbitrageDetail() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }
  // "Pairs Detail - " and the pair's description.
  static std::string TitleOf(const std::string &description);

  // Raises the visible window of the pair's title, or opens one; false when
  // the day holds no such pair or no window could be made.
  static bool Open(const WindowContext &context, const std::string &pairKey);
  static bool Open(plat::WindowServices &services, PairDetailView &view, const std::string &pairKey);

  void Refresh();
  // A security or the pair changed: refresh now, or leave it to the
  // catch-up when the last refresh is too recent.
  void OnQuoteChange();
  void OnPairChange();
  void OnTimerStep();

  const std::string &PairKey() const { return m_pairKey; }
  CListCtrlEx &List() { return m_list; }
  const CListCtrlEx &List() const { return m_list; }
  // The list's row of a key; -1 for none.
  int FindRow(const std::string &key) const;
  bool HasPendingRefresh() const { return m_quotePending || m_pairPending; }
  const PairDetailLook &Look() const { return m_look; }

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter does not close the window.
  void OnCancel() override { DestroyWindow(); }
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  void PostNcDestroy() override;

private:
  // The list, on the background the settings give.
  class DetailRows final : public CListCtrlEx {
  public:
    DetailRows(plat::WindowServices &services, const CArbitrageDetail &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::ColorRef BackColor() const override { return m_owner.m_look.background; }

  private:
    const CArbitrageDetail &m_owner;
  };
  struct Row;
  std::vector<Row> BuildRows(Arb &pair) const;
  void WriteRow(const Row &row, const std::string &baseCurrency);
  void CreateColumns();
  void Watch(Arb &pair);
  void LetGo();
  void Defer(bool &pending, plat::FileTime pace);

  PairDetailView &m_view;
  std::string m_pairKey;
  std::string m_caption;
  PairDetailLook m_look;
  DetailRows m_list;
  // The securities the window listens to, to let go of them at close.
  std::vector<Security *> m_watched;
  bool m_registered = false;
  plat::FileTime m_lastRefresh = 0;
  // When the armed catch-up fires; 0 while none is armed.
  plat::FileTime m_catchUpDue = 0;
  bool m_quotePending = false;
  bool m_pairPending = false;
  bool m_closed = false;
};

void RegisterArbitrageDetailWindow(WindowKinds &kinds);

} // namespace qel

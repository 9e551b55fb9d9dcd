#pragma once
// "Security Status Alerts": the securities of the stock feed that carry a
// status remark (a halt, an imbalance), with the latest buy or sell volume
// and its time from market centre "MDX2". The filter follows every symbol of
// the feed's aggregate status topic, or the symbols of one quote watch (an
// open stock quote watch or a saved integrated one). One window at most; a
// one-second timer brings the followed symbols in line with the filter.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/alerts/SecurityStatusRow.h"
#include "app/marketdata/windows/QuoteWatchLook.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

class CSecurityStatusAlerts;
class CStockQuoteWatchVector;
class Security;
class SecurityStatusAlertsStation;
class WindowKinds;

// The one open window, as its opener finds it: set while it lives.
struct SecurityStatusAlertsOpen {
  CSecurityStatusAlerts *window = nullptr;
};

class CSecurityStatusAlerts : public CSizingDialog {
public:
  enum : int {
    kIdd = 330,
    kIcon = 4,
    kList = 2969,
    kFilter = 3113,
    kFilterLabel = 3114,
    kMenuSettings = 3115,
    kCmdSetFont = 21063,
    kCmdSetColors = 21064,
    kCmdScrollUpdates = 21065,
    kTimer = 1,
    kTimerPeriodMs = 1000,
  };
  static constexpr const char *kKind = kSecurityStatusAlertsKind.text;
  static constexpr const char *kSection = "SecurityStatusAlerts";
  static constexpr const char *kCaption = "Security Status Alerts";
  // The stock feed's topic that lists every symbol with a status.
  static constexpr const char *kAggregateSymbol = "ALLNYAMSECSTATSYM";

  // watches (may be null): the open stock quote watches the filter offers.
  CSecurityStatusAlerts(plat::WindowServices &services, SecurityStatusAlertsStation &station,
                        CStockQuoteWatchVector *watches, std::shared_ptr<SecurityStatusAlertsOpen> open);
  ~CSecurityStatusAlerts() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // The opener's filter: empty takes "StartupFilter"; a text no entry has
  // changes nothing.
  void ApplyFilter(const std::string &filter);
  // Forgets everything followed and shown; the next tick follows again.
  void ResetWatch();
  void SetScrollUpdates(bool on);
  // The timer's work: the filter's entries and the followed symbols.
  void OnTick();
  void SaveLayout();

  class Rows final : public plat::ListSource {
  public:
    int RowCount() const override { return static_cast<int>(rows.Size()); }
    const std::vector<plat::ListColumn> &Columns() const override { return columns; }
    std::string CellText(int row, int column) const override;
    plat::CellLook CellLookOf(int row, int column) const override;
    plat::ColorRef BackColor() const override { return back; }
    plat::ListHeaderLook HeaderLook() const override;
    void OnListEvent(const plat::ListEvent &event) override;
    void Changed() { NotifyReset(); }

    SecurityStatusRows rows;
    std::vector<plat::ListColumn> columns;
    plat::ColorRef back = plat::kDefaultColor;
    plat::ColorRef text = plat::kDefaultColor;
  };
  const Rows &List() const { return m_rows; }
  const std::vector<std::string> &Watched() const { return m_watched; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  // However the window goes (its close box, the document's shut-down), it
  // stops listening and keeps its place.
  void OnDestroy() override;
  void PostNcDestroy() override;

private:
  void RefillFilter();
  std::set<std::string> WantedSymbols();
  void OnSecurityChange(const std::string &symbol);
  void OnFilterChange();
  void OnSetColors();
  void OnSetFont();
  void ApplyLook();
  void Unlisten(const std::string &symbol);

  SecurityStatusAlertsStation &m_station;
  CStockQuoteWatchVector *m_watches;
  std::shared_ptr<SecurityStatusAlertsOpen> m_open;
  Rows m_rows;
  std::vector<std::string> m_watched;
  // The listener parameter of each followed symbol.
  std::map<int64_t, std::string> m_byParameter;
  int64_t m_nextParameter = 1;
  QuoteWatchFont m_font;
  bool m_changing = false;
  // Notices that came while one was handled, served on the next tick.
  std::set<std::string> m_pendingChanges;
  bool m_closed = false;
};

void RegisterSecurityStatusAlertsWindow(WindowKinds &kinds);

} // namespace qel

#pragma once
// The one-series option ladders' view of the station: the option quote
// records through the option chain windows' feed and subscriptions, the
// account's working orders and position in the series from the customer
// positions, cancels through the document, the level colours of the option
// colour scheme, the greeks from the program's shared option calculator,
// the linked time-and-sales windows through the window port and the
// ladder's own settings. Once dropped (the document
// going), every answer is "none" and nothing is cancelled.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class CustomerPositionCollection;
class FramePorts;
class OptionChainStation;
class OptionPointNClickView;
class PMAReportServices;
class PointNClickColorTables;
struct SeriesPosition;

class FrameOptionLadder final : public OptionLadderView {
public:
  struct Links {
    // The option chain windows' view: their feed of the option quote
    // records and their subscriptions by window key.
    OptionPointNClickView &chains;
    // The chains' releases, which ask about the symbol as a ladder (null:
    // through the chains' own calls).
    OptionChainStation *releases = nullptr;
    CustomerPositionCollection *positions = nullptr;
    const PointNClickColorTables *colours = nullptr;
    // The greeks' calculator; none: the panel shows zeros.
    PMAReportServices *pricing = nullptr;
    // The time-and-sales windows; none: no window opens.
    FramePorts *ports = nullptr;
  };
  FrameOptionLadder(CBarDoc &doc, const FrameDocumentRoles &roles, Links links);
  ~FrameOptionLadder() override;
  void Drop();
  COptionPointNClickLiteSet &OpenWindows() { return m_open; }

  OptionLadderSettings LadderSettings() override;
  const OptionChainFeedView *LadderFeed() override;
  void SubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) override;
  void UnsubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) override;
  void SubscribeSeries(const std::string &series, const std::string &key, plat::WindowId window,
                       bool subscribe) override;
  std::vector<LadderOwnOrder> OwnOrders(const std::string &account, const std::string &series) override;
  int64_t Position(const std::string &account, const std::string &series) override;
  std::string OrderRouteName(const std::string &orderName) override;
  bool CancelOrderByName(const std::string &orderName, bool confirm, plat::WindowId parent) override;
  LadderLevelColours LevelColours() override;
  std::optional<LadderGreeks> SeriesGreeks(const std::string &series, double underlyingPrice) override;
  bool OpenTimeAndSales(const std::string &symbol, const std::string &linkId) override;
  bool SwitchTimeAndSales(const std::string &symbol, const std::string &linkId) override;

private:
  // The account's orders and position in the series, where the positions
  // file them.
  std::optional<SeriesPosition> FindSeries(const std::string &account, const std::string &series);

  CBarDoc *m_doc;
  std::optional<FrameDocumentRoles> m_roles;
  OptionPointNClickView *m_chains;
  OptionChainStation *m_releases;
  CustomerPositionCollection *m_positions;
  const PointNClickColorTables *m_colours;
  PMAReportServices *m_pricing;
  FramePorts *m_ports;
  COptionPointNClickLiteSet m_open;
};

} // namespace qel

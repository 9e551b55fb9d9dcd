#pragma once
// The one-series option ladders' view of the station, over the document's
// roles: the option quote records through the option chain windows' feed
// and subscriptions, the account's working orders and position in the
// series from the customer positions, cancels through the order commands,
// the level colours of the option colour scheme, the greeks from the
// program's shared option calculator, the linked time-and-sales windows
// through the window port and the ladder's own settings. It keeps the open
// ladders, which close before it goes.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/OptionPointNClickLite.h"

namespace qel {

class AreaWindows;
class CustomerPositionCollection;
class DotOrderCollection;
class OptionChainStation;
class OptionPointNClickView;
class OrderAppliers;
class OrderCommands;
class PMAReportServices;
class PointNClickColorTables;
struct DocumentSettings;
struct SeriesPosition;

class OptionLadderStation final : public OptionLadderView {
public:
  struct Roles {
    // The option chain windows' view: their feed of the option quote
    // records and their subscriptions by window key.
    OptionPointNClickView &chains;
    const DocumentSettings &settings;
    // The working orders by name and the option routes' names.
    DotOrderCollection &orders;
    OrderAppliers &appliers;
    // The chains' releases, which ask about the symbol as a ladder (null:
    // through the chains' own calls).
    OptionChainStation *releases = nullptr;
    // The cancels; none: nothing is cancelled.
    OrderCommands *commands = nullptr;
    CustomerPositionCollection *positions = nullptr;
    const PointNClickColorTables *colours = nullptr;
    // The greeks' calculator; none: the panel shows zeros.
    PMAReportServices *pricing = nullptr;
    // The time-and-sales windows; none: no window opens.
    AreaWindows *windows = nullptr;
  };
  explicit OptionLadderStation(Roles roles) : m_roles(roles) {}
  ~OptionLadderStation() override;
  OptionLadderStation(const OptionLadderStation &) = delete;
  OptionLadderStation &operator=(const OptionLadderStation &) = delete;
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

  Roles m_roles;
  COptionPointNClickLiteSet m_open;
};

} // namespace qel

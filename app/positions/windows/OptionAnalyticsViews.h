#pragma once
// The option position analytics windows' view of the station: the option
// position store, the option feed's chains, the customer accounts, the
// securities they follow, and the open windows (which the document's
// teardown closes, keeping the lines of the windows that show an
// underlying), answered from the roles of the document's modules. The dialogs the windows' menus open (rates,
// dividends, the calculator and the risk charts) are opened by kind when the station has them; until then the menu's
// request is logged.
#include <optional>
#include <string>
#include <vector>

#include "app/positions/windows/OptionPositionAnalyticsDlg.h"

namespace qel {

class AreaWindows;
class COptionPositions;
class CustomerPositionCollection;
class PositionAdjustments;
class QuoteSources;
class ShownSymbols;
class StationFactsRole;
class StationListsRole;

class OptionAnalyticsViews final : public OptionAnalyticsStation,
                                   public OptionAnalyticsQuotes,
                                   public OptionAnalyticsOpeners,
                                   public OptionAnalyticsChain {
public:
  struct Sources {
    COptionPositions *store = nullptr;
    CustomerPositionCollection *positions = nullptr;
    // The window port the rate, dividend and calculator windows open on.
    AreaWindows *windows = nullptr;
    // Whether another window still shows a symbol; none: nothing else does.
    ShownSymbols *shown = nullptr;
    // The position adjustment the windows ask for; none: nothing moves.
    PositionAdjustments *adjustments = nullptr;
  };
  OptionAnalyticsViews(QuoteSources &quotes, StationFactsRole &station, StationListsRole &lists, Sources sources);
  // The windows close first.
  ~OptionAnalyticsViews() override;
  OptionAnalyticsViews(const OptionAnalyticsViews &) = delete;
  OptionAnalyticsViews &operator=(const OptionAnalyticsViews &) = delete;

  COptionPositionAnalyticsDlgVector &OpenWindows() { return m_open; }

  // OptionAnalyticsStation
  COptionPositions *AnalyticsStore() override { return m_sources.store; }
  OptionAnalyticsChain *AnalyticsChain() override;
  std::vector<std::string> CustomerAccounts() override;
  std::string DefaultOptionCustomer() override;
  OptionAnalyticsRowColors RowColors() override;
  void AdjustCustomerPosition(const std::string &customer, const std::string &symbol, int32_t quantity) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  bool IsSymbolInUseElsewhere(const std::string &symbol) override;
  CTimeAndSalesProcessor *HistoryService() override;
  // OptionAnalyticsQuotes
  Security *UnderlyingSecurity(const std::string &symbol, const std::string &subscriber) override;
  Security *PointAndClickSecurity(const std::string &symbol, const std::string &subscriber) override;
  Security *FindPointAndClick(const std::string &symbol) override;
  void UnsubscribeOptionPositions(Security &security) override;
  // OptionAnalyticsOpeners
  bool RunInterestRates() override;
  bool RunDividends(const std::string &underlying) override;
  bool OpenCalculator(const std::string &window, const std::string &underlying, double price,
                      double volatility) override;
  void CloseOwnedWindows(const std::string &window) override;
  // OptionAnalyticsChain: an underlying's record lists its roots in block
  // 201, a root's lists its options in block 200.
  std::optional<std::vector<std::string>> ChainRoots(const std::string &underlying) override;
  std::optional<std::vector<std::string>> ChainOptions(const std::string &root) override;
  bool SubscribeOption(const std::string &symbol, const std::string &subscriber, plat::WindowId window) override;

private:
  std::optional<std::vector<std::string>> ChainList(const std::string &topic, int list);

  QuoteSources &m_quotes;
  StationFactsRole &m_station;
  StationListsRole &m_lists;
  Sources m_sources;
  COptionPositionAnalyticsDlgVector m_open;
};

} // namespace qel

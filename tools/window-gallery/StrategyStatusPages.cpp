/*
 * Makes the gallery entries for the VWAP status and strategy commentary windows, over one strategy
 * whose trading day is written directly into its data. The day object builds the station,
 * managers, order, parent order and strategy in turn, links them, and then fills the per-minute
 * and per-second records with computed figures; no engine runs to produce them. Both windows look
 * the strategy up by its id through the day object. That object is created when the first of the
 * two pages opens and is shared from then on.
 */
#include "tools/window-gallery/StrategyStatusPages.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/tools/windows/VwapStatus.h"

namespace qel::gallery {

namespace {

// A station that answers the engine with nothing: no router, no quotes, no
// limits. The strategy only shows what it is given.
class StandInStrategyStation final : public StrategyHost, public StrategyMachineProbe, public StrategyWindowOpener {
public:
  explicit StandInStrategyStation(std::string folder) : m_folder(std::move(folder)) {}
  // The probe
  int GetMemoryLoadPercent() override { return 20; }
  bool GetProcessTimes(int64_t &kernel, int64_t &user) override {
    // Reports success with both times at zero, so the process appears to have used no processor
    // time.
    kernel = user = 0;
    return true;
  }
  std::optional<double> GetMachineProcessorPercent() override { return 5.0; }
  // The cast comes before the shift because 40 places would be undefined on a 32-bit int. The
  // result is 1 TiB, the same for any path.
  std::optional<uint64_t> GetFreeDiskBytes(const std::string &) override { return uint64_t{1} << 40; }
  // The windows: the gallery opens its own.
  void ShowCommentary(int32_t, const std::string &) override {}
  void RefreshCommentary(int32_t) override {}
  void OnStrategyGone(int32_t) override {}
  void ShowVwapStatus(int32_t) override {}
  void DoAdjustStrategy2(const std::vector<int32_t> &) override {}
  // The station
  std::string GetBranch() const override { return "NYC"; }
  std::string GetTrader() const override { return "TRADER1"; }
  std::string GetStationId() const override { return "STA1"; }
  bool IsStartupMode() const override { return false; }
  bool IsMyBranch(const std::string &branch) const override { return branch == "NYC"; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  bool IsExchangeListedSymbol(const std::string &) override { return true; }
  // Zero, not an empty optional: the skew counts as known, and there is none.
  std::optional<int64_t> GetClockSkew() const override { return 0; }
  int32_t GetStrategyKeyFloor() const override { return 0; }
  int SendStrategyMessage(const RouterStrategyMessage &) override { return 2; }
  int SendRouterNotice(dov::NoticeMessage &) override { return 2; }
  bool HasRouterClient() const override { return false; }
  size_t GetRouterOutgoingCount() const override { return 0; }
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool, bool, bool, bool) override {
    return route;
  }
  std::string GetBestExchangeRoute(const std::string &, const std::string &) override { return {}; }
  bool IsPingCapableRoute(const std::string &) override { return false; }
  bool RouteSupportsMinQuantity(const std::string &) override { return false; }
  void SendNotice(const StrategyNotice &) override {}
  void ShowWarningBox(const std::string &) override {}
  void ErrBox(const std::string &, const std::string &) override {}
  void OnTemplateSetChanged() override {}
  // The station is its own window opener, as it is its own probe further down, so neither can
  // outlive it.
  StrategyWindowOpener &GetWindows() override { return *this; }
  std::optional<StrategyScreenRect> GetFirstViewRect() override { return std::nullopt; }
  std::string UploadFileHome(const std::string &) override { return "no uploads in the gallery"; }
  void UploadTraceLogHome() override {}
  void SetTraceLogUploadAtExit() override {}
  bool IsMyCustomer(const std::string &) override { return true; }
  bool CheckShareLimit(int32_t, const std::string &, const std::string &, const std::string &) override { return true; }
  bool CheckDollarLimits(double, const std::string &, int32_t, const std::string &) override { return true; }
  std::optional<int64_t> GetSingleOrderShareLimit() override { return std::nullopt; }
  std::optional<double> GetDollarLimitInCurrency(const std::string &) override { return std::nullopt; }
  Security *FindOrAddSecurity(const std::string &) override { return nullptr; }
  const dov::Tarv3Security *FindQuoteRecord(const std::string &) override { return nullptr; }
  void SubscribeQuotes(const std::string &, uint32_t) override {}
  bool IsStockQuoteConnected() override { return false; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return nullptr; }
  std::unique_ptr<CTimeAndSalesProcessor> MakeTimeAndSalesProcessor() override { return nullptr; }
  MasterOrder *FindMasterOrder(const std::string &, const std::string &, const std::string &) override {
    return nullptr;
  }
  MasterOrder *FindDriverOrder(const std::string &) override { return nullptr; }
  void OnStrategyDoneNotice(Strategy &, MasterOrder *, int) override {}
  std::optional<StrategyTrackedTotals> FindTrackedListOrBasket(const std::string &, const std::string &) override {
    return std::nullopt;
  }
  StrategyMachineProbe &GetProbe() override { return *this; }
  // The stored folder has no trailing slash, so it is added here; the template path built in the
  // day class adds its own in the same way.
  std::string GetProgramFolder() const override { return m_folder + "/"; }
  // A constant, so that every run draws the same number. 16384 is the middle of a 15-bit range.
  int Random15() override { return 16384; }

private:
  std::string m_folder;
};

std::string GalleryStrategyFolder() {
  // An array and not a pointer to a literal, because mkdtemp overwrites the six X's in place. It
  // also creates the directory, so each run gets a new one. If that fails, the strategy folder is
  // /tmp itself.
  char pattern[] = "/tmp/qel_gallery_strategy_XXXXXX";
  return mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
}

// One VWAP strategy that bought from 09:45 to 11:30 and paused for a quarter
// of an hour; the windows find it by its id.
class StandInStrategyDay final : public StrategyWindowSource {
public:
  // The order is filled in before the parent is given its address. Both are members, so the
  // pointers stay valid as long as this object does.
  StandInStrategyDay() : m_order(&m_record) {
    m_order.SetSymbol("IBM");
    m_order.SetSide("BUY");
    m_order.SetQuantity(20000);
    m_order.SetPriceText("141.50");
    m_parent.SetOrder(&m_order);
    StrategyTemplate_VWAP source(&m_templates);
    source.m_Properties.GetProperty("$$Name").Value = "DAY VWAP";
    auto made = std::make_unique<Strategy_VWAP>(source);
    // The raw pointer is taken before the move, since the unique pointer is empty afterwards. The
    // manager now owns the strategy, and m_strategy only borrows it.
    m_strategy = made.get();
    m_manager.Adopt(std::move(made));
    // The link is made in both directions: the strategy learns its parent here, and the parent
    // lists the strategy in the next call.
    m_strategy->AssignMasterOrder(m_parent);
    m_parent.AddStrategy(*m_strategy);
    // Last, because it writes through m_strategy, which is null until the strategy is made.
    Trade();
  }
  // Answers through the manager, so an id it does not hold gets whatever the manager reports; Id
  // returns the one key that was adopted.
  Strategy *FindStrategy(int32_t id) override { return m_manager.FindStrategyById(id); }
  int32_t Id() const { return m_strategy->GetKey(); }
  VwapStatusWindows statusWindows;
  StrategyCommentaryWindows commentaryWindows;

private:
  void Trade() {
    Strategy_VWAP &s = *m_strategy;
    int32_t market = 0;
    int32_t own = 0;
    double money = 0;
    // Both ends are included, which makes 121 minutes from the open at 09:30 to 11:30.
    for (int minute = 0; minute <= 120; ++minute) {
      // The per-minute arrays start half an hour before the open, so the open is at index 30 and
      // the last minute written is at index 150.
      const auto k = static_cast<size_t>(minute + 30);
      // A slow wave of 0.25 either way on a drift that adds 0.24 over the two hours, so the line
      // bends without jumping. High and low lie 0.04 around it, and the last price 0.01 above it.
      const double price = 141.30 + 0.25 * std::sin(minute / 17.0) + 0.002 * minute;
      s.m_perMinute.m_MinuteHigh[k] = static_cast<float>(price + 0.04);
      s.m_perMinute.m_MinuteLow[k] = static_cast<float>(price - 0.04);
      s.m_perMinute.m_MinuteLast[k] = static_cast<float>(price + 0.01);
      // Minutes 50 to 64 are 10:20 up to but not including 10:35, the same times the commentary
      // below gives for pause and resumption.
      const bool paused = minute >= 50 && minute < 65;
      s.m_perMinute.m_MinuteStateLetters[k] = paused ? 'P' : 'R';
      // The first fill falls in minute 16, one after the 09:45 start. Minutes before that and
      // during the pause get no fill prices and keep what the arrays held.
      if (minute > 15 && !paused) {
        // Lots cycle through 100, 200 and 300. Over the 90 trading minutes they add up to 18,000
        // shares, which stays below the order's 20,000; check that sum when changing lots or
        // times.
        const int32_t lot = 100 + (minute % 3) * 100;
        own += lot;
        // The average fill lies midway between the high and low fill prices recorded below.
        money += lot * (price - 0.01);
        s.m_perMinute.m_MyFillPriceHighByMinute[k] = static_cast<float>(price);
        s.m_perMinute.m_MyFillPriceLowByMinute[k] = static_cast<float>(price - 0.02);
      }
      // The running totals are written for every minute, traded or not, so they stay level through
      // the pause instead of falling back to zero.
      s.m_perMinute.m_MyCumulativeExecutedByMinute[k] = own;
      // Sent runs 200 shares ahead of executed throughout and ends at 18,200, also within the
      // order.
      s.m_perMinute.m_MyCumulativeSentByMinute[k] = own + 200;
      s.m_perMinute.m_MyCumulativeMoneyByMinute[k] = money;
      // Swings between 0.5 and 1.5, starting at the top.
      s.m_perMinute.m_AggressivenessByMinute[k] = static_cast<float>(1 + 0.5 * std::cos(minute / 11.0));
      for (int second = 0; second < 60; ++second) {
        // Volume grows by 40 to 80 a second depending on the minute, reaching 434,400 at the end,
        // so the strategy's own 18,000 is about four percent of the market.
        market += 40 + (minute % 5) * 10;
        // A running total with a value for each second, counted from the open; it has to fill
        // every slot up to 7259 past the open index, as a gap would read as zero volume.
        s.m_perSecond.m_MarketCumulativeVolume[kVwapOpenSecondIndex + minute * 60 + second] = market;
      }
    }
    s.m_State = Strategy::kRunning;
    s.m_run.m_Side = 'B';
    // Both starts are 15 minutes after the open, which is 09:45, as there was one run only. The
    // finish below is 120 minutes after it, where the loop above ends.
    s.m_run.m_StartOfThisRun_secondsPastMidnight = kVwapMarketOpen + 15 * 60;
    s.m_run.m_StartOfStrategy_secondsPastMidnight = kVwapMarketOpen + 15 * 60;
    s.m_RunFinishSeconds = kVwapMarketOpen + 120 * 60;
    // Plain text that nothing derives from the figures above. Its times, side and quantity have to
    // be kept in step with them by hand.
    s.m_Commentary = {"09:45:00.000  Strategy started: buy 20,000 IBM over the day",
                      "09:45:02.114  Sent 200 IBM at 141.29 to ARCA", "10:20:00.000  Paused by the trader",
                      "10:35:00.000  Resumed"};
  }

  // Members are initialised in the order declared, and each needs those before it: the folder, the
  // station in it, the manager on the station, the templates on the manager, and the record behind
  // the order. Do not reorder them.
  std::string m_folder = GalleryStrategyFolder();
  StandInStrategyStation m_station{m_folder};
  StrategyManager m_manager{RolesOf(m_station)};
  StrategyTemplateManager m_templates{&m_manager, m_folder + "/StrategyTemplates/"};
  OrderData m_record;
  DotOrderImpl m_order;
  MasterOrder m_parent{"S1Q-NYC-7", "IBM", "BUY"};
  // Borrowed from the manager, so it must not be deleted here.
  Strategy_VWAP *m_strategy = nullptr;
};

StandInStrategyDay &StrategyDay() {
  static StandInStrategyDay day;
  return day;
}

} // namespace

std::vector<Entry> StrategyStatusEntries() {
  return {
      {"vwap-status", CStrategyVwapStatus::kIdd, "CStrategyVwapStatus",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInStrategyDay &day = StrategyDay();
         // The day serves as the source, and its own window registry is passed beside it. The
         // commentary page uses the other registry but the same strategy id, so both windows show
         // the same strategy.
         return new CStrategyVwapStatus(s, day, day.statusWindows, day.Id());
       }},
      {"strategy-commentary", CStrategyCommentaryDisplay::kIdd, "CStrategyCommentaryDisplay",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInStrategyDay &day = StrategyDay();
         return new CStrategyCommentaryDisplay(s, day, day.commentaryWindows, day.Id());
       }},
  };
}

} // namespace qel::gallery

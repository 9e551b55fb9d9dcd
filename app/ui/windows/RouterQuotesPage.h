#pragma once
// The "Router/Quotes" settings page: which servers the station talks to (the
// order routers, the quote machines, the credit-limit machines), the home and
// view branches, the desk book queue, message bundling, the trace level, the
// machine name and the market-data subscriptions; it shows the station id and
// the clock difference to the router.
//
// Apply checks the fields in a fixed order and writes each value as it
// passes, so a refused apply keeps what was written before the refusal; then
// it changes the running station: the live router sessions' backups, the
// branch, the quote feeds, the credit-limit session, the chart link's
// servers, the point-and-click windows and the station identification.
//
// RouterQuotesPageModel is the page without its window: it reads the fields
// into a record, applies a record, and answers the boxes' rules; tests drive
// it alone. CPageOutputRouter is its window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The fifteen market-data boxes, in the page's table order.
enum class QuoteBox : int {
  kLevel1Us,
  kLevel1Otc,
  kLevel1Canada,
  kLevel1Foreign,
  kLevel2,
  kNasdaqBook,
  kArcaBook,
  kTorontoBook,
  kMexicoBook,
  kOtcBook,
  kIexTops,
  kOptionQuotes,
  kFxQuotes,
  kCboeIndex,
  kNasdaqIndex,
};
inline constexpr int kQuoteBoxCount = 15;
using QuoteBoxFlags = std::array<bool, kQuoteBoxCount>;

// The station's side of the page: what the fill shows of the document and
// the document's values the apply replaces.
class RouterQuotesPageStation {
public:
  virtual ~RouterQuotesPageStation() = default;
  virtual std::string StationId() = 0;
  // The clock difference measured this session, and the one kept from the
  // last successful connection (100-ns units; -1 when unknown).
  virtual int64_t CurrentTimeSkew() = 0;
  virtual int64_t StoredTimeSkew() = 0;
  // The shown and the entitled flag of each box.
  virtual QuoteBoxFlags ShownFeeds() = 0;
  virtual QuoteBoxFlags EntitledFeeds() = 0;
  // The document's names (primary, secondary, tertiary); empty ones kept.
  virtual std::array<std::string, 3> CreditMachines() = 0;
  virtual void SetRouterMachine(int rank, const std::string &name) = 0;
  virtual void SetHomeBranch(const std::string &branch) = 0;
  virtual void SetViewBranch(const std::string &branch) = 0;
  virtual void SetBookQueue(const std::string &queue, bool on) = 0;
  virtual void SetMessageBundling(bool on) = 0;
  virtual void SetMachineName(const std::string &name) = 0;
  virtual void SetQuoteMachines(const std::array<std::string, 3> &names) = 0;
  virtual void SetCreditMachines(const std::array<std::string, 3> &names) = 0;
  // Keeps the box's shown flag and writes its key.
  virtual void SetShown(QuoteBox box, bool on) = 0;
};

// The live links the apply changes, each owned by the area that holds it.
class RouterQuotesPageLinks {
public:
  virtual ~RouterQuotesPageLinks() = default;
  // The live router sessions' backup hosts (empty: left as they are).
  virtual void SetRouterBackups(const std::string &secondary, const std::string &tertiary) = 0;
  virtual int TraceLevel() = 0;
  virtual void SetTraceLevel(int level) = 0;
  // The chart program's server list, with its expiry ("QelChartsDlg"
  // "Expire"); nothing without a chart link.
  virtual void SetChartServers(const std::array<std::string, 3> &names, int expire) = 0;
  virtual bool HasEnabledStockFeed() = 0;
  virtual bool HasEnabledOptionFxIndexFeed() = 0;
  // The stock feed: attached to the securities, connected, closed.
  virtual void AttachStockFeed() = 0;
  virtual void ConnectStockFeed() = 0;
  virtual void CloseStockFeed() = 0;
  // The option, future and currency processor: made when missing,
  // connected, closed; false when there is none.
  virtual bool MakeOptionFeed() = 0;
  virtual bool ConnectOptionFeed() = 0;
  virtual bool CloseOptionFeed() = 0;
  virtual void ReloadStockPointNClicks() = 0;
  virtual void ReconnectCredit() = 0;
  // The router hears the station identification again with its next
  // message.
  virtual void ResendStationIdentification() = 0;
};

// The page's fields as the user left them.
struct RouterQuotesFields {
  std::array<std::string, 3> routers;
  std::array<std::string, 3> quotes;
  std::array<std::string, 3> credits;
  bool bundling = true;
  std::string homeBranch;
  std::string viewBranch;
  std::string bookQueue;
  bool bookSupport = false;
  std::string timeSkew;
  std::string debugLevel;
  std::string machineName;
  std::string stationId;
  QuoteBoxFlags ticked{};
  QuoteBoxFlags enabled{};
  bool quotesOff = false;
  bool operator==(const RouterQuotesFields &) const = default;
};

// A feed the boxes asked to connect or close.
enum class FeedRequest { kNone, kConnect, kClose };

class RouterQuotesPageModel {
public:
  // A refused apply: the message, its box and the field to focus (0: none).
  struct Refusal {
    std::string text;
    bool plainBox = false;
    int focus = 0;
    bool operator==(const Refusal &) const = default;
  };
  struct ApplyResult {
    std::optional<Refusal> refusal; // none: everything applied
    std::vector<std::string> keysWritten;
  };

  RouterQuotesPageModel(RouterQuotesPageStation &station, RouterQuotesPageLinks &links)
      : m_station(station), m_links(links) {}

  // The fields as the settings and the station give them.
  RouterQuotesFields Fill();
  ApplyResult Apply(const RouterQuotesFields &fields);

  // The boxes' requests and the notice flags, as the window's handlers set
  // them.
  FeedRequest stockRequest = FeedRequest::kNone;
  FeedRequest optionRequest = FeedRequest::kNone;
  FeedRequest fxRequest = FeedRequest::kNone;
  bool subscriptionsChanged = false;
  bool quotesAgreed = false;
  bool booksAgreed = false;

  // The derived tests over the boxes.
  static bool AnyStockBox(const QuoteBoxFlags &ticked);
  static bool AnyQuoteBox(const QuoteBoxFlags &ticked);
  static bool QuoteServerNeeded(const QuoteBoxFlags &ticked);
  // The data centre of a machine name; empty when none is known.
  static std::string Location(const std::string &machine);
  // The clock difference as the page shows it.
  static std::string TimeSkewText(int64_t skew);

private:
  RouterQuotesPageStation &m_station;
  RouterQuotesPageLinks &m_links;
};

class CPageOutputRouter : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 135,
    kRouter1 = 2318,
    kRouter2 = 2313,
    kRouter3 = 2314,
    kRouterLocation1 = 3611,
    kRouterLocation2 = 3612,
    kRouterLocation3 = 3613,
    kCopyRouters = 2678,
    kBundling = 1558,
    kHomeBranch = 1133,
    kViewBranch = 1459,
    kBookQueue = 3755,
    kBookSupport = 3754,
    kTimeSkew = 1554,
    kDebugLevel = 1709,
    kMachineName = 1450,
    kStationId = 1451,
    kQuote1 = 3791,
    kQuote2 = 3788,
    kQuote3 = 3789,
    kQuoteLocation1 = 3793,
    kQuoteLocation2 = 3794,
    kQuoteLocation3 = 3795,
    kCredit1 = 3792,
    kCredit2 = 3790,
    kCredit3 = 3919,
    kCreditLocation1 = 3796,
    kCreditLocation2 = 3797,
    kCreditLocation3 = 3920,
    kQuotesOff = 3824,
    kQuoteLabel1 = 1523,
    kQuoteLabel2 = 1524,
    kQuoteLabel3 = 1518,
    kRestartNote = 3243,
    kSkewNote = 3802,
    kApply = 12321,
  };
  static constexpr std::array<int, kQuoteBoxCount> kBoxIds = {3015, 3016, 3881, 3786, 1456, 3616, 3615, 2321,
                                                              3466, 3617, 3473, 1457, 1494, 3767, 3918};
  static constexpr const char *kMarketDataNotice =
      "Usage of market data is subject to the market data agreements published by the respective market centers.  "
      "By agreeing to receive market data, you are subject to the terms and conditions of the respective agreements.  "
      "You will likely incur charges for the usage of market data.";

  explicit CPageOutputRouter(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageOutputRouter"; }

  RouterQuotesPageModel &model() { return m_model; }
  bool IsModified() const { return m_modified; }
  // The last apply: refused or not, and the keys it wrote.
  const RouterQuotesPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  void Show(const RouterQuotesFields &fields);
  RouterQuotesFields Read() const;
  bool Ticked(QuoteBox box) const;
  void SetTicked(QuoteBox box, bool on);
  QuoteBoxFlags TickedBoxes() const;
  void EnableQuoteServers(bool on);
  bool AskNotice(QuoteBox box);
  void OnBox(QuoteBox box);
  void OnBookNeedingLevel1(QuoteBox book, QuoteBox level1, const char *unauthorized, const char *question);
  void OnQuotesOff();
  void OnCopyRouters();
  void OnLeaveRouter(int rank);
  void Modified();

  RouterQuotesPageModel m_model;
  bool m_modified = false;
  RouterQuotesPageModel::ApplyResult m_lastApply;
};

// Opens the Router/Quotes page as a window of its own (brings an open one
// forward); false when the context lacks its views.
bool OpenRouterQuotesPage(const WindowContext &context);

} // namespace qel

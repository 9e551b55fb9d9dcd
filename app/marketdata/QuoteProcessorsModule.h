#pragma once
// The securities collection and the quote processors that feed it: the
// stock processor and the time-and-sales service made with the document,
// the option processor made at initialisation when an option, currency or
// index feed is shown. The module is the processors' host itself (what they
// read of the station: machines, ports, identity, the router's first
// message) and the user's quote entitlements over the quote display record;
// it connects, disconnects and ticks the feeds and applies the router's
// quote authorisation. The processors close and go before the rest of the
// document does (TearDown), the collection with the module.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/ProcessorQuoteLinks.h"
#include "app/marketdata/QuoteFeedHooks.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

namespace dov {
class NetNotices;
} // namespace dov

namespace qel {

class CurrencyQuotes;
class OptionAnalyticsServices;
struct OptionFeedContext;
class QuoteDisplaySettings;
class RouterRole;
class StationRole;

// What the processors read of the station as they connect: the quote
// machines, the feeds' ports and who the user is. The document answers from
// its own values, asked each time (they are settled at initialisation and
// logon, after the module is made).
class QuoteStation {
public:
  virtual ~QuoteStation() = default;
  virtual std::vector<std::string> QuoteMachines() const = 0;
  virtual int StockQuotePort() const = 0;
  virtual int OptionQuotePort() const = 0;
  virtual int TimeAndSalesPort() const = 0;
  virtual std::string Branch() const = 0;
  virtual std::string TraderId() const = 0;
};

class QuoteProcessorsModule final : public DocumentModule,
                                    public QuoteSources,
                                    public QuoteFeedHooks,
                                    public OptionWindowsRefreshSlot,
                                    public TimeAndSalesWindowsRequerySlot,
                                    public QuoteEntitlements,
                                    public StockQuoteHost,
                                    public OptionQuoteHost,
                                    public TimeAndSalesHost {
public:
  // What the module reads of the document: the quote display record (not
  // owned; it outlives the module) and the station's values.
  struct Sources {
    QuoteDisplaySettings &display;
    std::unique_ptr<QuoteStation> station;
  };
  explicit QuoteProcessorsModule(Sources sources);
  ~QuoteProcessorsModule() override;
  QuoteProcessorsModule(const QuoteProcessorsModule &) = delete;
  QuoteProcessorsModule &operator=(const QuoteProcessorsModule &) = delete;
  const char *Name() const override { return "Quote processors"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // Closes and frees the processors (idempotent); the collection stays.
  void TearDown() override;

  Securities *GetSecurities() override { return m_securities.get(); }
  CurrencyQuotes *GetCurrencyQuotes() { return m_currencyQuotes.get(); }
  // Puts another collection in place; the processor that fed the old one
  // feeds the new one, and it reads the station's currency rules too.
  void SetSecurities(std::unique_ptr<Securities> securities);
  // Installed by the pairs and window areas (not owned; null: no pairs, no
  // windows).
  void SetFeedClients(QuoteFeedClients *clients) override { m_feedClients = clients; }
  QuoteFeedClients *GetFeedClients() const override { return m_feedClients; }
  void SetOptionWindowsRefresh(OptionWindowsRefresh *refresh) override { m_optionWindows = refresh; }
  bool HasOptionWindowsRefresh() const override { return m_optionWindows != nullptr; }
  void SetTimeAndSalesWindowsRequery(TimeAndSalesWindowsRequery *requery) override { m_timeAndSalesWindows = requery; }
  bool HasTimeAndSalesWindowsRequery() const override { return m_timeAndSalesWindows != nullptr; }
  // Not owned; null: nothing rides on the quote connection.
  void SetConnectionFollower(QuoteConnectionFollower *follower) override { m_follower = follower; }
  // What the option feed's securities price with (not owned; null: their
  // volatilities and theoretical values read 0).
  void SetOptionAnalytics(OptionAnalyticsServices *analytics);
  // Null once torn down.
  CStockQuoteProcessor *Stock() override { return m_stock.get(); }
  COptionFutureQuoteProcessor *Option() override { return m_option.get(); }
  CTimeAndSalesProcessor *TimeAndSales() override { return m_timeAndSales.get(); }
  // Shared with the strategies' private time-and-sales processors.
  TimeAndSalesConnectState &TimeAndSalesConnect() { return m_timeAndSalesConnect; }

  // Initialisation: the collection follows the entitlements and a shown
  // stock feed fills it; a shown option, currency or index feed makes the
  // option processor, which fills it too.
  void FeedSecurities(bool stockShown);
  void MakeOptionProcessor();
  // Closes it and takes it off the collection (idempotent).
  void DropOptionProcessor();
  void DropTimeAndSales() { m_timeAndSales.reset(); }
  // Connects the processors of the feeds the user shows, then what follows
  // them; nothing connects while no quote machine is configured.
  void ConnectQuoteServers();
  void DisconnectQuotes();
  // A "<QuoteAuth" message: the letters of the first "User" that names this
  // branch and trader (or neither).
  void OnQuoteAuthMessage(std::string_view text);
  // The router's quote authorisation letters; when an entitlement changed
  // the securities refused before are subscribed again. True on a change.
  bool ApplyQuoteAuthorization(const std::string &letters);
  // On every tick of the 250-ms timer.
  void Tick();

  // --- QuoteEntitlements (over the quote display record)
  bool IsOn(QuoteService service) const override;
  bool IsShown(QuoteService service) const override;

  // --- StockQuoteHost, OptionQuoteHost and TimeAndSalesHost (the shared
  // members serve all three)
  std::vector<std::string> GetQuoteMachines() const override;
  int GetStockQuotePort() const override;
  std::string GetBranch() const override;
  std::string GetTraderId() const override;
  const QuoteEntitlements &GetQuoteEntitlements() const override { return *this; }
  bool HasFirstRouterMessage() const override;
  int CountActivePairs() const override;
  void PauseAllPairs() override;
  void ResubscribePointAndClickWindows() override;
  int GetOptionQuotePort() const override;
  void RefreshOptionWindows() override;
  int GetTimeAndSalesPort() const override;
  TimeAndSalesConnectState &GetTimeAndSalesConnectState() override { return m_timeAndSalesConnect; }
  void RequeryTimeAndSalesWindows() override;

private:
  void ConnectServers(bool stockShown);
  void CloseSessions();

  Sources m_sources;
  // What the windows read of the links.
  ProcessorQuoteLinks m_links{*this, m_sources.display, *this};
  RouterRole *m_router = nullptr;
  CurrencyHost *m_currencies = nullptr;
  const LogonIdentity *m_identity = nullptr;
  dov::NetNotices *m_notices = nullptr;
  QuoteFeedClients *m_feedClients = nullptr;
  OptionWindowsRefresh *m_optionWindows = nullptr;
  TimeAndSalesWindowsRequery *m_timeAndSalesWindows = nullptr;
  QuoteConnectionFollower *m_follower = nullptr;
  std::unique_ptr<Securities> m_securities;
  std::unique_ptr<CurrencyQuotes> m_currencyQuotes; // over m_securities
  // What the option feed's securities read besides their records.
  std::shared_ptr<OptionFeedContext> m_optionContext;
  // Feed m_securities; go before it.
  std::unique_ptr<CStockQuoteProcessor> m_stock;
  std::unique_ptr<COptionFutureQuoteProcessor> m_option;
  TimeAndSalesConnectState m_timeAndSalesConnect;
  std::unique_ptr<CTimeAndSalesProcessor> m_timeAndSales;
};

} // namespace qel

#pragma once
// The securities collection and the quote processors that feed it: the
// stock processor and the time-and-sales service made with the document,
// the option processor made at initialisation when an option, currency or
// index feed is shown. The processors read the document through the hosts
// it offers in the context; they close and go before the rest of the
// document does (TearDown), the collection with the module.
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

namespace dov {
class NetNotices;
} // namespace dov

namespace qel {

class CurrencyQuotes;
class StationRole;

class QuoteProcessorsModule final : public DocumentModule {
public:
  QuoteProcessorsModule();
  ~QuoteProcessorsModule() override;
  QuoteProcessorsModule(const QuoteProcessorsModule &) = delete;
  QuoteProcessorsModule &operator=(const QuoteProcessorsModule &) = delete;
  const char *Name() const override { return "Quote processors"; }
  void Connect(ModuleContext &context) override;
  // Closes and frees the processors (idempotent); the collection stays.
  void TearDown() override;

  Securities *GetSecurities() { return m_securities.get(); }
  CurrencyQuotes *GetCurrencyQuotes() { return m_currencyQuotes.get(); }
  // Puts another collection in place; the processor that fed the old one
  // feeds the new one.
  void SetSecurities(std::unique_ptr<Securities> securities);
  // Null once torn down.
  CStockQuoteProcessor *Stock() { return m_stock.get(); }
  COptionFutureQuoteProcessor *Option() { return m_option.get(); }
  CTimeAndSalesProcessor *TimeAndSales() { return m_timeAndSales.get(); }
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
  // Arms and connects the processors of the shown feeds.
  void ConnectServers(bool stockShown);
  void CloseSessions();
  // On every tick of the 250-ms timer.
  void Tick();
  // The router granted new entitlements: what was refused is subscribed
  // again.
  void ResubscribeEntitled();

private:
  // The document's time-and-sales host with the walk state this module keeps.
  class TimeAndSalesSide final : public TimeAndSalesHost {
  public:
    TimeAndSalesSide(TimeAndSalesHost &host, TimeAndSalesConnectState &state) : m_host(host), m_state(state) {}
    std::vector<std::string> GetQuoteMachines() const override { return m_host.GetQuoteMachines(); }
    int GetTimeAndSalesPort() const override { return m_host.GetTimeAndSalesPort(); }
    bool HasFirstRouterMessage() const override { return m_host.HasFirstRouterMessage(); }
    TimeAndSalesConnectState &GetTimeAndSalesConnectState() override { return m_state; }
    void RequeryTimeAndSalesWindows() override { m_host.RequeryTimeAndSalesWindows(); }

  private:
    TimeAndSalesHost &m_host;
    TimeAndSalesConnectState &m_state;
  };

  StockQuoteHost *m_stockHost = nullptr;
  OptionQuoteHost *m_optionHost = nullptr;
  const QuoteEntitlements *m_entitlements = nullptr;
  dov::NetNotices *m_notices = nullptr;
  std::unique_ptr<Securities> m_securities;
  std::unique_ptr<CurrencyQuotes> m_currencyQuotes; // over m_securities
  // Feed m_securities; go before it.
  std::unique_ptr<CStockQuoteProcessor> m_stock;
  std::unique_ptr<COptionFutureQuoteProcessor> m_option;
  TimeAndSalesConnectState m_timeAndSalesConnect;
  std::unique_ptr<TimeAndSalesSide> m_timeAndSalesSide;
  std::unique_ptr<CTimeAndSalesProcessor> m_timeAndSales;
};

} // namespace qel

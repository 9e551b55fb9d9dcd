#pragma once
// The quote links as the windows read them, offered by the quote processors'
// module: the machines, the display settings, each processor's connection
// and the switches, answered from the processors of the moment (a processor
// not made, or gone, reads as absent and disconnected).
#include <string>
#include <vector>

#include "app/marketdata/QuoteLinksView.h"

namespace qel {

class QuoteDisplaySettings;
class QuoteSources;
class StockQuoteHost;

class ProcessorQuoteLinks final : public QuoteLinksView {
public:
  // host: the station's quote machines, as the processors read them.
  ProcessorQuoteLinks(QuoteSources &quotes, const QuoteDisplaySettings &display, const StockQuoteHost &host)
      : m_quotes(quotes), m_display(display), m_host(host) {}

  // QuoteLinkMachines
  std::vector<std::string> QuoteMachines() const override;
  std::string StockQuoteMachine() const override;
  bool HasOptionProcessor() const override;
  std::string OptionQuoteMachine() const override;
  bool HasTimeAndSales() const override;
  std::string TimeAndSalesMachine() const override;
  // QuoteLinkStates
  bool AnyStockFeedShown() const override;
  bool HasEnabledStockFeed() const override;
  bool HasEnabledOptionFxIndexFeed() const override;
  bool AnyOptionFxIndexShown() const override;
  bool StockQuoteConnected() const override;
  bool OptionConnected() const override;
  bool TimeAndSalesConnected() const override;
  // QuoteLinkSwitches
  void SwitchQuoteMachine(const std::string &machine) override;
  void ReconnectOption() override;
  void RestartTimeAndSales() override;
  // QuoteGatewayLink
  bool HasActivGateway() const override;
  std::vector<std::string> GatewayMachines() const override;
  std::string ActivServer() const override;
  bool IsActivConnected() const override;
  int ActivStatus() const override;
  void SwitchActivServer(const std::string &machine) override;

private:
  QuoteSources &m_quotes;
  const QuoteDisplaySettings &m_display;
  const StockQuoteHost &m_host;
};

} // namespace qel

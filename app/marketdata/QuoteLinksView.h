#pragma once
// The quote links as a window sees them: which feeds the station shows, the
// machine each processor uses and whether it is connected, and the switches a
// window may ask for. The owner of the processors implements it; a window
// never holds a processor.
#include <string>
#include <vector>

namespace qel {

class QuoteLinksView {
public:
  virtual ~QuoteLinksView() = default;

  // The quote display settings.
  virtual bool AnyStockFeedShown() const = 0;
  virtual bool HasEnabledStockFeed() const = 0;
  virtual bool HasEnabledOptionFxIndexFeed() const = 0;
  // One of ShowOptionQuotes, ShowFXQuotes, ShowSpxIndexQuotes or
  // ShowNasdaqIndexQuotes is on.
  virtual bool AnyOptionFxIndexShown() const = 0;
  virtual std::vector<std::string> QuoteMachines() const = 0;

  virtual std::string StockQuoteMachine() const = 0;
  virtual bool StockQuoteConnected() const = 0;
  virtual void SwitchQuoteMachine(const std::string &machine) = 0;

  // The outside quote gateway attached to the stock processor.
  virtual bool HasActivGateway() const = 0;
  virtual std::vector<std::string> GatewayMachines() const = 0;
  virtual std::string ActivServer() const = 0;
  virtual bool IsActivConnected() const = 0;
  virtual int ActivStatus() const = 0;
  virtual void SwitchActivServer(const std::string &machine) = 0;

  virtual bool HasOptionProcessor() const = 0;
  virtual std::string OptionQuoteMachine() const = 0;
  virtual bool OptionConnected() const = 0;
  virtual void ReconnectOption() = 0;

  virtual bool HasTimeAndSales() const = 0;
  virtual std::string TimeAndSalesMachine() const = 0;
  virtual bool TimeAndSalesConnected() const = 0;
  // Closes the sessions, marks the processor for a new connection and
  // connects it again.
  virtual void RestartTimeAndSales() = 0;
};

} // namespace qel

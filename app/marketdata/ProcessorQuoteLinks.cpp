/*
 * Answers the windows' questions about quote links by asking the display settings, the host or
 * whichever processor m_quotes holds at that moment. No processor pointer is kept between calls,
 * so a processor made or dropped later is seen at the next question. Where the processor is
 * absent, text and lists come back empty, connection answers are false and the switches do
 * nothing.
 */
#include "app/marketdata/ProcessorQuoteLinks.h"

#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

namespace qel {

// The list comes from the host, not from a processor, so it can be answered while no processor
// exists.
std::vector<std::string> ProcessorQuoteLinks::QuoteMachines() const { return m_host.GetQuoteMachines(); }

// The stock processor is made with the document and goes at its teardown; a
// window still asking then finds no link rather than a dangling one.
std::string ProcessorQuoteLinks::StockQuoteMachine() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock ? stock->GetQuoteMachine() : std::string();
}

bool ProcessorQuoteLinks::HasOptionProcessor() const { return m_quotes.Option() != nullptr; }

std::string ProcessorQuoteLinks::OptionQuoteMachine() const {
  COptionFutureQuoteProcessor *options = m_quotes.Option();
  return options ? options->GetQuoteMachine() : std::string();
}

bool ProcessorQuoteLinks::HasTimeAndSales() const { return m_quotes.TimeAndSales() != nullptr; }

std::string ProcessorQuoteLinks::TimeAndSalesMachine() const {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  return processor ? processor->GetQuoteMachine() : std::string();
}

bool ProcessorQuoteLinks::AnyStockFeedShown() const { return m_display.AnyStockFeedShown(); }
bool ProcessorQuoteLinks::HasEnabledStockFeed() const { return m_display.HasEnabledStockFeed(); }
bool ProcessorQuoteLinks::HasEnabledOptionFxIndexFeed() const { return m_display.HasEnabledOptionFxIndexFeed(); }

// Looks at the show flags alone and counts the Nasdaq index, which HasEnabledOptionFxIndexFeed
// leaves out. With only ShowNasdaqIndexQuotes on, and entitled, this is true while that one is
// false.
bool ProcessorQuoteLinks::AnyOptionFxIndexShown() const {
  using Q = QuoteDisplaySettings;
  return m_display.IsShown(Q::kShowOptionQuotes) || m_display.IsShown(Q::kShowFXQuotes) ||
         m_display.IsShown(Q::kShowSpxIndexQuotes) || m_display.IsShown(Q::kShowNasdaqIndexQuotes);
}

bool ProcessorQuoteLinks::StockQuoteConnected() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock && stock->IsConnected();
}

bool ProcessorQuoteLinks::OptionConnected() const {
  COptionFutureQuoteProcessor *options = m_quotes.Option();
  return options && options->IsConnected();
}

bool ProcessorQuoteLinks::TimeAndSalesConnected() const {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  return processor && processor->IsConnected();
}

void ProcessorQuoteLinks::SwitchQuoteMachine(const std::string &machine) {
  if (CStockQuoteProcessor *stock = m_quotes.Stock())
    stock->SwitchQuoteMachine(machine);
}

// Restarts an existing option processor and never makes one. The old sessions are closed first,
// then the processor is armed before it connects, the same arm-then-connect order the module uses
// when it first connects the servers.
void ProcessorQuoteLinks::ReconnectOption() {
  if (COptionFutureQuoteProcessor *options = m_quotes.Option()) {
    options->CloseSessions();
    options->Arm();
    options->ConnectToPriceServer();
  }
}

void ProcessorQuoteLinks::RestartTimeAndSales() {
  if (CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales()) {
    processor->CloseSessions();
    processor->Arm();
    processor->ConnectToQuoteServer();
  }
}

// True needs both a stock processor and a gateway attached to it, so a window can tell a missing
// gateway from one that is merely disconnected.
bool ProcessorQuoteLinks::HasActivGateway() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock && stock->GetActivGateway() != nullptr;
}

std::vector<std::string> ProcessorQuoteLinks::GatewayMachines() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock ? stock->GetActivLocations() : std::vector<std::string>();
}

std::string ProcessorQuoteLinks::ActivServer() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock ? stock->GetActivLocation() : std::string();
}

bool ProcessorQuoteLinks::IsActivConnected() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock && stock->IsActivConnected();
}

// Without a stock processor the answer is 0, so the number alone does not show that a gateway
// exists; HasActivGateway does.
int ProcessorQuoteLinks::ActivStatus() const {
  CStockQuoteProcessor *stock = m_quotes.Stock();
  return stock ? stock->GetActivState() : 0;
}

void ProcessorQuoteLinks::SwitchActivServer(const std::string &machine) {
  if (CStockQuoteProcessor *stock = m_quotes.Stock())
    stock->SwitchActivLocation(machine);
}

} // namespace qel

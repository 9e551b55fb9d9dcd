/*
 * Supplies the default handlers of a market data client: each discards its arguments and logs,
 * once per kind of data, that the derived class should override it. The handlers share one table
 * of flags, and each passes its own slot number and name to a common logging routine. On
 * destruction the client withdraws from the service it is attached to, if any.
 */
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace dov {

namespace {
constexpr const char *kSource = "TimeAndSalesClient";
}

CTimeAndSalesClient::~CTimeAndSalesClient() {
  // The derived part is already destroyed here, so a virtual call made from RemoveClient would
  // reach the base handlers.
  if (m_service)
    m_service->RemoveClient(this);
}

// The slot number indexes m_logged directly. A new handler needs a slot of its own within that
// array; sharing one would silence it as soon as the other had logged.
void CTimeAndSalesClient::LogOnce(int which, const char *operation) {
  bool &logged = m_logged[static_cast<size_t>(which)];
  if (logged)
    return;
  logged = true;
  BugOutLog(1, kSource, __LINE__,
            "CTimeAndSalesClient::%s() Received data. Please override this virtual method in your derived class.",
            operation);
}

void CTimeAndSalesClient::OnTrade(const std::string &, const CTarv5Trade &, uint8_t, uint8_t) { LogOnce(0, "OnTrade"); }
void CTimeAndSalesClient::OnHistoricalTrade(const std::string &, uint32_t, const std::string &, const CTarv5Trade &,
                                            uint8_t, uint8_t) {
  LogOnce(1, "OnHistoricalTrade");
}
void CTimeAndSalesClient::OnHistoricalIntervalTrade(const std::string &, uint32_t, const std::string &,
                                                    const CTarv5IntervalData &) {
  LogOnce(2, "OnHistoricalIntervalTrade");
}
void CTimeAndSalesClient::OnQuote(const std::string &, const CTarv5QuoteData &) { LogOnce(3, "OnQuote"); }
void CTimeAndSalesClient::OnBestQuote(const std::string &, const CTarv5BestQuoteData &, char) {
  LogOnce(4, "OnBestQuote");
}
void CTimeAndSalesClient::OnHistoricalQuote(const std::string &, uint32_t, const std::string &,
                                            const CTarv5QuoteData &) {
  LogOnce(5, "OnHistoricalQuote");
}
void CTimeAndSalesClient::OnHistoricalBestQuote(const std::string &, uint32_t, const std::string &,
                                                const CTarv5BestQuoteData &, char) {
  LogOnce(6, "OnHistoricalBestQuote");
}
void CTimeAndSalesClient::OnHistoricalRequestCompletion(const std::string &, int, uint8_t) {
  LogOnce(7, "OnHistoricalRequestCompletion");
}

} // namespace dov

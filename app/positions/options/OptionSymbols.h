#pragma once
// Descriptions of option symbols (underlying_CALL|PUT_expiry_strike) and of
// series symbols (root_expiry_strike, a strike row of the option position
// store), kept for the rest of the run. The expiry comes from the option's
// quote data when the quote processor has it, else from the symbol: MMMYY is
// the Saturday after the month's third Friday, DDMMMYY that day.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <string>

namespace qel {

class OptionAnalyticsHost;

struct OptionModelRecord {
  double strike = 0;     // 0: not a valid option symbol
  double expiryDate = 0; // OLE date, whole day
  int32_t kind = 0;      // 'C' or 'P'
  std::string underlying;
  bool expiryConfirmed = false; // the date came from the quote data
};

struct OptionSeriesRecord {
  double strike = 0; // 0: not a valid series symbol
  double expiryDate = 0;
  std::string root;
  bool expiryConfirmed = false;
  double deliverableMultiplier = 0; // the root's stock value; 0 when none
};

// The two caches and their parsers; one per station, owned by the option
// positions module.
class OptionSymbolDescriptions {
public:
  explicit OptionSymbolDescriptions(OptionAnalyticsHost &host);

  OptionModelRecord LookupOptionModel(const std::string &optionSymbol);
  OptionSeriesRecord DescribeOptionSeries(const std::string &seriesSymbol);

  // The Saturday after the third Friday of the month, as an OLE date; false
  // for a month outside 1..12.
  static bool StandardExpiryDate(int year, int month, double &out);

private:
  // The quote data's expiration as an OLE date; false when there is none or
  // it names no day.
  bool QuoteExpiry(const std::string &optionSymbol, double &out);
  bool DescribeOptionText(const std::string &symbol, OptionModelRecord &out);
  bool DescribeSeriesText(const std::string &symbol, OptionSeriesRecord &out);
  // Takes the matching call's confirmed expiry into an unconfirmed series.
  void ConfirmSeries(const std::string &seriesSymbol, OptionSeriesRecord &series);

  OptionAnalyticsHost &m_host;
  std::map<std::string, OptionModelRecord> m_options;
  std::map<std::string, OptionSeriesRecord> m_series;
};

} // namespace qel

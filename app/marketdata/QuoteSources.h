#pragma once
// The station's quote parts as their readers see them (the blotter, the
// strategies' host, the pairs' host, the spreadsheet server): the
// securities collection and the processors, each null until it is made (the
// option processor at initialisation, when a feed needs it) and after it
// goes.
namespace qel {

class COptionFutureQuoteProcessor;
class CStockQuoteProcessor;
class CTimeAndSalesProcessor;
class Securities;

class QuoteSources {
public:
  virtual ~QuoteSources() = default;
  virtual Securities *GetSecurities() = 0;
  virtual CStockQuoteProcessor *Stock() = 0;
  virtual COptionFutureQuoteProcessor *Option() = 0;
  virtual CTimeAndSalesProcessor *TimeAndSales() = 0;
};

} // namespace qel

#pragma once
// The import's one credit check over the legs of every valid spread, by
// customer: the credit-limit server's batch check while its session is up
// (an error stops the whole send), else the station's own check, whose
// verdicts hold back only the customers concerned.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/windows/ImportOptionSpreads.h"

namespace qel {

class BatchCreditChecker;
class SpreadLocalCredit;

// A leg's security as the check prices it.
struct ImportLegPrice {
  double price = 0;       // the last, or the bid/ask midpoint without one; 0 unknown
  std::string currency{}; // empty means US dollars
};

class ImportCreditPorts {
public:
  virtual ~ImportCreditPorts() = default;
  // None when the securities have no such symbol.
  virtual std::optional<ImportLegPrice> FindLegPrice(const std::string &optionKey) = 0;
  // 0 when the rate is not known.
  virtual double RateToUsd(const std::string &currency) = 0;
  // The credit engine's side code for a stock leg; 0 without a credit-limit
  // processor.
  virtual char CheckOrderCredit(const std::string &customer, const std::string &symbol, char sideCode,
                                int32_t quantity) = 0;
  // Null while no credit-limit processor is there.
  virtual BatchCreditChecker *Server() = 0;
  virtual SpreadLocalCredit &Local() = 0;
  // Error level 1, with the customer.
  virtual void SendCreditNotice(const std::string &text, const std::string &customer) = 0;
};

ImportCreditVerdict CheckImportCredit(const std::vector<SpreadData> &valid, ImportCreditPorts &ports);

} // namespace qel

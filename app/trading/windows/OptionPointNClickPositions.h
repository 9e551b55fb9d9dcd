#pragma once
// What an option chain window reads and asks of the station for the
// positions it shows: the option position store (the account's entries of the
// underlying, priced with the analytics), and the trader's adjustment of a
// position typed into a chain cell or the stock position's edit.
#include <cstdint>
#include <string>

namespace qel {

class COptionPositions;

class OptionPointNClickPositions {
public:
  virtual ~OptionPointNClickPositions() = default;
  // Null while the station has no option analytics.
  virtual COptionPositions *PositionStore() = 0;
  // The position of the account in the symbol ("IBM CALL 20MAR26 100", or
  // the underlying's stock) adjusted by the quantity.
  virtual void AdjustCustomerPosition(const std::string &account, const std::string &symbol, int32_t quantity) = 0;
};

} // namespace qel

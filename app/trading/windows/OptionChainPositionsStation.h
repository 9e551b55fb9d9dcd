#pragma once
// The option chain windows' positions, answered from the roles: the option
// position store, and the starting positions' adjustment of an account's
// position as typed (an option's words with blanks are its series).
#include <cstdint>
#include <string>

#include "app/trading/windows/OptionPointNClickPositions.h"

namespace qel {

class StartingPositionsSource;

class OptionChainPositionsStation final : public OptionPointNClickPositions {
public:
  // store: none while the station has no option analytics; starting: none
  // while it keeps no starting positions (nothing is adjusted).
  OptionChainPositionsStation(StartingPositionsSource *starting, COptionPositions *store)
      : m_starting(starting), m_store(store) {}
  COptionPositions *PositionStore() override { return m_store; }
  void AdjustCustomerPosition(const std::string &account, const std::string &symbol, int32_t quantity) override;

private:
  StartingPositionsSource *m_starting;
  COptionPositions *m_store;
};

} // namespace qel

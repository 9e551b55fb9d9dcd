#pragma once
// The option chain windows' positions, answered by the document: its option
// position store, and its adjustment of an account's position as typed (an
// option's words with blanks are its series).
#include <cstdint>
#include <string>

#include "app/trading/windows/OptionPointNClickPositions.h"

namespace qel {

class CBarDoc;

class FrameOptionPointNClickPositions final : public OptionPointNClickPositions {
public:
  // store: none while the station has no option analytics.
  FrameOptionPointNClickPositions(CBarDoc &doc, COptionPositions *store) : m_doc(doc), m_store(store) {}
  COptionPositions *PositionStore() override { return m_store; }
  void AdjustCustomerPosition(const std::string &account, const std::string &symbol, int32_t quantity) override;

private:
  CBarDoc &m_doc;
  COptionPositions *m_store;
};

} // namespace qel

#pragma once
// The stock point-and-click windows' caption and position, answered from the
// symbol's stock quote record and security and from the accounts'
// positions.
#include <optional>
#include <string>

#include "app/trading/windows/StockPointNClickDisplay.h"
#include "libdov/pubsub/common/PackedTimestamp.h"
#include "platform/core/Types.h"

namespace qel {

class CustomerPositionCollection;
class QuoteSources;

class FrameStockPointNClickDisplay final : public StockPointNClickDisplayView {
public:
  // positions: none gives no position.
  FrameStockPointNClickDisplay(QuoteSources &quotes, CustomerPositionCollection *positions)
      : m_quotes(quotes), m_positions(positions) {}

  bool ReadCaption(const std::string &symbol, StockPncCaptionFacts &facts) override;
  bool ReadPosition(const std::string &account, const std::string &symbol, StockPncPosition &position) override;
  bool IsDuringMarketHours() override;
  bool IsAmexListed(const std::string &symbol) override;

private:
  QuoteSources &m_quotes;
  CustomerPositionCollection *m_positions;
};

// How long before now (UTC, 100 ns units) a status stamp of the quote
// record was made; none when the stamp holds no time. A time of day without
// a date is taken on today's date.
std::optional<int64_t> StockPncStatusAge(const dov::PackedTimestamp &stamp, plat::FileTime nowUtc);

} // namespace qel

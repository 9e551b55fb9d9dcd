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
class FramePorts;
class LinkedCompanions;
class PointNClickOpening;
class QuoteSources;

class FrameStockPointNClickDisplay final : public StockPointNClickDisplayView, public StockPointNClickLinksView {
public:
  // positions: none gives no position.
  FrameStockPointNClickDisplay(QuoteSources &quotes, CustomerPositionCollection *positions)
      : m_quotes(quotes), m_positions(positions) {}
  // None links nothing.
  void SetLinkedCompanions(LinkedCompanions *companions) { m_companions = companions; }
  // The frame's windows by kind (the alerts and the booking ticket); none
  // opens nothing.
  void SetPorts(FramePorts *ports) { m_ports = ports; }
  // The document's openers of the option windows (null: none opens).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_opening = opening; }

  bool ReadCaption(const std::string &symbol, StockPncCaptionFacts &facts) override;
  bool ReadPosition(const std::string &account, const std::string &symbol, StockPncPosition &position) override;
  bool IsDuringMarketHours() override;
  bool IsAmexListed(const std::string &symbol) override;
  // StockPointNClickLinksView: the document's companion links.
  void OpenLinkedChart(const std::string &key, const std::string &symbol) override;
  void OpenLinkedTimeAndSales(const std::string &key, const std::string &symbol) override;
  void ShowLinkedTicket(const std::string &key, const std::string &symbol, const std::string &account,
                        const std::string &branch, const std::string &masterKey) override;
  bool OpenLinkedOptionWindow(const std::string &key, const std::string &symbol) override;
  void FollowSymbol(const std::string &key, const StockPncLinks &links, const std::string &symbol,
                    const std::string &account, const std::string &branch, const std::string &masterKey) override;
  void OpenPriceAlertsManager() override;
  void EditPriceAlert(const std::string &symbol) override;
  bool HasPriceAlert(const std::string &symbol) override;
  void DeletePriceAlerts(const std::string &symbol) override;
  void CopyToOrderOnTheStreet(const std::string &symbol) override;
  void OpenStockLocate(const std::string &symbol) override;
  std::string NasdaqRoutingHelp() override;
  // No outside news client runs beside this station: nothing takes the
  // text.
  bool SendToNewsClient(const std::string &text) override;

private:
  QuoteSources &m_quotes;
  CustomerPositionCollection *m_positions;
  LinkedCompanions *m_companions = nullptr;
  PointNClickOpening *m_opening = nullptr;
  FramePorts *m_ports = nullptr;
};

// How long before now (UTC, 100 ns units) a status stamp of the quote
// record was made; none when the stamp holds no time. A time of day without
// a date is taken on today's date.
std::optional<int64_t> StockPncStatusAge(const dov::PackedTimestamp &stamp, plat::FileTime nowUtc);

} // namespace qel

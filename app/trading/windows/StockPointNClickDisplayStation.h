#pragma once
// The stock point-and-click windows' caption, position and links, on the
// modules' roles: the symbol's stock quote record and security, the
// accounts' positions, the document's companion links and option openers,
// and the alerts, booking and locate windows opened by kind.
#include <optional>
#include <string>

#include "app/trading/windows/StockPointNClickDisplay.h"
#include "libdov/pubsub/common/PackedTimestamp.h"
#include "platform/core/Types.h"

namespace qel {

class AreaWindows;
class CustomerPositionCollection;
class LinkedCompanions;
class PointNClickOpening;
class PriceAlertWindowsSlot;
class QuoteSources;

class StockPointNClickDisplayStation final : public StockPointNClickDisplayView, public StockPointNClickLinksView {
public:
  struct Roles {
    QuoteSources &quotes;
    // None gives no position.
    CustomerPositionCollection *positions = nullptr;
    // None links nothing.
    LinkedCompanions *companions = nullptr;
    // The document's openers of the option windows (none: none opens).
    PointNClickOpening *opening = nullptr;
    // The windows by kind (the alerts, the booking ticket, the locate
    // window); none opens nothing.
    AreaWindows *windows = nullptr;
    // The document's price alerts (none: no alert is found or deleted).
    PriceAlertWindowsSlot *alerts = nullptr;
  };
  explicit StockPointNClickDisplayStation(const Roles &roles) : m_roles(roles) {}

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
  Roles m_roles;
};

// How long before now (UTC, 100 ns units) a status stamp of the quote
// record was made; none when the stamp holds no time. A time of day without
// a date is taken on today's date.
std::optional<int64_t> StockPncStatusAge(const dov::PackedTimestamp &stamp, plat::FileTime nowUtc);

} // namespace qel

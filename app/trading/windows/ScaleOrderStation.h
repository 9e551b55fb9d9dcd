#pragma once
// The scale order ticket's station on the document's roles: its settings,
// the stock routes, the symbol's quote, the limits of the whole series, the
// credit check's engines and the text-order send.
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/windows/ScaleOrderViews.h"
#include "app/trading/windows/StockTicketRoles.h"

namespace qel {

class ImportCreditPorts;
class SpreadTicketStation;

class ScaleOrderStation final : public ScaleOrderView, public UserNotices {
public:
  // The spreads' credit engines and station id; the station's notifier is
  // asked at every box (none: OK without a box).
  ScaleOrderStation(const StockTicketRoles &roles, SpreadTicketStation &spreads, ImportCreditPorts &credit,
                    const OrderEntryRoles &entry);

  // ScaleOrderDesk
  ScaleOrderSettings Settings() override;
  std::vector<std::string> AccountChoices() override;
  std::vector<std::string> RouteNames() override;
  std::optional<ScaleOrderQuote> FindQuote(const std::string &symbol) override;
  void ListenToQuote(const std::string &symbol, plat::WindowId window, bool listen) override;
  bool CheckShareLimit(int32_t total, bool &overridden, const std::string &side, const std::string &symbol,
                       const std::string &priceText, const std::string &route, const std::string &text) override;
  bool CheckDollarLimits(double money, const std::string &side, int32_t total, const std::string &symbol,
                         const std::string &priceText, const std::string &text) override;
  // ScaleOrderOutlet
  BatchCreditChecker *CreditServer() override;
  SpreadLocalCredit &LocalCredit() override;
  UserNotices &Notices() override { return *this; }
  std::string Station() override;
  const OrderEntryRoles &Entry() override { return m_entry; }
  // UserNotices
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  void SendNotice(const NoticeArgs &notice) override;

private:
  const StockTicketRoles m_roles;
  SpreadTicketStation &m_spreads;
  ImportCreditPorts &m_credit;
  OrderEntryRoles m_entry;
};

} // namespace qel

#pragma once
// The street fill ticket as the frame runs it for the document's fill
// commands: the station read from the document (its settings, the
// credit-limit gate and its order-router client) and the ticket's orders
// made from the document's prefill.
#include <string>
#include <vector>

#include "app/document/commands/StreetFills.h"
#include "app/orders/windows/StreetFillDialogs.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class RouterOutbox;
struct DocumentSettings;
class UserSession;

class DocStreetFillView : public StreetFillView {
public:
  DocStreetFillView(CBarDoc &doc, RouterOutbox &outbox, const DocumentSettings &settings, const UserSession &session)
      : m_doc(doc), m_outbox(outbox), m_settings(settings), m_session(session) {}
  std::string TraderId() const override;
  std::string FirmOnHeader() const override;
  std::string BranchSetting() const override;
  bool ShowExtraCustomerField() const override;
  std::string ExtraCustomerLabel() const override;
  std::string ContraBrokerList() const override;
  bool IsTarv6Available() const override;
  void ReportTarv6Down(const std::string &text) override;
  bool HasRouterClient() const override;
  int SendStreetFill(const RouterStreetFill &fill) override;
  int SendStreetCommission(const RouterStreetCommission &commission) override;

private:
  CBarDoc &m_doc;
  RouterOutbox &m_outbox;
  const DocumentSettings &m_settings;
  const UserSession &m_session;
};

// The ticket's orders: the one order with the prefilled values, or each of
// several with its own.
std::vector<StreetFillEntry> StreetFillEntries(const StreetFillTicket &ticket);

// Runs the ticket modally over the parent; cancelled when it has no order.
DialogResult RunStreetFillTicket(plat::WindowServices &services, StreetFillView &view, const StreetFillTicket &ticket,
                                 plat::WindowId parent);

} // namespace qel

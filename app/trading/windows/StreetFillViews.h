#pragma once
// The street fill ticket as the trading dialogs run it for the document's
// fill commands: the station read from the document's roles (its settings,
// the credit-limit gate and the order router's door) and the ticket's orders
// made from the document's prefill.
#include <string>
#include <vector>

#include "app/orders/windows/StreetFillDialogs.h"
#include "app/ui/context/CommandWindows.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class OrderEntrySends;
class SendRole;
class StationFactsRole;

class StationStreetFillView : public StreetFillView {
public:
  StationStreetFillView(StationFactsRole &station, SendRole &send, OrderEntrySends &sends)
      : m_station(station), m_send(send), m_sends(sends) {}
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
  StationFactsRole &m_station;
  SendRole &m_send;
  OrderEntrySends &m_sends;
};

// The ticket's orders: the one order with the prefilled values, or each of
// several with its own.
std::vector<StreetFillEntry> StreetFillEntries(const StreetFillTicket &ticket);

// Runs the ticket modally over the parent; cancelled when it has no order.
DialogResult RunStreetFillTicket(plat::WindowServices &services, StreetFillView &view, const StreetFillTicket &ticket,
                                 plat::WindowId parent);

} // namespace qel

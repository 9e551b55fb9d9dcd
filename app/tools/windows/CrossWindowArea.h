#pragma once
// The cross windows' area: the stock and option cross tickets' view of the
// station with the list of open tickets, and the cross import window's
// station, built at connect from the document's roles, the option spreads'
// views and the order bar's roles. It offers the crosses module's view the
// cross windows draw ids from and send whole crosses through. The open
// tickets close with the area, while the views they read are there.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class CrossImportWindowStation;
class CrossTicketWindows;
class CrossTicketWindowStation;

class CrossWindowArea final : public WindowArea {
public:
  CrossWindowArea();
  ~CrossWindowArea() override;

  const char *Name() const override { return "Crosses"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open cross tickets close.
  void Close() override;

private:
  // Freed in reverse: the list of open tickets goes before the station they
  // read.
  std::unique_ptr<CrossImportWindowStation> m_import;
  std::unique_ptr<CrossTicketWindowStation> m_tickets;
  std::unique_ptr<CrossTicketWindows> m_openTickets;
};

// The crosses' kinds: the stock and option cross tickets and the import.
void RegisterCrossWindows(WindowKinds &kinds);

} // namespace qel

#pragma once
// The option spreads' window area: the views the spread ticket, the spread
// import and the windows that embed a spread ticket read, built from the
// roles of the document's modules at connect. It holds the spreads' views of
// the station (quotes, checks, credit, sends), the import window's station,
// the ticket's export to the integrated quote watches and the station's one
// spread ticket.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class OptionSpreadTicketKeeper;
class SpreadQuoteWatchStation;
class SpreadStationImport;
class SpreadStationViews;

class SpreadWindowArea final : public WindowArea {
public:
  SpreadWindowArea();
  ~SpreadWindowArea() override;

  const char *Name() const override { return "Spreads"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The ticket closes and the export lets go of the open quote watches; the
  // views stay until the area goes, for the windows that still hold them.
  void Close() override;

private:
  // Read by everything below: freed last.
  std::unique_ptr<SpreadStationViews> m_views;
  std::unique_ptr<SpreadQuoteWatchStation> m_quoteWatches;
  std::unique_ptr<SpreadStationImport> m_import;
  std::unique_ptr<OptionSpreadTicketKeeper> m_tickets;
};

} // namespace qel

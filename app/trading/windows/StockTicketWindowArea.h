#pragma once
// The stock tickets' window area: the stations the stock order bars, the
// "Stock Order" ticket with its linked tickets, the scale order ticket, the
// order import, the locate window, the child order tickets and the hot-key
// window read, built from the document's roles and the order bar's and the
// option spreads' views at connect. The open bars and tickets close with the
// area, while the views they read are there.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class ChildOrderTicketStation;
class CStockOrderBarVector;
class HotKeyOrderWindowKeeper;
class ImportOrderWindowStation;
class LinkedStockTickets;
class ScaleOrderStation;
class StockLocateStation;
class StockOrderBarsStation;
class StockOrderTicketStation;

class StockTicketWindowArea final : public WindowArea {
public:
  StockTicketWindowArea();
  ~StockTicketWindowArea() override;

  const char *Name() const override { return "StockTickets"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The linked tickets, the open tickets and bars, the locate window and the
  // child tickets close; the child tickets' view answers "none" from then on.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  // Freed in reverse: what reads a station goes before it.
  std::unique_ptr<ChildOrderTicketStation> m_childTickets;
  std::unique_ptr<HotKeyOrderWindowKeeper> m_hotKeys;
  std::unique_ptr<StockLocateStation> m_locate;
  std::unique_ptr<ScaleOrderStation> m_scale;
  std::unique_ptr<ImportOrderWindowStation> m_import;
  std::unique_ptr<StockOrderBarsStation> m_bars;
  std::unique_ptr<CStockOrderBarVector> m_openBars;
  std::unique_ptr<StockOrderTicketStation> m_ticket;
  std::unique_ptr<LinkedStockTickets> m_linkedTickets;
};

// The stock tickets' kinds: the import and the scale order windows, the
// locate window, the stock order bars and the extended ticket.
void RegisterStockTicketWindows(WindowKinds &kinds);

} // namespace qel

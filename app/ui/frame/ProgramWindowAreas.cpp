#include "app/ui/frame/ProgramWindowAreas.h"

#include <memory>

#include "app/blotter/windows/BlotterWindowArea.h"
#include "app/marketdata/windows/QuoteWatchWindowArea.h"
#include "app/orders/windows/StreetWindowArea.h"
#include "app/positions/windows/PositionsWindowArea.h"
#include "app/tools/windows/AllocationWindowArea.h"
#include "app/tools/windows/BasketWindowArea.h"
#include "app/tools/windows/CrossWindowArea.h"
#include "app/tools/windows/DeskBookWindowArea.h"
#include "app/tools/windows/ListWindowArea.h"
#include "app/tools/windows/PairsWindowArea.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/tools/windows/StreamingQuotesWindowArea.h"
#include "app/tools/windows/ToolDialogsWindowArea.h"
#include "app/trading/windows/CurrencyWindowArea.h"
#include "app/trading/windows/OptionWindowArea.h"
#include "app/trading/windows/OrderEntryWindowArea.h"
#include "app/trading/windows/SpreadWindowArea.h"
#include "app/trading/windows/StockPointNClickWindowArea.h"
#include "app/trading/windows/StockTicketWindowArea.h"
#include "app/trading/windows/TradingDialogsWindowArea.h"
#include "app/trading/windows/TradingSettingsDialogs.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/SettingsWindowArea.h"

namespace qel {

void AddProgramWindowAreas(WindowAreas &areas) {
  // The trading dialogs the document, the order bar and the tickets ask
  // through, and the tools' dialogs they hand on to.
  areas.Add(std::make_unique<TradingDialogsWindowArea>());
  areas.Add(std::make_unique<ToolDialogsWindowArea>());
  // The order bar's view of the station: the tickets of the areas after it
  // send through it.
  areas.Add(std::make_unique<OrderEntryWindowArea>());
  areas.Add(std::make_unique<PositionsWindowArea>());
  areas.Add(std::make_unique<QuoteWatchWindowArea>());
  // The main window's blotter and report window: the areas after it filter
  // the blotter and work its orders.
  areas.Add(std::make_unique<BlotterWindowArea>());
  areas.Add(std::make_unique<SpreadWindowArea>());
  areas.Add(std::make_unique<StrategyWindowArea>());
  areas.Add(std::make_unique<DeskBookWindowArea>());
  areas.Add(std::make_unique<StreamingQuotesWindowArea>());
  // The stock point-and-click area's masters outlive the option windows
  // that link their tickets to them.
  areas.Add(std::make_unique<StockPointNClickWindowArea>());
  areas.Add(std::make_unique<OptionWindowArea>());
  areas.Add(std::make_unique<BasketWindowArea>());
  // The settings pages ask through the trading windows' boxes.
  areas.Add(std::make_unique<SettingsWindowArea>(std::make_unique<TradingSettingsDialogs>()));
  areas.Add(std::make_unique<PairsWindowArea>());
  areas.Add(std::make_unique<ListWindowArea>());
  areas.Add(std::make_unique<StockTicketWindowArea>());
  // The street booking tickets and the allocation windows read the order
  // bar's and the spreads' views.
  areas.Add(std::make_unique<StreetWindowArea>());
  areas.Add(std::make_unique<AllocationWindowArea>());
  areas.Add(std::make_unique<CrossWindowArea>());
  areas.Add(std::make_unique<CurrencyWindowArea>());
}

void *FrameAreaHost::FindView(std::type_index view) const { return m_ports.FindView(view); }

void FrameAreaHost::OfferView(std::type_index view, void *pointer) { m_ports.OfferType(view, pointer); }

WindowKinds &FrameAreaHost::Kinds() { return m_ports.AreaKinds(); }

plat::WindowId FrameAreaHost::Owner() const { return m_frame.GetSafeHwnd(); }

void FrameAreaHost::SetCommand(int id, std::function<void()> handler, std::function<bool()> enabled) {
  if (!handler) {
    m_frame.SetCommandHandler(
        id, [] {}, [] { return false; });
    return;
  }
  m_frame.SetCommandHandler(id, std::move(handler), std::move(enabled));
}

void FrameAreaHost::OpenCall(const WindowCall &call) { m_ports.OpenCall(call); }

bool FrameAreaHost::HasKind(const std::string &kind) const { return m_ports.HasKind(kind); }

int FrameAreaHost::CloseByKind(const std::string &kind) { return m_ports.CloseByKind(kind); }

void FrameAreaHost::NotifyKind(const std::string &kind, WindowNote note) { m_ports.NotifyKind(kind, note); }

void FrameAreaHost::NotifyKind(const std::string &kind, WindowNote note, const std::string &argument) {
  WindowContext context = m_ports.Context();
  m_ports.Kinds().Notify(kind, context, note, argument);
}

void FrameAreaHost::NotifyAll(WindowNote note, const std::string &argument) { m_ports.NotifyAll(note, argument); }

void FrameAreaHost::SetMenuTail(const std::string &title, const Items &items) { m_frame.SetMenuTail(title, items); }
void FrameAreaHost::SetKindCloser(const std::string &kind, std::function<int()> closer) {
  m_ports.SetKindCloser(kind, std::move(closer));
}

} // namespace qel

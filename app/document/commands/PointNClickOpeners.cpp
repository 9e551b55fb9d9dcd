#include "app/document/commands/PointNClickOpeners.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/UserNotifier.h"
#include "app/orders/DotOrder.h"
#include "app/ui/context/PointNClickWindows.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPointNClickOpenersSource = "BarDoc.cpp";
constexpr int kPointNClickOpenersMostWindows = 15;

constexpr NumberSettingRow kPointNClickOpenersExpireRow =
    NumberRow("PointNClick", "Expire", "10", 0, kPointNClickOpenersMostWindows);
constexpr NumberSettingRow kPointNClickOpenersReuseRow =
    NumberRow("PointNClick", "ReuseForMaster", "1", INT32_MIN, INT32_MAX, WriteBack::kValue);
constexpr NumberSettingRow kPointNClickOpenersPositionRow = FlagRow("PointNClick", "ShowPositionPanel", "0");
constexpr NumberSettingRow kPointNClickOpenersEmbedRow =
    NumberRow("PointNClick", "EmbedNewOrder", "1", INT32_MIN, INT32_MAX);

} // namespace

bool OpenStockPointNClickThrough(PointNClickOpening *opening, DocumentWindows &windows,
                                 const StockPointNClickRequest &request) {
  return opening ? opening->OpenStockPointNClick(request)
                 : windows.OpenByKind(PointNClickOpeners::kStockKind, request.symbol);
}

int GetMaxStockPointNClickWindows() { return ReadSetting(kPointNClickOpenersExpireRow); }

ModuleDeclaration PointNClickOpeners::Declare() const {
  return {.needs = Interfaces<StationRole, DocumentCommandState>(),
          .optional = {},
          .offers = Interfaces<PointNClickOpening>()};
}

void PointNClickOpeners::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_state = context.Find<DocumentCommandState>();
  context.AddCommand(
      kCmdStockPointNClick, [this] { OpenStockPointNClick({}); }, [this] { return CanOpenStockPointNClick(); });
  context.Provide<PointNClickOpening>(*this);
}

DocumentWindows *PointNClickOpeners::Windows() const { return m_station ? m_station->Ports().windows : nullptr; }

StockPointNClickWindows *PointNClickOpeners::OpenWindows() const {
  return FindWindowView<StockPointNClickWindows>(Windows());
}

bool PointNClickOpeners::CanOpenStockPointNClick() const {
  if (m_state && m_state->EnableState().optionsOnly)
    return false;
  DocumentWindows *windows = Windows();
  return windows && (OpenWindows() != nullptr || windows->HasKind(kStockKind));
}

void PointNClickOpeners::Box(const std::string &text) {
  if (UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr)
    notifier->MessageBox(text, kProgramTitle, plat::kMbOk);
}

bool PointNClickOpeners::WithinLimit(StockPointNClickWindows &windows) {
  if (static_cast<int>(windows.OpenWindows().size()) < GetMaxStockPointNClickWindows())
    return true;
  Box(kMaximumText);
  return false;
}

bool PointNClickOpeners::OpenByKind(const std::string &symbol) {
  DocumentWindows *windows = Windows();
  if (windows && windows->OpenByKind(kStockKind, symbol))
    return true;
  BugOutLog(2, kPointNClickOpenersSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
            symbol.c_str());
  return false;
}

bool PointNClickOpeners::OpenStockPointNClick(const StockPointNClickRequest &request) {
  const int reuseForMaster = ReadSetting(kPointNClickOpenersReuseRow);
  StockPointNClickWindows *windows = OpenWindows();
  if (!windows)
    return OpenByKind(request.symbol);
  const bool master = request.master != nullptr;
  using Link = StockPointNClickShow::Link;
  StockPointNClickShow show{.bringToTop = true,
                            .link = master ? Link::kSet : Link::kClear,
                            .master = request.master,
                            .subscribe = {},
                            .sendToNews = true,
                            .openChart = request.openChart,
                            .account = request.account};

  // The window the user chose for reuse serves every request with a symbol,
  // those with a master order only while "ReuseForMaster" allows it.
  if ((!master || reuseForMaster != 0) && !request.symbol.empty()) {
    if (const PointNClickWindowId designated = windows->Designated()) {
      if (windows->SymbolOf(designated) != request.symbol || master)
        show.subscribe = request.symbol;
      windows->Show(designated, show);
      return true;
    }
  }
  // A visible window already on the symbol, for a plain request.
  if (!request.symbol.empty() && !master && request.windowKey.empty()) {
    for (const PointNClickWindowId window : windows->OpenWindows()) {
      if (windows->SymbolOf(window) == request.symbol && windows->IsVisible(window)) {
        windows->Show(window, show);
        return true;
      }
    }
  }
  if (!WithinLimit(*windows))
    return false;
  std::string key = windows->GetFreeWindowKey();
  // A news link names the window it opens.
  if (IsNewsEdgeProvider() && !request.windowKey.empty())
    key = request.windowKey;
  if (key.empty())
    return false;
  const PointNClickWindowId window = windows->OpenWindow(key, request.master);
  const bool showPosition = ReadSetting(kPointNClickOpenersPositionRow) != 0;
  if (window == 0)
    return false;
  show.bringToTop = false;
  show.link = Link::kKeep;
  show.subscribe = request.symbol;
  show.sendToNews = !request.symbol.empty();
  show.showPosition = showPosition;
  windows->Show(window, show);
  return true;
}

void PointNClickOpeners::OpenStockPointNClickWithOrder(DotOrder *order, bool prefill) {
  if (ReadSetting(kPointNClickOpenersEmbedRow) != 1) {
    Box("You must enable embedded orders to use this feature");
    return;
  }
  if (!order)
    return;
  StockPointNClickWindows *windows = OpenWindows();
  if (!windows) {
    BugOutLog(2, kPointNClickOpenersSource, __LINE__,
              "CBarDoc::OpenStockPointNClickWithOrder(%s) no point-and-click window in this station",
              order->GetOrderKey().c_str());
    return;
  }
  if (!WithinLimit(*windows))
    return;
  const std::string key = windows->GetFreeWindowKey();
  if (key.empty())
    return;
  const PointNClickWindowId window = windows->OpenWindow(key, nullptr);
  const bool showPosition = ReadSetting(kPointNClickOpenersPositionRow) != 0;
  if (window == 0)
    return;
  windows->Show(window, {.bringToTop = false,
                         .link = StockPointNClickShow::Link::kKeep,
                         .master = nullptr,
                         .subscribe = order->GetSymbol(),
                         .sendToNews = false,
                         .openChart = false,
                         .account = {},
                         .order = order,
                         .embedOrder = true,
                         .prefill = prefill,
                         .showPosition = showPosition});
}

} // namespace qel

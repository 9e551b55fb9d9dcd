#include "app/ui/windows/UiWindowKinds.h"

#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "app/ui/windows/ColorDialogs.h"
#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/Diagnostics.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/FeedbackDlg.h"
#include "app/ui/windows/HotKeyButtonsPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/ServerConnectionDetail.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/StartupDialog.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"
#include "libdov/session/RouterLinkView.h"

namespace qel {
namespace {

// Owned by its window once made; the runner deletes it when it cannot be.
template <class Window> bool ShowModeless(Window *window, plat::WindowId owner) {
  window->SetAutoDelete(true);
  if (!window->Create(owner))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

} // namespace

void RegisterUiWindows(WindowKinds &kinds) {
  RegisterColorDialogs(kinds);
  kinds.Add({.kind = "StartupDialog", .open = [](WindowContext &context, const WindowRequest &) {
               return WindowResult{.opened = ShowModeless(new CStartupDialog(context), context.owner)};
             }});
  kinds.Add({.kind = "ServerConnectionDetail",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenServerConnectionDetail(context)}; },
             .needs = NeedsViews<dov::RouterLinksView, QuoteLinksView, CreditLinkView>()});
  kinds.Add({.kind = "Diagnostics",
             .open =
                 [](WindowContext &context, const WindowRequest &) {
                   return WindowResult{.opened = RunDiagnosticsCommand(context, *context.Find<NetworkProbe>())};
                 },
             .needs = NeedsViews<NetworkProbe, LogonIdentity, dov::RouterLinksView, QuoteLinksView, CreditLinkView>()});
  kinds.Add({.kind = "Feedback", .open = [](WindowContext &context, const WindowRequest &request) {
               const auto *text = std::any_cast<FeedbackText>(&request.input);
               if (!text)
                 return WindowResult{};
               return WindowResult{.opened = ShowModeless(new CFeedbackDlg(context.services, *text), context.owner)};
             }});
  // The main order bar is the main window's own: loading it opens nothing,
  // and the answer is whether the bar took the order.
  kinds.Add({.kind = "OrderBar",
             .open =
                 [](WindowContext &context, const WindowRequest &request) {
                   const auto *load = std::any_cast<OrderBarLoadRequest>(&request.input);
                   if (!load)
                     return WindowResult{};
                   const bool took = context.Find<COrderBar>()->LoadOrder(load->order, load->routeKey);
                   return WindowResult{.opened = true, .code = took ? 1 : 0};
                 },
             .needs = NeedsViews<COrderBar>()});
  // The settings pages, each a window of its own until the settings sheet
  // holds them.
  kinds.Add({.kind = "CPageRoutes",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenRoutesPage(context)}; },
             .needs = NeedsViews<RoutesPageView>()});
  kinds.Add({.kind = "CPageOutputRouter",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenRouterQuotesPage(context)}; },
             .needs = NeedsViews<RouterQuotesPageStation, RouterQuotesPageLinks>()});
  kinds.Add({.kind = "CPageManualOrder",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenManualOrderPage(context)}; },
             .needs = NeedsViews<ManualOrderPageView>()});
  kinds.Add({.kind = "CPageNotifications",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenNotificationsPage(context)}; },
             .needs = NeedsViews<NotificationsPageView>()});
  kinds.Add({.kind = "CPageMisc",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenMiscPage(context)}; },
             .needs = NeedsViews<MiscPageView>()});
  kinds.Add({.kind = "CPageSymbol",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenSymbolsPage(context)}; },
             .needs = NeedsViews<SymbolsPageView>()});
  kinds.Add({.kind = "CPageCustomer",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenCustomerPage(context)}; },
             .needs = NeedsViews<CustomerPageView>()});
  kinds.Add({.kind = "CPageHotKeyButtonSettings",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenHotKeyButtonsPage(context)}; },
             .needs = NeedsViews<HotKeyButtonsPageView>()});
  kinds.Add({.kind = "CPageDisplay",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenDisplayPage(context)}; },
             .needs = NeedsViews<DisplayPageStation, DisplayPageFrame, DisplayPageTools>()});
  kinds.Add({.kind = "CPageInput",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenInputPage(context)}; },
             .needs = NeedsViews<InputPageView>()});
  kinds.Add({.kind = "CPagePointNClick",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenStockPncPage(context)}; },
             .needs = NeedsViews<StockPncPageView>()});
  kinds.Add({.kind = "CPageOptionPointNClick",
             .open = [](WindowContext &context,
                        const WindowRequest &) { return WindowResult{.opened = OpenOptionPncPage(context)}; },
             .needs = NeedsViews<OptionPncPageView>()});
  // The settings sheet holds the pages whose views the context has.
  kinds.Add({.kind = kSettingsSheetKind, .open = [](WindowContext &context, const WindowRequest &request) {
               const auto *sheet = std::any_cast<SettingsSheetRequest>(&request.input);
               return WindowResult{.opened = OpenSettingsSheet(context, sheet ? *sheet : SettingsSheetRequest{})};
             }});
}

} // namespace qel

/*
 * Fills the station's table of window kinds, so that a window can be opened by its kind without
 * the caller knowing its class. Each row pairs a kind with a function that takes the window
 * context and a request record and returns a WindowAnswer; many rows also list the views the
 * context has to offer. Two rows build their window here through ShowModeless, the order bar row
 * loads a bar that already exists, and the others hand over to a function of the window's own
 * module. The functions capture nothing, so what they work on comes in as arguments.
 */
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
  // Set before Create, so that the window already owns itself when it comes into being. The
  // callers pass a new object straight in and keep no pointer to it, and nothing here deletes it
  // on failure.
  window->SetAutoDelete(true);
  if (!window->Create(owner))
    return false;
  // Reached only after Create succeeded; a window that could not be made is reported as false and
  // not shown.
  window->ShowWindow(plat::kSwShow);
  return true;
}

} // namespace

// The kinds here have to match the record type their function takes: NoWindowRecord for the plain
// kinds, a type of their own for feedback, the order bar and the settings sheet.
void RegisterUiWindows(WindowKinds &kinds) {
  RegisterColorDialogs(kinds);
  // No needs list: the dialog gets the whole context and finds there what it uses.
  kinds.Add(kStartupDialogKind, {.open = [](WindowContext &context, const NoWindowRecord &) {
              return WindowAnswer<>{.opened = ShowModeless(new CStartupDialog(context), context.owner)};
            }});
  // The three link views are named as needs because the function passes on only the context, so
  // the row itself has to say what must be in it.
  kinds.Add(kServerConnectionDetailKind, {.open =
                                              [](WindowContext &context, const NoWindowRecord &) {
                                                return WindowAnswer<>{.opened = OpenServerConnectionDetail(context)};
                                              },
                                          .needs = NeedsViews<dov::RouterLinksView, QuoteLinksView, CreditLinkView>()});
  kinds.Add(kDiagnosticsKind,
            {.open =
                 [](WindowContext &context, const NoWindowRecord &) {
                   // The probe is dereferenced without a null check, which relies on NetworkProbe
                   // being in the needs list below. Keep the two together when changing either.
                   return WindowAnswer<>{.opened = RunDiagnosticsCommand(context, *context.Find<NetworkProbe>())};
                 },
             .needs = NeedsViews<NetworkProbe, LogonIdentity, dov::RouterLinksView, QuoteLinksView, CreditLinkView>()});
  // The request carries a FeedbackText, which goes to the dialog's constructor along with the
  // window services.
  kinds.Add(kFeedbackKind, {.open = [](WindowContext &context, const FeedbackText &text) {
              return WindowAnswer<>{.opened = ShowModeless(new CFeedbackDlg(context.services, text), context.owner)};
            }});
  // The main order bar is the main window's own: loading it opens nothing,
  // and the answer is whether the bar took the order.
  kinds.Add(kOrderBarKind, {.open =
                                [](WindowContext &context, const OrderBarLoadRequest &load) {
                                  // The bar is used straight from Find, so COrderBar has to stay
                                  // in this row's needs.
                                  const bool took = context.Find<COrderBar>()->LoadOrder(load.order, load.routeKey);
                                  // A refused order still gives opened as true, with code 0; a
                                  // taken one gives code 1. A caller that looks at opened alone
                                  // cannot tell the two apart.
                                  return WindowAnswer<>{.opened = true, .code = took ? 1 : 0};
                                },
                            .needs = NeedsViews<COrderBar>()});
  // The settings pages, each a window of its own until the settings sheet
  // holds them.
  kinds.Add(kRoutesPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenRoutesPage(context)}; },
             .needs = NeedsViews<RoutesPageView>()});
  // The kind's stored name is "CPageOutputRouter", unlike the constant's, so search for both when
  // tracing this page. It draws on two views, and both must be listed.
  kinds.Add(kRouterQuotesPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenRouterQuotesPage(context)}; },
             .needs = NeedsViews<RouterQuotesPageStation, RouterQuotesPageLinks>()});
  kinds.Add(kManualOrderPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenManualOrderPage(context)}; },
             .needs = NeedsViews<ManualOrderPageView>()});
  kinds.Add(kNotificationsPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenNotificationsPage(context)}; },
             .needs = NeedsViews<NotificationsPageView>()});
  kinds.Add(kMiscPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenMiscPage(context)}; },
             .needs = NeedsViews<MiscPageView>()});
  kinds.Add(kSymbolsPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenSymbolsPage(context)}; },
             .needs = NeedsViews<SymbolsPageView>()});
  kinds.Add(kCustomerPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenCustomerPage(context)}; },
             .needs = NeedsViews<CustomerPageView>()});
  // Stored under the name "CPageHotKeyButtonSettings", which also differs from the constant.
  kinds.Add(kHotKeyButtonsPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenHotKeyButtonsPage(context)}; },
             .needs = NeedsViews<HotKeyButtonsPageView>()});
  // This page takes three separate views; the other single pages need one or two.
  kinds.Add(kDisplayPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenDisplayPage(context)}; },
             .needs = NeedsViews<DisplayPageStation, DisplayPageFrame, DisplayPageTools>()});
  kinds.Add(kInputPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenInputPage(context)}; },
             .needs = NeedsViews<InputPageView>()});
  // The stock page's stored name is "CPagePointNClick", with no word for stock in it, while the
  // option page below has "CPageOptionPointNClick".
  kinds.Add(kStockPncPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenStockPncPage(context)}; },
             .needs = NeedsViews<StockPncPageView>()});
  kinds.Add(kOptionPncPageKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = OpenOptionPncPage(context)}; },
             .needs = NeedsViews<OptionPncPageView>()});
  // The settings sheet holds the pages whose views the context has.
  kinds.Add(kSettingsSheetKind, {.open = [](WindowContext &context, const SettingsSheetRequest &sheet) {
              // The row lists no needs, since a view the context lacks costs the sheet a page and
              // not the whole window. The request goes on to the sheet unchanged.
              return WindowAnswer<>{.opened = OpenSettingsSheet(context, sheet)};
            }});
}

} // namespace qel

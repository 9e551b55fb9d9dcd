// The window kinds of the option analytics' input windows. The modal
// dialogs run one at a time in the program, and when one closes every
// option window that shows option analytics is marked for a refresh. The
// calculator is kept per opener: an opener that has one opens no second.
#include <string>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"
#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/ShortSaleStockRateDlg.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

OptionCalculatorWindows::~OptionCalculatorWindows() { CloseAll(); }

COptionAnalyticsCalculatorDlg *OptionCalculatorWindows::Find(const std::string &opener) const {
  const auto found = m_open.find(opener);
  return found == m_open.end() ? nullptr : found->second;
}

// Goes through the values and not the keys, since the caller has the window's pointer but no
// opener name. erase hands back the next iterator, so the walk continues after a removal; a window
// that is not in the map changes nothing.
void OptionCalculatorWindows::Forget(const COptionAnalyticsCalculatorDlg *window) {
  for (auto it = m_open.begin(); it != m_open.end();)
    it = it->second == window ? m_open.erase(it) : std::next(it);
}

bool OptionCalculatorWindows::CloseFor(const std::string &opener) {
  COptionAnalyticsCalculatorDlg *window = Find(opener);
  if (!window)
    return false;
  // The entry goes before the window is destroyed, so a Find made during DestroyWindow no longer
  // hands out a window that is on its way down. The window was opened with auto delete set, so the
  // pointer is not used again after DestroyWindow.
  m_open.erase(opener);
  // The list may go before the window has: it is not told again.
  window->LeaveWindowList();
  window->DestroyWindow();
  return true;
}

void OptionCalculatorWindows::CloseAll() {
  while (!m_open.empty()) {
    // The key is copied because CloseFor erases the map entry that holds it. Each turn takes the
    // first entry afresh instead of keeping an iterator, and since CloseFor removes that entry the
    // loop comes to an end.
    const std::string opener = m_open.begin()->first;
    CloseFor(opener);
  }
}

namespace {

// Runs one modal dialog of the kind unless one is open; the option windows
// then read their inputs again.
template <typename Run>
WindowAnswer<> OptionInputWindowKindsRunModal(WindowContext &context, const char *kind, Run &&run) {
  OptionInputsStation *station = context.Find<OptionInputsStation>();
  COptionPositions *store = station ? station->OptionStore() : nullptr;
  if (!store)
    return {};
  // A refused request returns before EndInputDialog, so it does not release the dialog that is
  // still running. Once the station has accepted, EndInputDialog has to follow, or the mark stays
  // set after the dialog is gone.
  if (!station->BeginInputDialog(kind)) {
    BugOutLog(3, "OptionAnalytics", __LINE__, "OpenByKind(%s) ignored: one is open", kind);
    return {.opened = false, .code = 0, .output = {}};
  }
  const int code = run(*station, *store);
  station->EndInputDialog(kind);
  // Listeners are told whatever code the dialog returned, a cancel included. This comes after
  // EndInputDialog, so the dialog that has just closed no longer counts as open while they run.
  store->NotifyOptionPositionListeners();
  return {.opened = true, .code = code, .output = {}};
}

// For an open request, code 1 means a new calculator was made and code 0 with opened set means the
// opener already had one. For a close request, opened tells whether there was a window to close.
WindowAnswer<> OptionInputWindowKindsOpenCalculator(WindowContext &context, const OptionCalculatorRequest &request) {
  auto *windows = context.Find<OptionCalculatorWindows>();
  const OptionCalculatorRequest *input = &request;
  if (!windows)
    return {};
  if (input->close)
    return {.opened = windows->CloseFor(input->opener), .code = 0, .output = {}};
  // An existing calculator is left as it stands: it is not raised, and the underlying, price and
  // volatility of this request are not passed to it.
  if (windows->Find(input->opener))
    return {.opened = true, .code = 0, .output = {}};
  OptionInputsStation *station = context.Find<OptionInputsStation>();
  // The station is optional here, unlike for the modal dialogs: without one the calculator is
  // built with a null store.
  auto *window = new COptionAnalyticsCalculatorDlg(context.services, station ? station->OptionStore() : nullptr,
                                                   windows, input->underlying, input->price, input->volatility);
  window->SetAutoDelete(true);
  // The runner deletes a window it could not make.
  if (!window->Create(0))
    return {};
  // Listed only after Create has succeeded, so the map does not keep a pointer to a window that
  // was deleted for failing.
  windows->Add(input->opener, window);
  window->ShowWindow(plat::kSwShowNormal);
  if (window->HasSurface())
    window->Surface().BringToTop();
  return {.opened = true, .code = 1, .output = {}};
}

} // namespace

void RegisterOptionInputWindows(WindowKinds &kinds) {
  kinds.Add(kInterestRateDlgKind, {.open =
                                       [](WindowContext &context, const NoWindowRecord &) {
                                         // The inner lambda may capture by reference because
                                         // DoModal returns only when the dialog is closed, and the
                                         // runner calls the lambda before it returns itself.
                                         return OptionInputWindowKindsRunModal(
                                             context, kInterestRateDlgKind.text,
                                             [&context](OptionInputsStation &, COptionPositions &store) {
                                               COptionAnalyticsInterestRateDlg dialog(context.services, store);
                                               return dialog.DoModal(context.owner);
                                             });
                                       },
                                   .needs = NeedsViews<OptionInputsStation>()});
  kinds.Add(kDividendsDlgKind, {.open =
                                    [](WindowContext &context, const std::string &underlying) {
                                      return OptionInputWindowKindsRunModal(
                                          context, kDividendsDlgKind.text,
                                          [&context, &underlying](OptionInputsStation &, COptionPositions &store) {
                                            COptionAnalyticsDividendsDlg dialog(context.services, store, underlying);
                                            return dialog.DoModal(context.owner);
                                          });
                                    },
                                .needs = NeedsViews<OptionInputsStation>()});
  kinds.Add(kShortSaleStockRateDlgKind, {.open =
                                             [](WindowContext &context, const NoWindowRecord &) {
                                               return OptionInputWindowKindsRunModal(
                                                   context, kShortSaleStockRateDlgKind.text,
                                                   [&context](OptionInputsStation &station, COptionPositions &store) {
                                                     CShortSaleStockRateDlg dialog(context.services, store, station);
                                                     return dialog.DoModal(context.owner);
                                                   });
                                             },
                                         .needs = NeedsViews<OptionInputsStation>()});
  kinds.Add(kCalculatorDlgKind,
            {.open = &OptionInputWindowKindsOpenCalculator, .needs = NeedsViews<OptionCalculatorWindows>()});
}

} // namespace qel

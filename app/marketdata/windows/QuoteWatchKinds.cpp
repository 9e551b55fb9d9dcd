/*
 * Registers three window kinds whose handlers share one record of open windows, with one slot per
 * kind. Every template takes a pointer to the kind's slot, so the same code opens, lists, notifies
 * and queries each window class. This code only reads the slots; a new window receives the record
 * through its constructor. The handlers hold the record by shared_ptr, so it lives at least as
 * long as they do.
 */
#include "app/marketdata/windows/QuoteWatchKinds.h"

#include <functional>
#include <string>
#include <utility>

#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kQuoteWatchKindsSource = "QuoteWatchKinds";

// Opens the kind's one window, or shows the open one and brings it to the
// top.
template <class Window>
WindowAnswer<> OpenQuoteWatchKind(WindowContext &context, const std::shared_ptr<QuoteWatchKindsOpen> &open,
                                  Window *QuoteWatchKindsOpen::*slot) {
  // The slot is read afresh on each call, because the window deletes itself and a kept pointer
  // could outlive it.
  Window *shown = (*open).*slot;
  if (shown) {
    shown->ShowWindow(plat::kSwShow);
    // Surface() is used only after HasSurface(); without a surface the window still counts as
    // opened.
    if (shown->HasSurface())
      shown->Surface().BringToTop();
    return {.opened = true};
  }
  // The station is required, and without it nothing is created. The dialogs pointer passed below
  // may be null; ChooseBackground() then does nothing.
  QuoteWatchKindsStation *station = context.Find<QuoteWatchKindsStation>();
  if (!station)
    return {};
  auto *window = new Window(context.services, *station, context.Find<QuoteWatchKindsDialogs>(), open);
  // This must come before Create(): on failure the window is already gone, so it must be neither
  // deleted nor read there. The log line therefore takes the class's kind name.
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0)) {
    BugOutLog(1, kQuoteWatchKindsSource, __LINE__, "OpenQuoteWatchKind() [%s] not created", Window::kKind);
    return {};
  }
  window->ShowWindow(plat::kSwShowNormal);
  return {.opened = true};
}

// The layout's operations: the open windows (answered 1 or 0), and the
// single window opened.
template <class Window>
WindowAnswer<std::vector<NoLayoutEntry>>
QuoteWatchKindLayout(WindowContext &context, const std::shared_ptr<QuoteWatchKindsOpen> &open,
                     Window *QuoteWatchKindsOpen::*slot, const LayoutRequest<NoLayoutEntry> &request) {
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = (*open).*slot != nullptr ? 1 : 0};
  // The entry carries no data, so a second entry for the same kind shows the window already open.
  if (std::holds_alternative<LayoutOpenEntry<NoLayoutEntry>>(request))
    return {.opened = OpenQuoteWatchKind(context, open, slot).opened};
  return {};
}

using QuoteWatchKindShows = std::function<bool(WindowContext &, const std::string &)>;

// The option and the index watch keep the quotes of what they list while
// they are visible.
template <class Window>
QuoteWatchKindShows ShowsWhileVisible(const std::shared_ptr<QuoteWatchKindsOpen> &open,
                                      Window *QuoteWatchKindsOpen::*slot) {
  // The lambda captures the record and the slot, not a window, so it follows whichever window is
  // open at the time. The tests run in order: no window, no surface, hidden, symbol not listed;
  // each gives false.
  return [open, slot](WindowContext &, const std::string &symbol) {
    const Window *shown = (*open).*slot;
    return shown && shown->HasSurface() && shown->Surface().IsWindowVisible() && shown->ContainsSymbol(symbol);
  };
}

template <class Window>
void AddQuoteWatchKind(WindowKinds &kinds, const PlainWindowKind &kind, const LayoutChannel<> &layout,
                       const std::shared_ptr<QuoteWatchKindsOpen> &open, Window *QuoteWatchKindsOpen::*slot,
                       QuoteWatchKindShows shows) {
  kinds.Add(kind, {.open = [open, slot](WindowContext &context,
                                        const NoWindowRecord &) { return OpenQuoteWatchKind(context, open, slot); },
                   .needs = NeedsViews<QuoteWatchKindsStation>(),
                   .notify =
                       [open, slot](WindowContext &, WindowNote note, const std::string &) {
                         // Other notes are ignored, and so is this one while the window is closed.
                         if (Window *shown = (*open).*slot; shown && note == WindowNote::kOptionQuotesRenewed)
                           shown->OnOptionQuotesRenewed();
                       },
                   .shows = std::move(shows),
                   .layout = LayoutRow(
                       layout, [open, slot](WindowContext &context, const LayoutRequest<NoLayoutEntry> &request) {
                         return QuoteWatchKindLayout(context, open, slot, request);
                       })});
}

} // namespace

void RegisterQuoteWatchKinds(WindowKinds &kinds, std::shared_ptr<QuoteWatchKindsOpen> open) {
  // The record must exist before the calls below, as each handler copies the pointer. All three
  // kinds then share this one record.
  if (!open)
    open = std::make_shared<QuoteWatchKindsOpen>();
  AddQuoteWatchKind(kinds, kOptionQuoteWatchKind, kOptionQuoteWatchLayout, open, &QuoteWatchKindsOpen::option,
                    ShowsWhileVisible(open, &QuoteWatchKindsOpen::option));
  AddQuoteWatchKind(kinds, kIndexQuoteWatchKind, kIndexQuoteWatchLayout, open, &QuoteWatchKindsOpen::index,
                    ShowsWhileVisible(open, &QuoteWatchKindsOpen::index));
  // The empty function gives this kind no visibility test like the two above.
  AddQuoteWatchKind(kinds, kCurrencyQuoteWatchKind, kCurrencyQuoteWatchLayout, open, &QuoteWatchKindsOpen::currency,
                    {});
}

} // namespace qel

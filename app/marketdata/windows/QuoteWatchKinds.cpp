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
// top; the layout's question for the open windows is answered 1 or 0.
template <class Window>
WindowResult OpenQuoteWatchKind(WindowContext &context, const WindowRequest &request,
                                const std::shared_ptr<QuoteWatchKindsOpen> &open, Window *QuoteWatchKindsOpen::*slot) {
  Window *shown = (*open).*slot;
  if (const LayoutAsk *ask = std::any_cast<LayoutAsk>(&request.input)) {
    if (*ask != LayoutAsk::kOpenWindows)
      return {};
    return {.opened = true, .code = shown != nullptr ? 1 : 0, .output = {}};
  }
  if (shown) {
    shown->ShowWindow(plat::kSwShow);
    if (shown->HasSurface())
      shown->Surface().BringToTop();
    return {.opened = true, .code = 0, .output = {}};
  }
  QuoteWatchKindsStation *station = context.Find<QuoteWatchKindsStation>();
  if (!station)
    return {};
  auto *window = new Window(context.services, *station, context.Find<QuoteWatchKindsDialogs>(), open);
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0)) {
    BugOutLog(1, kQuoteWatchKindsSource, __LINE__, "OpenQuoteWatchKind() [%s] not created", Window::kKind);
    return {};
  }
  window->ShowWindow(plat::kSwShowNormal);
  return {.opened = true, .code = 0, .output = {}};
}

using QuoteWatchKindShows = std::function<bool(WindowContext &, const std::string &)>;

// The option and the index watch keep the quotes of what they list while
// they are visible.
template <class Window>
QuoteWatchKindShows ShowsWhileVisible(const std::shared_ptr<QuoteWatchKindsOpen> &open,
                                      Window *QuoteWatchKindsOpen::*slot) {
  return [open, slot](WindowContext &, const std::string &symbol) {
    const Window *shown = (*open).*slot;
    return shown && shown->HasSurface() && shown->Surface().IsWindowVisible() && shown->ContainsSymbol(symbol);
  };
}

template <class Window>
void AddQuoteWatchKind(WindowKinds &kinds, const std::shared_ptr<QuoteWatchKindsOpen> &open,
                       Window *QuoteWatchKindsOpen::*slot, QuoteWatchKindShows shows) {
  kinds.Add(
      {.kind = Window::kKind,
       .open = [open, slot](WindowContext &context,
                            const WindowRequest &request) { return OpenQuoteWatchKind(context, request, open, slot); },
       .needs = NeedsViews<QuoteWatchKindsStation>(),
       .notify =
           [open, slot](WindowContext &, WindowNote note, const std::string &) {
             if (Window *shown = (*open).*slot; shown && note == WindowNote::kOptionQuotesRenewed)
               shown->OnOptionQuotesRenewed();
           },
       .shows = std::move(shows)});
}

} // namespace

void RegisterQuoteWatchKinds(WindowKinds &kinds, std::shared_ptr<QuoteWatchKindsOpen> open) {
  if (!open)
    open = std::make_shared<QuoteWatchKindsOpen>();
  AddQuoteWatchKind(kinds, open, &QuoteWatchKindsOpen::option, ShowsWhileVisible(open, &QuoteWatchKindsOpen::option));
  AddQuoteWatchKind(kinds, open, &QuoteWatchKindsOpen::index, ShowsWhileVisible(open, &QuoteWatchKindsOpen::index));
  AddQuoteWatchKind(kinds, open, &QuoteWatchKindsOpen::currency, {});
}

} // namespace qel

// The kind "IntegratedQuoteWatch": the document's "New..." and saved-watch
// commands and the layout's restore open a watch by its section.
#include "app/marketdata/windows/IntegratedQuoteWatch.h"

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// Source name put on this code's log lines.
constexpr const char *kIntegratedQuoteWatchKindSource = "IntegratedQuoteWatch";
// The section is given at each read instead, because each watch number keeps its name in its own
// section.
constexpr TextSettingRow kIntegratedQuoteWatchKindNameRow = TextRow("", "DisplayName");
// The size of a new watch.
constexpr int kIntegratedQuoteWatchNewWidth = 1100;
constexpr int kIntegratedQuoteWatchNewHeight = 230;

// The watch number of a section "IQW1" … "IQW15"; 0 for any other text.
int IntegratedQuoteWatchNumber(const std::string &section) {
  // Searching from position 0 makes this a prefix test, so the text has at least three characters
  // when substr(3) runs.
  if (section.rfind("IQW", 0) != 0)
    return 0;
  const dov::NumberOr<int32_t> number =
      dov::ReadInt32InRange(section.substr(3), "watch number", 1, CIntegratedQuoteWatch::kMaxWatches);
  // The number must spell back to the same section: "IQW03" reads as 3, but the section of 3 is
  // "IQW3", so it gives 0. The test of number comes first, so an empty result is not dereferenced.
  return number && IntegratedWatchSection(*number) == section ? *number : 0;
}

// The first watch number without a display name; 0 when all have one.
int IntegratedQuoteWatchFreeNumber() {
  // The lowest number wins: with 1 and 3 named, 2 is returned.
  for (int n = 1; n <= CIntegratedQuoteWatch::kMaxWatches; ++n)
    if (ReadSettingIn(kIntegratedQuoteWatchKindNameRow, IntegratedWatchSection(n)).empty())
      return n;
  return 0;
}

// Settles which section is meant, raises the watch already open under it or makes one, and answers
// opened only when a window stands at the end. A section in the request wins over the command, but
// the command still decides whether the window is treated as new.
WindowAnswer<> OpenIntegratedQuoteWatchKind(WindowContext &context, const IntegratedQuoteWatchOpen &request) {
  // Both must be on offer or the request is refused; the dialogs, looked up further down, are
  // passed on as found, null included.
  CIntegratedQuoteWatchVector *open = context.Find<CIntegratedQuoteWatchVector>();
  IntegratedQuoteWatchStation *station = context.Find<IntegratedQuoteWatchStation>();
  if (!open || !station)
    return {};
  const int command = request.command;
  const bool isNew = command == CIntegratedQuoteWatch::kNewWatchCommand;
  std::string section = request.section;
  if (section.empty()) {
    int number = 0;
    // A saved watch's command is the base plus its number, so base + 3 is watch 3. The base itself
    // is excluded because it would mean watch 0.
    if (isNew)
      number = IntegratedQuoteWatchFreeNumber();
    else if (command > CIntegratedQuoteWatch::kFirstWatchCommand &&
             command <= CIntegratedQuoteWatch::kFirstWatchCommand + CIntegratedQuoteWatch::kMaxWatches)
      number = command - CIntegratedQuoteWatch::kFirstWatchCommand;
    // Zero means that all the numbers have names or that the command lies outside the watch range.
    if (number == 0)
      return {};
    section = IntegratedWatchSection(number);
  }
  // This matters for a section that came with the request, which may be any text.
  if (IntegratedQuoteWatchNumber(section) == 0) {
    BugOutLog(1, kIntegratedQuoteWatchKindSource, __LINE__, "CBarDoc::OnIntegratedQuoteWatchOpen: no watch '%s'",
              section.c_str());
    return {};
  }
  // A section has one window at most, so two windows never save to the same settings; raising the
  // old one counts as opened.
  if (CIntegratedQuoteWatch *watch = open->FindBySection(section)) {
    watch->ShowAndRaise();
    return {.opened = true};
  }
  // A plain pointer, since with auto-delete on the window frees itself once it has been made.
  auto *watch = new CIntegratedQuoteWatch(context.services, *station, context.Find<IntegratedQuoteWatchDialogs>(),
                                          *open, section);
  watch->SetAutoDelete(true);
  if (!watch->Create(0)) {
    BugOutLog(1, kIntegratedQuoteWatchKindSource, __LINE__,
              "CBarDoc::OnIntegratedQuoteWatchNew: failed to create window");
    // Never made: nothing else deletes it.
    watch->SetAutoDelete(false);
    delete watch;
    return {};
  }
  // Only a new watch is placed here and only a new one changes the menu.
  if (isNew) {
    // Sized, then centred on the work area (where the desktop places
    // windows).
    const plat::DesktopArea desktop = context.services.desktop();
    if (desktop.can_place && watch->Surface().CanPlaceWindows()) {
      const plat::Rect &work = desktop.work;
      // Half of the spare room goes on each side: a work area from 0 to 1920 gives left = (1920 -
      // 1100) / 2 = 410. A narrower area gives a negative offset, so the window overhangs both
      // sides equally.
      const int left = work.left + (work.right - work.left - kIntegratedQuoteWatchNewWidth) / 2;
      const int top = work.top + (work.bottom - work.top - kIntegratedQuoteWatchNewHeight) / 2;
      watch->Surface().MoveWindow(
          {left, top, left + kIntegratedQuoteWatchNewWidth, top + kIntegratedQuoteWatchNewHeight});
    }
    station->RefillWatchMenu();
  }
  // Shown after the move, so a new watch first appears at its final place.
  watch->ShowWindow(plat::kSwShow);
  return {.opened = true};
}

// The layout's operations: the open watches counted, and a watch opened
// under its section.
WindowAnswer<std::vector<IntegratedQuoteWatchEntry>>
IntegratedQuoteWatchLayout(WindowContext &context, const LayoutRequest<IntegratedQuoteWatchEntry> &request) {
  // The count travels in code; the list of entries in the answer stays empty.
  if (std::holds_alternative<LayoutOpenWindows>(request)) {
    const CIntegratedQuoteWatchVector *open = context.Find<CIntegratedQuoteWatchVector>();
    if (!open)
      return {};
    return {.opened = true, .code = static_cast<int>(open->size())};
  }
  const auto *saved = std::get_if<LayoutOpenEntry<IntegratedQuoteWatchEntry>>(&request);
  if (!saved)
    return {};
  // Only the opened flag is carried over, because the two answers are different types. The saved
  // key serves as the section, so an empty key falls back to the saved command.
  return {.opened =
              OpenIntegratedQuoteWatchKind(context, {.section = saved->key, .command = saved->entry.command}).opened};
}

} // namespace

// Adds the kind with its opener, the views it needs, the test for a symbol on show and its layout
// operations.
void RegisterIntegratedQuoteWatchWindow(WindowKinds &kinds) {
  kinds.Add(kIntegratedQuoteWatchKind, {.open = &OpenIntegratedQuoteWatchKind,
                                        .needs = NeedsViews<IntegratedQuoteWatchStation, CIntegratedQuoteWatchVector>(),
                                        .shows =
                                            [](WindowContext &context, const std::string &symbol) {
                                              // Without the set of open watches the symbol counts
                                              // as not shown.
                                              const auto *open = context.Find<CIntegratedQuoteWatchVector>();
                                              return open && open->AnyContains(symbol);
                                            },
                                        .layout = LayoutRow(kIntegratedQuoteWatchLayout, &IntegratedQuoteWatchLayout)});
}

} // namespace qel

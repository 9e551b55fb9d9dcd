/*
 * Saves the open tool windows to the settings file and opens them again from it or from the saved
 * layout file. Each window kind has a section holding a Hide flag, numbered slots Window0, Window1
 * and so on, or both. Saving writes these entries and SaveLayout then copies the whole profile to
 * the layout file. Restoring reads the slots, parses each into an entry and opens it through
 * LayoutKinds, which asks only for kinds the window port knows. Parsers and formatters must agree
 * on field order, since entries are plain text without names.
 */
#include "app/document/WindowLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/timesales/TimeAndSalesWindowLimit.h"
#include "app/ui/context/LayoutFields.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Profile.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kWindowLayoutSource = "app\\document\\WindowLayout";

std::string SlotKey(int n) { return "Window" + std::to_string(n); }

// The layout's own keys in a window's section (named when written): whether
// the window is closed, its numbered slots, an integrated watch's name.
constexpr NumberSettingRow kHideRow = FlagRow("", "Hide", "0");
constexpr TextSettingRow kSlotRow = TextRow("", "");
constexpr TextSettingRow kDisplayNameRow = TextRow("", "DisplayName");
// Unlike the slot and name rows this one carries its own section and key, so WriteSetting can use
// it directly.
constexpr NumberSettingRow kShowOnStartupRow = FlagRow("SecurityStatusAlerts", "ShowOnStartup", "0");

// Keeps empty fields, so positions stay fixed: "ACC1||5" gives three fields, the second empty. An
// empty value still gives one empty field.
std::vector<std::string> SplitBars(std::string_view value) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t bar = value.find('|', start);
    out.emplace_back(value.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos)
      return out;
    start = bar + 1;
  }
}

// Fields count from 1, as in the saved order, so n = 2 reads fields[1]. A position beyond the end
// gives the default, which lets shorter entries load.
int BarInt(const std::vector<std::string> &fields, size_t n, int def) {
  return n == 0 || n > fields.size() ? def : LayoutLeadingInt(fields[n - 1], def);
}

LayoutRect BarRect(const std::vector<std::string> &fields) {
  // Saved bottom, left, right, top.
  LayoutRect r;
  // Field 1 is the account or name, so the edges start at 2: "ACC1|400|10|300|50" gives bottom
  // 400, left 10, right 300 and top 50.
  r.bottom = BarInt(fields, 2, 0);
  r.left = BarInt(fields, 3, 0);
  r.right = BarInt(fields, 4, 0);
  r.top = BarInt(fields, 5, 0);
  return r;
}

// Reading and deleting entries in one file.
class LayoutFile {
public:
  explicit LayoutFile(std::string path) : m_path(std::move(path)) {}
  // The default is empty, so a missing entry and a blank one look the same to callers; both mean
  // an unused slot.
  std::string Get(const std::string &section, const std::string &key, size_t room = kLayoutValueRoom) const {
    std::string out;
    plat::GetPrivateProfileString(section.c_str(), key.c_str(), "", out, static_cast<uint32_t>(room), m_path);
    return out;
  }
  int GetInt(const std::string &section, const std::string &key, int def) const {
    return plat::GetPrivateProfileInt(section.c_str(), key.c_str(), def, m_path);
  }
  // Stores an empty value, which Get reads as an unused slot, so the next restore passes over it.
  // The other slots keep their numbers.
  void Erase(const std::string &section, const std::string &key) const {
    BugOutLog(2, kWindowLayoutSource, __LINE__, "CBarDoc::RestoreWindows() invalid entry [%s] %s removed",
              section.c_str(), key.c_str());
    plat::WritePrivateProfileString(section.c_str(), key.c_str(), "", m_path);
  }
  const std::string &Path() const { return m_path; }

private:
  std::string m_path;
};

// Without a window port nothing counts as visible, so the saved Hide flag becomes 1.
bool IsVisible(const DocumentPorts &ports, const std::string &title) {
  return ports.windows != nullptr && ports.windows->IsTitleVisible(title);
}

// The stored flag is the reverse of the argument: an open window writes 0, a closed one 1.
void WriteHide(const std::string &section, bool open) { WriteSettingIn(kHideRow, section, open ? 0 : 1); }

// Two entries fill Window0 and Window1 and blank Window2. Slots left from a longer list may remain
// after that, but the restore loops for these lists stop at the blank one. Both formatters put out
// bars even for an empty account or name, so a written entry is never mistaken for the end.
template <typename Entry>
void WriteBarList(const char *section, const std::optional<std::vector<Entry>> &list,
                  std::string (*format)(const Entry &)) {
  int n = 0;
  if (list) {
    for (const Entry &entry : *list)
      WriteSettingIn(kSlotRow, section, SlotKey(n++), format(entry));
  }
  // The list ends at the first empty slot.
  WriteSettingIn(kSlotRow, section, SlotKey(n), "");
}

// The layout's operations on the window kinds, each through the kind's
// layout channel on the document's window port. A kind the program has no
// row for is not asked at all: nothing opens, it keeps no list, and its
// entries stay in the file untouched.
class LayoutKinds {
public:
  explicit LayoutKinds(DocumentWindows *windows) : m_windows(windows) {}
  bool Has(const char *kind) const { return m_windows != nullptr && m_windows->HasKind(kind); }
  template <class Entry> bool Has(const LayoutChannel<Entry> &kind) const { return Has(kind.text); }
  // The type_identity_t on the request keeps it out of template deduction: Entry comes from the
  // channel alone, so callers can pass a plain LayoutSlotCount or LayoutSave and have it
  // converted.
  template <class Entry>
  WindowAnswer<std::vector<Entry>> Ask(const LayoutChannel<Entry> &kind,
                                       const std::type_identity_t<LayoutRequest<Entry>> &request) {
    if (!Has(kind))
      return {};
    return m_windows->Open(kind, request);
  }
  // Opens a window of the kind from its entry (none: the single window).
  template <class Entry> bool Open(const LayoutChannel<Entry> &kind, std::string key = {}, Entry entry = {}) {
    return Ask(kind, LayoutOpenEntry<Entry>{.key = std::move(key), .entry = std::move(entry)}).opened;
  }
  template <class Entry> int SlotCount(const LayoutChannel<Entry> &kind) {
    const WindowAnswer<std::vector<Entry>> answer = Ask(kind, LayoutSlotCount{});
    // A count of 0 makes RestoreSlots read nothing, so a kind that does not answer opens no
    // windows.
    return answer.opened ? answer.code : 0;
  }
  // The open windows' entries in list order; no value when the kind keeps
  // no list.
  template <class Entry> std::optional<std::vector<Entry>> OpenEntries(const LayoutChannel<Entry> &kind) {
    WindowAnswer<std::vector<Entry>> answer = Ask(kind, LayoutOpenWindows{});
    if (!answer.opened)
      return std::nullopt;
    return std::move(answer.output);
  }
  template <class Entry> bool AnyOpen(const LayoutChannel<Entry> &kind) {
    const WindowAnswer<std::vector<Entry>> answer = Ask(kind, LayoutOpenWindows{});
    // Goes by the number in the answer's code, not by the entries.
    return answer.opened && answer.code > 0;
  }
  template <class Entry> void Save(const LayoutChannel<Entry> &kind, std::string section = {}) {
    Ask(kind, LayoutSave{.section = std::move(section)});
  }
  // Restore Layout: every open tool window of the layout's kinds closes,
  // writing or clearing its own entry as it goes.
  void CloseAll() {
    if (m_windows == nullptr)
      return;
    // Walks the enum by value from 0 to kBookOrders, so kBookOrders has to stay the last kind: one
    // added after it would not be closed. The two kinds closed below have no LayoutKind value and
    // are named by their channel text.
    for (int k = 0; k <= static_cast<int>(LayoutKind::kBookOrders); ++k)
      if (Has(LayoutSection(static_cast<LayoutKind>(k))))
        m_windows->CloseByKind(LayoutSection(static_cast<LayoutKind>(k)));
    for (const char *kind : {kOptionPointNClickLiteLayout.text, kIntegratedQuoteWatchLayout.text})
      if (Has(kind))
        m_windows->CloseByKind(kind);
  }

private:
  DocumentWindows *m_windows;
};

} // namespace

std::string IntegratedQuoteWatchName(int i) { return ReadSettingIn(kDisplayNameRow, "IQW" + std::to_string(i)); }

void WriteSecurityStatusAlertsOnStartup(bool show) { WriteSetting(kShowOnStartupRow, show ? 1 : 0); }

TimeAndSalesEntry ParseTimeAndSalesEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  TimeAndSalesEntry e;
  e.pos = f.Position();
  e.symbol = f.Text(5);
  e.linkId = f.Text(6);
  // The link id may be empty; only a complete position and a symbol are required.
  e.valid = e.pos.Complete() && !e.symbol.empty();
  return e;
}

ChartEntry ParseChartEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  ChartEntry e;
  e.pos = f.Position();
  e.symbol = f.Text(5);
  e.text6 = f.Text(6);
  e.field7 = f.Int(7);
  e.field8 = f.Int(8);
  // Field 9 is not read. Fields 10 to 13 land at indexes 0 to 3, hence n - 10.
  for (size_t n = 10; n <= 13; ++n)
    e.field10to13[n - 10] = f.Int(n);
  e.valid = e.pos.Complete() && !e.symbol.empty();
  return e;
}

QuoteWatchEntry ParseQuoteWatchEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  QuoteWatchEntry e;
  e.pos = f.Position();
  e.name = f.Text(5, 31);
  e.symbolList = f.Raw(6).substr(0, kQuoteWatchValueRoom - 1);
  // An entry without field 7 counts as visible; only a 0 hides the watch.
  e.visible = f.Int(7, 1) != 0;
  // RestoreWindows blanks invalid quote watch entries, so a watch saved without a name or a symbol
  // list loses its slot at the next restore.
  e.valid = e.pos.Complete() && !e.name.empty() && !e.symbolList.empty();
  return e;
}

OrderBarEntry ParseOrderBarEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  OrderBarEntry e;
  // Each edge a whole number of 32 bits: one that is missing, or no such
  // number, leaves the bar closed (refused with a line, never cut down).
  int *edges[] = {&e.pos.left, &e.pos.top, &e.pos.right, &e.pos.bottom};
  // Fields 1 to 4 follow the order of the array: left, top, right, bottom. A blank edge is passed
  // over without a log line, while text that is no number is logged.
  for (size_t n = 0; n < std::size(edges); ++n) {
    const std::string text = f.Text(n + 1);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
      continue;
    // Outer spaces are trimmed before the read, so " 120 " is taken as 120.
    const dov::NumberOr<int32_t> read =
        dov::ReadInt32(text.substr(first, text.find_last_not_of(' ') - first + 1), "order bar position");
    if (!read) {
      BugOutLog(2, kWindowLayoutSource, __LINE__, "ParseOrderBarEntry() %s", read.error().Describe().c_str());
      continue;
    }
    *edges[n] = *read;
  }
  e.text = f.Text(5);
  e.valid = e.pos.Complete() && !e.text.empty();
  return e;
}

PlWindowEntry ParsePlWindowEntry(std::string_view value) {
  const std::vector<std::string> f = SplitBars(value);
  PlWindowEntry e;
  e.account = f.empty() ? std::string() : f[0];
  e.rect = BarRect(f);
  // An entry that ends after the rectangle gets position view 1, with break-down and selector 0.
  e.positionView = BarInt(f, 6, 1);
  // Only an exact 1 switches the break-down on; a stored 2 reads as 0. FormatPlWindowEntry applies
  // the same rule when writing.
  e.breakDown = BarInt(f, 7, 0) == 1 ? 1 : 0;
  e.viewSelector = BarInt(f, 8, 0);
  return e;
}

BasketDeltaEntry ParseBasketDeltaEntry(std::string_view value) {
  const std::vector<std::string> f = SplitBars(value);
  return BasketDeltaEntry{f.empty() ? std::string() : f[0], BarRect(f)};
}

// Writes the fields in the order ParsePlWindowEntry reads them, for example
// "ACC1|400|10|300|50|1|0|0". A change to one side needs the same change to the other.
std::string FormatPlWindowEntry(const PlWindowEntry &e) {
  char text[64];
  std::snprintf(text, sizeof text, "|%i|%i|%i|%i|%i|%i|%i", e.rect.bottom, e.rect.left, e.rect.right, e.rect.top,
                e.positionView, e.breakDown == 1 ? 1 : 0, e.viewSelector);
  return e.account + text;
}

std::string FormatBasketDeltaEntry(const BasketDeltaEntry &e) {
  // Four bars and four 32-bit numbers of up to 11 characters take at most 48, so the text fits
  // with its end mark.
  char text[64];
  std::snprintf(text, sizeof text, "|%i|%i|%i|%i", e.rect.bottom, e.rect.left, e.rect.right, e.rect.top);
  return e.name + text;
}

// Open windows are found in three ways: by title, by asking the kind for its open windows, or by
// letting the kind save itself. The title texts must match what the windows show, or an open
// window is saved as hidden.
void SaveOpenWindows(const LayoutContext &c) {
  LayoutKinds w(c.ports.windows);
  w.Save(kStockQuoteWatchLayout);
  WriteHide("OptionQuoteWatch", IsVisible(c.ports, "Option Quote Watch"));
  WriteHide("CurrencyQuoteWatchEx", w.AnyOpen(kCurrencyQuoteWatchLayout));
  WriteHide("IndexQuoteWatch", IsVisible(c.ports, "Index Quote Watch"));
  WriteHide("ArbOrder", IsVisible(c.ports, "Pairs Manager"));
  WriteHide("FlexPL", IsVisible(c.ports, "Flex P/L"));
  // The list is fetched once and serves both the Hide flag and the slots below, so the two cannot
  // disagree.
  const auto plWindows = w.OpenEntries(kCustomerPlLayout);
  WriteHide("PLWindow", plWindows && !plWindows->empty());
  // The book window's title names its symbol filter: its kind says whether it is shown.
  WriteHide("QELBOOK", IsVisible(c.ports, "Book Orders") || w.AnyOpen(kBookOrdersLayout));
  WriteBarList<PlWindowEntry>("PLWindow", plWindows, &FormatPlWindowEntry);
  for (int i = 1; i <= kIntegratedQuoteWatches; ++i) {
    const std::string name = IntegratedQuoteWatchName(i);
    // A watch without a name has no title to look for; its section is left as it stands.
    if (name.empty())
      continue;
    const bool open = c.ports.windows != nullptr && c.ports.windows->FindByTitle("Quote Watch - " + name);
    WriteHide("IQW" + std::to_string(i), open);
  }
  w.Save(kSecurityStatusAlertsLayout, "SecurityStatusAlerts");
  const auto deltas = w.OpenEntries(kBasketDeltasLayout);
  WriteHide("BasketDeltas", deltas && !deltas->empty());
  WriteBarList<BasketDeltaEntry>("BasketDeltas", deltas, &FormatBasketDeltaEntry);
  w.Save(kOptionPointNClickLiteLayout);
  w.Save(kBookOrdersLayout, "BookOrders");
}

namespace {

// Reads slots [0, count) of a comma kind, deleting invalid entries when
// asked, and opens each valid one.
template <typename Entry, typename Parse, typename Open>
void RestoreSlots(const LayoutFile &file, const char *section, int count, size_t room, bool deleteInvalid, Parse parse,
                  Open open) {
  // Empty slots are skipped rather than ending the loop, so a gap left by a blanked entry does not
  // hide later windows. A count of 0 or less reads nothing.
  for (int n = 0; n < count; ++n) {
    const std::string key = SlotKey(n);
    const std::string value = file.Get(section, key, room);
    if (value.empty())
      continue;
    const Entry entry = parse(value);
    if (!entry.valid) {
      // Where deletion is off, an invalid entry stays in the file and is simply not opened.
      if (deleteInvalid)
        file.Erase(section, key);
      continue;
    }
    open(key, entry);
  }
}

} // namespace

// With both flags false this only closes the windows and posts a message to the frame; the opening
// is left to a second call with calledBack set. With fromProfile the windows open at once from the
// live profile, and that flag decides the file even if both are set.
void RestoreWindows(const LayoutContext &c, bool fromProfile, bool calledBack) {
  LayoutKinds w(c.ports.windows);
  if (!fromProfile && !calledBack) {
    // The closing windows write or clear their own entries, so closing comes before the message
    // that asks for the reopening.
    w.CloseAll();
    if (c.ports.frame)
      c.ports.frame->PostToFrame(kMsgRestoreWindowLayout, 0, 0);
    return;
  }
  // Two sources are in play: file holds the entries to restore, while profile is always the live
  // settings, used for slot limits and for windows that do not follow the saved layout. With
  // fromProfile both are the same path.
  const LayoutFile profile(dov::GetIniPath());
  const LayoutFile file(fromProfile ? dov::GetIniPath() : dov::GetLayoutIniPath());
  BugOutLog(2, kWindowLayoutSource, __LINE__, "CBarDoc::RestoreWindows() from '%s'", file.Path().c_str());

  if (w.Has(kStockPointNClickLayout) && !c.optionsOnly) {
    // Read once from the same file as the slots and passed to the parser for each entry; 1 when
    // absent.
    const int showOrders = file.GetInt("PointNClick", "ShowOrders", 1);
    RestoreSlots<StockPointNClickEntry>(
        file, "PointNClick", w.SlotCount(kStockPointNClickLayout), kLayoutValueRoom, true,
        [&](const std::string &v) { return ParseStockPointNClickEntry(v, showOrders); },
        [&](const std::string &key, const StockPointNClickEntry &e) { w.Open(kStockPointNClickLayout, key, e); });
  }
  if (c.showOptionQuotes) {
    RestoreSlots<OptionPointNClickEntry>(
        file, "OptionPointNClick", w.SlotCount(kOptionPointNClickLayout), kLayoutValueRoom, true,
        [](const std::string &v) { return ParseOptionPointNClickEntry(v); },
        [&](const std::string &key, const OptionPointNClickEntry &e) { w.Open(kOptionPointNClickLayout, key, e); });
    w.Ask(kOptionPointNClickLiteLayout, LayoutReopen{.file = file.Path()});
    // Without a setting, Window0 to Window4 are read; a setting of 20 is capped at 10. The limit
    // comes from the live profile even when the entries come from the layout file.
    const int limit = std::min(profile.GetInt("OptionPositionAnalyticsDlg", "Expire", 5), 10);
    RestoreSlots<AnalyticsEntry>(
        file, "OptionPositionAnalyticsDlg", limit, kLayoutValueRoom, false,
        [](const std::string &v) { return ParseAnalyticsEntry(v); },
        [&](const std::string &key, const AnalyticsEntry &e) { w.Open(kOptionAnalyticsLayout, key, e); });
  }
  if (w.Has(kTimeAndSalesLayout)) {
    const int limit = GetTimeAndSalesExpire();
    RestoreSlots<TimeAndSalesEntry>(
        file, "TimeAndSalesDlg", limit, kLayoutValueRoom, false,
        [](const std::string &v) { return ParseTimeAndSalesEntry(v); },
        [&](const std::string &key, const TimeAndSalesEntry &e) { w.Open(kTimeAndSalesLayout, key, e); });
  }
  if (c.anyStockQuoteShown && !c.optionsOnly && w.Has(kChartLayout)) {
    // The same scheme with other numbers: 10 slots when not set, 15 at most.
    const int limit = std::min(profile.GetInt("QelChart", "Expire", 10), 15);
    RestoreSlots<ChartEntry>(
        file, "QelChart", limit, kLayoutValueRoom, false, [](const std::string &v) { return ParseChartEntry(v); },
        [&](const std::string &key, const ChartEntry &e) { w.Open(kChartLayout, key, e); });
  }
  // Always tries Window0 to Window14, and blanks invalid entries in whichever file is being
  // restored.
  RestoreSlots<QuoteWatchEntry>(
      file, "QuoteWatch", 15, kQuoteWatchValueRoom, true, [](const std::string &v) { return ParseQuoteWatchEntry(v); },
      [&](const std::string &key, const QuoteWatchEntry &e) { w.Open(kStockQuoteWatchLayout, key, e); });

  // A missing Hide reads as 1, so a window that was never saved stays closed. The same default
  // serves the other Hide checks here.
  if (file.GetInt("CurrencyQuoteWatchEx", "Hide", 1) == 0)
    w.Open(kCurrencyQuoteWatchLayout);
  if (file.GetInt("OptionQuoteWatch", "Hide", 1) == 0)
    w.Open(kOptionQuoteWatchLayout);
  if (file.GetInt("IndexQuoteWatch", "Hide", 1) == 0)
    w.Open(kIndexQuoteWatchLayout);
  if (file.GetInt("PLWindow", "Hide", 1) == 0) {
    // Ends at the first empty slot, the mark WriteBarList leaves after the last entry, so this
    // list must have no gaps.
    for (int n = 0;; ++n) {
      const std::string value = file.Get("PLWindow", SlotKey(n));
      if (value.empty())
        break;
      w.Open(kCustomerPlLayout, {}, ParsePlWindowEntry(value));
    }
  }
  if (file.GetInt("FlexPL", "Hide", 1) == 0)
    w.Open(kFlexPlLayout);

  // The three bars share one entry format and differ only in the channel, whose text is also the
  // section name. Each tries 20 slots.
  for (const LayoutChannel<OrderBarEntry> *bar : {&kStockOrderBarLayout, &kBasketOrderBarLayout, &kFxTradeLayout}) {
    RestoreSlots<OrderBarEntry>(
        file, bar->text, 20, kOrderBarValueRoom, false, [](const std::string &v) { return ParseOrderBarEntry(v); },
        [&](const std::string &key, const OrderBarEntry &e) { w.Open(*bar, key, e); });
  }
  if (file.GetInt("ArbOrder", "Hide", 1) == 0)
    w.Open(kPairsManagerLayout);

  // The integrated quote watches, the alerts window and the desk book always
  // follow the live profile.
  for (int i = 1; i <= kIntegratedQuoteWatches; ++i) {
    const std::string section = "IQW" + std::to_string(i);
    // A watch needs a name and a Hide other than 1. The command numbers run on from the first:
    // watch 1 gets the first command itself, watch 3 the first plus 2.
    if (!profile.Get(section, "DisplayName").empty() && profile.GetInt(section, "Hide", 1) != 1)
      w.Open(kIntegratedQuoteWatchLayout, section,
             IntegratedQuoteWatchEntry{.command = kIntegratedQuoteWatchFirstCommand - 1 + i});
  }
  if (profile.GetInt("SecurityStatusAlerts", "ShowOnStartup", 0) != 0)
    w.Open(kSecurityStatusAlertsLayout);
  if (file.GetInt("BasketDeltas", "Hide", 1) == 0) {
    for (int n = 0;; ++n) {
      const std::string value = file.Get("BasketDeltas", SlotKey(n));
      if (value.empty())
        break;
      w.Open(kBasketDeltasLayout, {}, ParseBasketDeltaEntry(value));
    }
  }
  if (c.useBookQueue) {
    // A hidden book is not just left out as other windows are: its kind is asked for a hidden one.
    // Without the book queue neither happens.
    if (profile.GetInt("QELBOOK", "Hide", 1) == 0)
      w.Open(kBookOrdersLayout);
    else
      w.Ask(kBookOrdersLayout, LayoutMakeHidden{});
  }
}

bool SaveLayout(const LayoutContext &c) {
  // Has to come before the copy; otherwise the layout file would hold the window state of an
  // earlier save.
  SaveOpenWindows(c);
  // Logs the text, shows it if there is a notifier, and returns false so that each failure is a
  // single return statement.
  auto box = [&](const char *text) {
    BugOutLog(1, kWindowLayoutSource, __LINE__, "CBarDoc::OnWindowLayoutSave() %s", text);
    if (c.ports.notifier)
      c.ports.notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
    return false;
  };
  const std::string profile = dov::GetIniPath();
  std::error_code error;
  // The error_code overload does not throw: a missing file, a directory and a failed query all end
  // in the message.
  if (!std::filesystem::is_regular_file(profile, error))
    return box("Unable to find layout configuration to save.");
  std::filesystem::copy_file(profile, dov::GetLayoutIniPath(), std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error)
    return box("Unable to save layout configuration.");
  return true;
}

const char *LayoutSection(LayoutKind kind) {
  // There is no default label, so compilers that check enum switches can report a kind left out. A
  // value outside the enum falls through to the empty name.
  switch (kind) {
  case LayoutKind::kStockPointNClick:
    return kStockPointNClickLayout.text;
  case LayoutKind::kOptionPointNClick:
    return kOptionPointNClickLayout.text;
  case LayoutKind::kOptionPositionAnalytics:
    return kOptionAnalyticsLayout.text;
  case LayoutKind::kTimeAndSales:
    return kTimeAndSalesLayout.text;
  case LayoutKind::kChart:
    return kChartLayout.text;
  case LayoutKind::kStockQuoteWatch:
    return kStockQuoteWatchLayout.text;
  case LayoutKind::kCurrencyQuoteWatch:
    return kCurrencyQuoteWatchLayout.text;
  case LayoutKind::kOptionQuoteWatch:
    return kOptionQuoteWatchLayout.text;
  case LayoutKind::kIndexQuoteWatch:
    return kIndexQuoteWatchLayout.text;
  case LayoutKind::kCustomerPl:
    return kCustomerPlLayout.text;
  case LayoutKind::kFlexPl:
    return kFlexPlLayout.text;
  case LayoutKind::kStockOrderBar:
    return kStockOrderBarLayout.text;
  case LayoutKind::kBasketOrderBar:
    return kBasketOrderBarLayout.text;
  case LayoutKind::kFxTrade:
    return kFxTradeLayout.text;
  case LayoutKind::kPairsManager:
    return kPairsManagerLayout.text;
  case LayoutKind::kSecurityStatusAlerts:
    return kSecurityStatusAlertsLayout.text;
  case LayoutKind::kBasketDeltas:
    return kBasketDeltasLayout.text;
  case LayoutKind::kBookOrders:
    return kBookOrdersLayout.text;
  }
  return "";
}

// Built anew for each call, so a change to the display settings, the options-only mode or the book
// queue counts from the next save or restore.
LayoutContext DocumentLayout::Context() {
  return LayoutContext{m_ports, m_optionsOnly, m_display.IsShown(QuoteDisplaySettings::kShowOptionQuotes),
                       m_display.AnyStockFeedShown(), m_settings.useBookQueue};
}

// The qel:: is needed: inside the class the bare name finds this member, which takes no arguments.
void DocumentLayout::SaveOpenWindows() { qel::SaveOpenWindows(Context()); }

void DocumentLayout::Restore(bool fromProfile, bool calledBack) { RestoreWindows(Context(), fromProfile, calledBack); }

// The result can be dropped because SaveLayout has already logged and reported a failure itself.
void DocumentLayout::Save() { SaveLayout(Context()); }

} // namespace qel

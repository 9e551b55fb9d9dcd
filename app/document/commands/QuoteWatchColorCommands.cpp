/*
 * Turns numbered settings sections into quote watch menu entries, commands and windows, and holds
 * three colour tables read from the settings. Connect registers one command for a new watch and
 * one for each slot, and a window that has to be opened goes through OpenWatch. A slot counts as
 * taken when its stored name is not empty, so the settings decide what the menu lists and which
 * slot is free. The colour loaders replace the tables held by the object, and the accessors hand
 * out references to those same tables.
 */
#include "app/document/commands/QuoteWatchColorCommands.h"

#include <fmt/printf.h>

#include <climits>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/WindowLayout.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/UserNotifier.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kQuoteWatchColorSource = "BarDoc.cpp";
// Counted in bytes, since the label code compares it with std::string sizes.
constexpr size_t kQuoteWatchMenuLabelRoom = 30;

constexpr TextSettingRow kQuoteWatchColorDisplayNameRow = TextRow("", "DisplayName");
constexpr TextSettingRow kQuoteWatchColorPncSchemeRow = TextRow("PointNClick", "ColorScheme", "Single");
constexpr TextSettingRow kQuoteWatchColorOptionPncSchemeRow = TextRow("OptionPointNClick", "ColorScheme", "Single");
constexpr NumberSettingRow kQuoteWatchColorAnalyticsSchemeRow =
    NumberRow("OptionPositionAnalyticsDlg", "AlternateColorScheme", "0", INT_MIN, INT_MAX);
// Reading this row also writes: with nothing stored, the first read leaves "0" in the settings.
constexpr NumberSettingRow kQuoteWatchColorCenterRow =
    NumberRow("Display", "CenterForCloseout", "0", INT_MIN, INT_MAX, WriteBack::kValue);
constexpr TextSettingRow kQuoteWatchColorNewsProviderRow = TextRow("News", "Provider", "Yahoo");

// Slot 3 gives "IQW3". The window and the stored name must use the same section, so both get it
// from here.
std::string QuoteWatchColorSection(int slot) { return "IQW" + std::to_string(slot); }

} // namespace

// The dots are added to a short name too: "Techs" becomes "Techs...".
std::string IntegratedQuoteWatchMenuLabel(const std::string &name) {
  // name[end] is the first byte left out. The bit pattern 10xxxxxx marks a UTF-8 continuation
  // byte, so a cut there would split a letter and moves back. With 29 letters followed by C3 A9,
  // end goes from 30 to 29 and stops at C3.
  size_t end = std::min(name.size(), kQuoteWatchMenuLabelRoom);
  // A name cut inside a character keeps the whole characters before it.
  while (end > 0 && end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  return name.substr(0, end) + "...";
}

std::vector<IntegratedQuoteWatchMenuEntry> IntegratedQuoteWatchMenuEntries() {
  std::vector<IntegratedQuoteWatchMenuEntry> entries;
  for (int slot = 1; slot <= kIntegratedQuoteWatches; ++slot) {
    const std::string name = IntegratedQuoteWatchName(slot);
    // The command follows the slot and not the place in the list, so an unnamed slot leaves a gap
    // in the ids.
    if (!name.empty())
      entries.push_back({kCmdIntegratedQuoteWatchOpenFirst - 1 + slot, IntegratedQuoteWatchMenuLabel(name)});
  }
  return entries;
}

// OnIntegratedQuoteWatchOpen finds an open window by this exact text, so the prefix must match the
// title the window shows.
std::string IntegratedQuoteWatchTitle(const std::string &name) { return "Quote Watch - " + name; }

bool IsCenterForCloseout() { return ReadSetting(kQuoteWatchColorCenterRow) != 0; }

bool IsNewsEdgeProvider() { return ReadSetting(kQuoteWatchColorNewsProviderRow) == "NewsEdge"; }

// Fills the tables at once, so the accessors have something to return before a scheme is loaded.
QuoteWatchColorCommands::QuoteWatchColorCommands()
    : m_stockColors(StockPointNClickColorTable({})), m_optionColors(OptionPointNClickColorTable({})),
      m_positionColors(OptionPositionColorTable(0)) {}

ModuleDeclaration QuoteWatchColorCommands::Declare() const {
  return {.needs = Interfaces<StationRole>(),
          .optional = {},
          .offers = Interfaces<IntegratedQuoteWatchMenuFill, PointNClickColorSchemes, PointNClickColorTables>()};
}

void QuoteWatchColorCommands::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  context.AddCommand(
      kCmdIntegratedQuoteWatchNew, [this] { OnIntegratedQuoteWatchNew(); },
      [this] { return CanOpenIntegratedQuoteWatch(); });
  // The command is captured by value because the loop variable is gone by the time the handler
  // runs.
  for (int command = kCmdIntegratedQuoteWatchOpenFirst; command <= kCmdIntegratedQuoteWatchOpenLast; ++command)
    context.AddCommand(
        command, [this, command] { OnIntegratedQuoteWatchOpen(command); },
        [this] { return CanOpenIntegratedQuoteWatch(); });
  context.Provide<IntegratedQuoteWatchMenuFill>(*this);
  context.Provide<PointNClickColorSchemes>(*this);
  context.Provide<PointNClickColorTables>(*this);
}

// Asked for at each use and not kept, so ports set after Connect are picked up.
DocumentWindows *QuoteWatchColorCommands::Windows() const { return m_station ? m_station->Ports().windows : nullptr; }

// Shared by the new and the open commands. It does not look at the slot, so the command of an
// unnamed slot is enabled as well.
bool QuoteWatchColorCommands::CanOpenIntegratedQuoteWatch() const {
  DocumentWindows *windows = Windows();
  return windows && windows->HasKind(kIntegratedQuoteWatchKind.text);
}

void QuoteWatchColorCommands::Box(const std::string &text) {
  UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr;
  if (notifier)
    notifier->MessageBox(text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool QuoteWatchColorCommands::OpenWatch(int slot) {
  DocumentWindows *windows = Windows();
  // A missing port and a refused window both end as false and are logged alike.
  const bool opened =
      windows && windows
                     ->Open(kIntegratedQuoteWatchKind, {.section = QuoteWatchColorSection(slot),
                                                        .command = kCmdIntegratedQuoteWatchOpenFirst - 1 + slot})
                     .opened;
  if (!opened)
    BugOutLog(1, kQuoteWatchColorSource, __LINE__, "CBarDoc::OnIntegratedQuoteWatchNew: failed to create window");
  return opened;
}

bool QuoteWatchColorCommands::OnIntegratedQuoteWatchNew() {
  // Names in slots 1, 2 and 4 give slot 3; with all slots named the loop ends one past the last.
  int slot = 1;
  while (slot <= kIntegratedQuoteWatches && !IntegratedQuoteWatchName(slot).empty())
    ++slot;
  if (slot > kIntegratedQuoteWatches) {
    Box(fmt::sprintf("You can define a maximum of %d Quote Watch windows.", kIntegratedQuoteWatches));
    return false;
  }
  if (!OpenWatch(slot))
    return false;
  // Rebuilt from the settings after the window opened, so the new slot is listed if it has a name
  // by then.
  FillIntegratedQuoteWatchMenu();
  return true;
}

bool QuoteWatchColorCommands::OnIntegratedQuoteWatchOpen(int command) {
  // Reverses the id arithmetic of the menu entries: 20540 gives slot 7.
  const int slot = command - (kCmdIntegratedQuoteWatchOpenFirst - 1);
  if (slot < 1 || slot > kIntegratedQuoteWatches)
    return false;
  std::string name = IntegratedQuoteWatchName(slot);
  if (name.empty()) {
    // A slot listed without a name keeps the one it opens under.
    name = "Window " + std::to_string(slot);
    // Stored before the window opens, so the section already has its name when the window is asked
    // for.
    WriteSettingIn(kQuoteWatchColorDisplayNameRow, QuoteWatchColorSection(slot), "DisplayName", name);
  }
  DocumentWindows *windows = Windows();
  const std::string title = IntegratedQuoteWatchTitle(name);
  // If the window is found but cannot be raised, the watch is opened instead.
  if (windows && windows->FindByTitle(title) && windows->BringToTopByTitle(title))
    return true;
  return OpenWatch(slot);
}

void QuoteWatchColorCommands::FillIntegratedQuoteWatchMenu() {
  if (m_menu)
    m_menu->SetIntegratedQuoteWatchEntries(IntegratedQuoteWatchMenuEntries());
}

void QuoteWatchColorCommands::LoadPointNClickColorScheme() {
  m_stockColors = StockPointNClickColorTable(ReadSetting(kQuoteWatchColorPncSchemeRow));
}

void QuoteWatchColorCommands::LoadOptionPointNClickColorScheme() {
  m_optionColors = OptionPointNClickColorTable(ReadSetting(kQuoteWatchColorOptionPncSchemeRow));
}

// Returns the number as stored, which need not be the number of the table chosen: 2 comes back as
// 2 but selects the same table as 1.
int QuoteWatchColorCommands::LoadOptionPositionColorScheme() {
  const int alternate = ReadSetting(kQuoteWatchColorAnalyticsSchemeRow);
  m_positionColors = OptionPositionColorTable(alternate);
  return alternate;
}

} // namespace qel

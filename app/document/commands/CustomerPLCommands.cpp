/*
 * Turns a list of account names into one normal text, remembers it in the recent list and asks the
 * window port for a customer P/L window. Every open passes through OpenCustomerPL, which
 * normalises first, then updates the list, then builds the request from the saved values or from
 * the default setting. The list is loaded on first use and kept oldest first, and a menu command
 * is an index into it plus the first command number. The menu, refresh and position pointers may
 * be null, and the work that needs them is then skipped.
 */
#include "app/document/commands/CustomerPLCommands.h"

#include <algorithm>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace qel {

namespace {

constexpr const char *kCustomerPLCommandsSource = "CustomerPLCommands.cpp";
constexpr TextSettingRow kCustomerPLMruRow = TextRow("CustomerPL", "MRU");
constexpr const char *kCustomerPLWithBreakDown = "Total Pos with Break Down";
constexpr TextSettingRow kCustomerPLDisplayTypeRow =
    TextRow("PLWindow", "DefaultDisplayType", kCustomerPLWithBreakDown);

// Splits at blanks and drops empty pieces, so "  ZED ACC1 " gives "ZED" and "ACC1". Other white
// space stays inside a word.
std::vector<std::string> CustomerPLWords(const std::string &text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    // Without a further blank find returns npos, and the minimum makes the word end with the text;
    // the next start is then past the size and ends the loop.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at)
      words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string CustomerPLJoin(const std::vector<std::string> &words, const char *separator) {
  std::string joined;
  for (const std::string &word : words)
    joined += (joined.empty() ? "" : separator) + word;
  return joined;
}

} // namespace

CustomerPLCommands::CustomerPLCommands() = default;
CustomerPLCommands::~CustomerPLCommands() = default;

ModuleDeclaration CustomerPLCommands::Declare() const {
  return {.needs = Interfaces<StationRole>(),
          .optional = Interfaces<CustomerPositionCollection>(),
          .offers = Interfaces<CustomerPLCommands, CustomerPLOpening>()};
}

void CustomerPLCommands::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_positions = context.Find<CustomerPositionCollection>();
  QEL_ASSERT(m_station, return );
  // Both ends belong to the range: 20445 to 20464 are twenty commands for the indexes 0 to 19. The
  // command is captured by value because the loop variable moves on, and an entry is enabled while
  // the list reaches its index.
  for (int command = kFirstEntryCommand; command <= kLastEntryCommand; ++command)
    context.AddCommand(
        command, [this, command] { OnPLMenuEntry(command); },
        [this, command] { return static_cast<size_t>(command - kFirstEntryCommand) < Mru().size(); });
  context.Provide<CustomerPLCommands>(*this);
  context.Provide<CustomerPLOpening>(*this);
}

void CustomerPLCommands::TearDown() {
  // The pointers are not owned. Once cleared, menu fills and refresh requests do nothing and group
  // names are no longer looked up.
  m_refresh = nullptr;
  m_menu = nullptr;
  m_positions = nullptr;
}

std::string CustomerPLCommands::NormaliseAccounts(const std::string &accounts) const {
  std::string text = TrimmedCopy(accounts);
  // The group test needs a single word: "DESK" becomes "GROUP-DESK" when such a group exists,
  // while "DESK ACC1" is only sorted to "ACC1 DESK".
  if (!text.empty() && text.find(' ') == std::string::npos && m_positions && m_positions->FindGroup(text))
    text = "GROUP-" + text;
  std::vector<std::string> words = CustomerPLWords(text);
  std::sort(words.begin(), words.end());
  return CustomerPLJoin(words, " ");
}

void CustomerPLCommands::OpenCustomerPL(const std::string &accounts, const LayoutRect &placement, int displayType,
                                        bool breakdown, int view, bool restoring) {
  const std::string text = NormaliseAccounts(accounts);
  if (text.empty())
    return;
  // Recorded before the window is asked for, so the accounts stay in the list even when no window
  // opens.
  AddCustomerPLToMRU(text);
  CustomerPLOpenRequest request{.accounts = text, .placement = placement, .applyValues = false};
  if (restoring) {
    // A saved window without a place keeps the window's own display type.
    request.applyValues = !placement.IsZero();
    request.displayType = displayType;
    request.breakdown = breakdown ? 1 : 0;
    request.view = view;
  } else {
    std::string chosen = TrimmedCopy(ReadSetting(kCustomerPLDisplayTypeRow));
    if (chosen.empty())
      chosen = kCustomerPLWithBreakDown;
    request.applyValues = true;
    // Outside a restore the caller's displayType and breakdown are ignored and the setting
    // decides: two texts give 1 and 2, and any other text gives 3.
    request.displayType = chosen == "Intraday Pos" ? 1 : chosen == "Starting Pos" ? 2 : 3;
    // Breakdown exists only for type 3 and is on unless the text is exactly the one without it, so
    // an unknown text gives type 3 with breakdown.
    request.breakdown = request.displayType == 3 && chosen != "Total Pos without Break Down" ? 1 : 0;
    request.view = view;
  }
  DocumentWindows *windows = m_station ? m_station->Ports().windows : nullptr;
  if (!windows || !windows->Open(kCustomerPLKind, request).opened)
    BugOutLog(1, kCustomerPLCommandsSource, __LINE__, "CBarDoc::OpenCustomerPL() no window for '%s'", text.c_str());
}

void CustomerPLCommands::LoadMru() {
  if (m_mruLoaded)
    return;
  // The startup table is copied once; later changes to it are not seen here.
  m_mruLoaded = true;
  if (m_station)
    m_mru = m_station->Tables().customerPlMru;
}

const std::vector<std::string> &CustomerPLCommands::Mru() {
  LoadMru();
  return m_mru;
}

void CustomerPLCommands::AddCustomerPLToMRU(const std::string &accounts) {
  LoadMru();
  std::vector<std::string> words = CustomerPLWords(accounts);
  std::sort(words.begin(), words.end());
  const std::string entry = CustomerPLJoin(words, " ");
  if (entry.empty())
    return;
  // The newest entry is at the back. One already there returns without a write or a menu fill; one
  // further forward is erased and appended again, so no entry appears twice.
  const auto found = std::find(m_mru.begin(), m_mru.end(), entry);
  if (found != m_mru.end() && found + 1 == m_mru.end())
    return;
  if (found != m_mru.end())
    m_mru.erase(found);
  m_mru.push_back(entry);
  const int size = m_station ? m_station->Settings().customerPlMruSize : 10;
  // With a size of 10 the eleventh entry pushes out the one at the front, the oldest. A negative
  // size turns the limit off.
  while (size >= 0 && static_cast<int>(m_mru.size()) > size)
    m_mru.erase(m_mru.begin());
  WriteSetting(kCustomerPLMruRow, CustomerPLJoin(m_mru, "|"));
  FillPLMenu();
}

std::vector<PLMenuEntry> CustomerPLCommands::PLMenuEntries() {
  LoadMru();
  std::vector<PLMenuEntry> entries;
  if (m_mru.empty())
    return entries;
  // An empty list returns above without even this command 0 line. The lines below carry index plus
  // 20445, so a command's accounts change whenever the list is reordered.
  entries.push_back({0, ""});
  // Newest first; entries past the command range are listed but do nothing.
  for (size_t i = m_mru.size(); i-- > 0;)
    entries.push_back({kFirstEntryCommand + static_cast<int>(i), m_mru[i].substr(0, 30) + "..."});
  return entries;
}

void CustomerPLCommands::FillPLMenu() {
  if (m_menu)
    m_menu->SetPLMenuEntries(PLMenuEntries());
}

void CustomerPLCommands::OnPLMenuEntry(int command) {
  const size_t index = static_cast<size_t>(command - kFirstEntryCommand);
  if (command < kFirstEntryCommand || command > kLastEntryCommand || index >= Mru().size())
    return;
  // A copy, because opening the accounts erases and appends in m_mru, which would invalidate a
  // reference to the entry.
  const std::string accounts = m_mru[index];
  // This is not a restore, so the type 1 and the false for breakdown have no effect and the
  // default setting applies.
  OpenCustomerPL(accounts, LayoutRect{}, 1, false, 0, false);
}

void CustomerPLCommands::RefreshCustomerPL(const std::string &account, bool full) {
  if (!account.empty() && m_refresh)
    m_refresh->SetRefreshFlag(account, full);
}

void CustomerPLCommands::SetDefaultPLDisplayType(const std::string &text) {
  // The setting is read once and then compared from memory, so setting the same text again writes
  // nothing, even if the stored value was changed elsewhere in between.
  if (!m_defaultRead) {
    m_defaultRead = true;
    m_defaultDisplayType = ReadSetting(kCustomerPLDisplayTypeRow);
  }
  if (text == m_defaultDisplayType)
    return;
  m_defaultDisplayType = text;
  WriteSetting(kCustomerPLDisplayTypeRow, text);
}

} // namespace qel

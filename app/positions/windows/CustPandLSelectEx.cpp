/*
 * Runs a dialog that moves accounts and groups between the available lists and the chosen list.
 * OnInitDialog builds the available names from the settings and the positions. Add, Remove, double
 * clicks and Enter then change the sets through AddSelection and RemoveSelection, and FillLists
 * redraws the three lists from them. The chosen names are kept twice, as a vector and as the
 * space-separated text m_selection, and both must change together. The always-on-top box is stored
 * per mode and applied to the open windows.
 */
#include "app/positions/windows/CustPandLSelectEx.h"

#include <algorithm>
#include <cctype>

#include "app/foundation/SettingsTable.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Marks a group among the chosen names, which share one list with the accounts. AddSelection and
// RemoveSelection cut it off by its length of 6, so the two must change together.
constexpr const char *kCustPandLSelectGroup = "GROUP-";
constexpr TextSettingRow kCustPandLSelectDefaultRows[] = {
    TextRow("Input", "DefaultCustomer"),
    TextRow("Input", "DefaultOptionCustomer"),
    TextRow("Input", "DefaultFXCustomer"),
};
constexpr TextSettingRow kCustPandLSelectObsoleteRow = TextRow("PLWindow", "CustomerList");
// Named in the mode's section at run time.
constexpr NumberSettingRow kCustPandLSelectOnTopRow = FlagRow("", "AlwaysOnTop", "0");
constexpr NumberSettingRow kCustPandLSelectExerciseRow = FlagRow("", "EnableExercise", "0");

bool CustPandLSelectIsGroup(const std::string &name) { return name.find(kCustPandLSelectGroup) != std::string::npos; }

} // namespace

CCustPandLSelectEx::CCustPandLSelectEx(plat::WindowServices &services, CustomerPLStation &station,
                                       CCustomerPL2Vector *windows, Mode mode, bool overFlexPL)
    : CDialogModel(services, Template()), m_station(station), m_windows(windows), m_mode(mode),
      m_overFlexPL(overFlexPL) {
  m_pin.Attach(*this, kPin);
  m_accountClicks.Attach(*this, kAccounts);
  m_groupClicks.Attach(*this, kGroups);
  m_selectedClicks.Attach(*this, kSelected);
  OnCommand(kAdd, [this] { OnAddSelected(); });
  OnCommand(kRemove, [this] { OnRemoveSelected(); });
  OnCommand(kAddAll, [this] { OnAddAll(); });
  OnCommand(kRemoveAll, [this] { OnRemoveAll(); });
  OnCommand(kPin, [this] { OnAlwaysOnTop(); });
  // The tab bar is a drop-down list, so a switch arrives as a selection change and not as a click.
  OnCommand(
      kTab, [this] { OnTabChange(); }, plat::kCbnSelChange);
  OnCommand(
      kFilter, [this] { OnFilterChange(); }, plat::kEnChange);
}

// Runs the same handlers as the buttons, so a double click acts on the highlighted rows and shows
// the same message when there are none.
bool CCustPandLSelectEx::CustPandLSelectClicks::OnLButtonDblClk() {
  m_add ? m_owner.OnAddSelected() : m_owner.OnRemoveSelected();
  return true;
}

// The two modes keep their settings in different sections, so pinning the windows of one leaves
// the other's setting alone.
const char *CCustPandLSelectEx::Section() const { return m_mode == Mode::kCustomerPL ? "PLWindow" : "BasketDeltas"; }

bool CCustPandLSelectEx::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.ResetContent(kTab);
  s.AddString(kTab, "Individual");
  if (m_overFlexPL)
    s.Show(kPin, false);
  s.SetTitle(std::string(m_mode == Mode::kCustomerPL ? "Customer P&L" : "Index Position / P&L Summary") +
             " Customer Selection");

  // A set, because a default account often has a position as well and must be offered once. The
  // defaults are offered even without a position, provided they pass the ownership test below.
  std::set<std::string> candidates;
  for (const TextSettingRow &row : kCustPandLSelectDefaultRows)
    if (const std::string account = ReadSetting(row); !account.empty())
      candidates.insert(account);
  CustomerPositionCollection *positions = m_station.PLPositions();
  if (positions)
    for (const auto &[account, position] : positions->Individuals())
      if (!account.empty())
        candidates.insert(account);
  m_accounts.clear();
  for (const std::string &account : candidates)
    if (m_station.IsMyCustomer(account) || m_station.IsMyAllocationAccount(account))
      m_accounts.insert(account);
  m_groups.clear();
  if (positions)
    for (const auto &[name, group] : positions->Groups())
      if (m_station.IsMyCustomer(name) || m_station.IsMyAllocationAccount(name)) {
        m_groups.push_back(name);
        // A name that is both an account and a group is offered as a group only.
        m_accounts.erase(name);
      }
  // The Group entry must come second, since OnTabChange takes index 0 for accounts and 1 for
  // groups. Without groups it is left out.
  if (!m_groups.empty())
    s.AddString(kTab, "Group");
  s.SetCurSel(kTab, 0);
  EraseSetting(kCustPandLSelectObsoleteRow);

  // The box has to be set before OnAlwaysOnTop runs, because that reads the state back from the
  // control, stores it and passes it to the windows.
  m_pin.SetPinned(ReadSettingIn(kCustPandLSelectOnTopRow, Section()) > 0);
  OnAlwaysOnTop();
  // Writes the flag back as 0 or 1, so a stored 5 becomes 1.
  WriteSettingIn(kCustPandLSelectExerciseRow, Section(), ReadSettingIn(kCustPandLSelectExerciseRow, Section()) ? 1 : 0);

  FillLists();
  OnTabChange();
  s.SetFocus(plat::kIdOk);
  // False is the usual dialog answer when the handler has set the focus itself.
  return false;
}

// Highlights and row numbers do not survive this rebuild, so callers finish reading the rows
// before they call it.
void CCustPandLSelectEx::FillLists() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kAccounts);
  for (const std::string &account : m_accounts)
    s.AddString(kAccounts, account);
  s.ResetContent(kGroups);
  for (const std::string &group : m_groups)
    s.AddString(kGroups, group);
  s.ResetContent(kSelected);
  for (const std::string &name : m_chosen)
    s.AddString(kSelected, name);
}

// Finds a whole word in text where each word ends with a space, and returns its offset or -1.
// Looking for "BC1" in "ABC1 BC1 ", the match at 1 is passed over because an "A" stands before it,
// and the result is 5.
int CCustPandLSelectEx::FindWord(const std::string &word, const std::string &text) {
  if (text.empty())
    return -1;
  const std::string token = word + " ";
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1))
    if (at == 0 || text[at - 1] == ' ')
      return static_cast<int>(at);
  return -1;
}

// Moves one name from its available set to the chosen ones. False means it was already chosen and
// nothing changed, which OnAddAll uses to stop.
bool CCustPandLSelectEx::AddSelection(const std::string &name) {
  if (std::find(m_chosen.begin(), m_chosen.end(), name) != m_chosen.end())
    return false;
  m_chosen.push_back(name);
  // The trailing space belongs to the format: FindWord matches a name only together with it.
  m_selection += name + " ";
  if (CustPandLSelectIsGroup(name)) {
    // "GROUP-ABC" gives "ABC", the form in which m_groups holds it.
    const std::string group = name.size() > 6 ? name.substr(6) : std::string();
    m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
  } else {
    m_accounts.erase(name);
  }
  return true;
}

void CCustPandLSelectEx::RemoveSelection(const std::string &name) {
  const auto found = std::find(m_chosen.begin(), m_chosen.end(), name);
  if (found == m_chosen.end())
    return;
  m_chosen.erase(found);
  // The extra character is the trailing space. Removing "B2" from "A1 B2 C3 " erases 3 characters
  // at offset 3 and leaves "A1 C3 ".
  if (const int at = FindWord(name, m_selection); at >= 0)
    m_selection.erase(static_cast<size_t>(at), name.size() + 1);
  if (CustPandLSelectIsGroup(name)) {
    const std::string group = name.size() > 6 ? name.substr(6) : std::string();
    // m_groups is a vector, so a duplicate has to be ruled out by hand; the account set does that
    // by itself.
    if (std::find(m_groups.begin(), m_groups.end(), group) == m_groups.end())
      m_groups.push_back(group);
  } else {
    m_accounts.insert(name);
  }
}

// Returns the names of the highlighted rows. An empty result means the user has already been told
// and the focus is back on the list, so callers simply return.
std::vector<std::string> CCustPandLSelectEx::Highlighted(int list, const char *none) {
  plat::ControlSurface &s = Surface();
  const std::vector<int> rows = s.GetSelItems(list);
  if (rows.empty()) {
    MessageBox(none, "", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(list);
    return {};
  }
  std::vector<std::string> names;
  // The controls sort their rows, so a row number is no index into m_chosen or m_groups; the name
  // must come from the row's text.
  for (const int row : rows)
    names.push_back(s.GetItemText(list, row));
  return names;
}

void CCustPandLSelectEx::OnAddSelected() {
  const int list = CurrentList();
  const std::vector<std::string> names = Highlighted(list, "Please Make a Selection from the List");
  if (names.empty())
    return;
  // The group list shows bare names, so the prefix is added here. The names are copies, which lets
  // AddSelection change the sets during the loop.
  for (const std::string &name : names)
    AddSelection(list == kGroups ? kCustPandLSelectGroup + name : name);
  FillLists();
  Surface().SetFocus(plat::kIdOk);
}

void CCustPandLSelectEx::OnRemoveSelected() {
  std::vector<std::string> names = Highlighted(kSelected, "Please Select a Customer from the List");
  if (names.empty())
    return;
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    RemoveSelection(*it);
  FillLists();
  Surface().SetFocus(plat::kIdOk);
}

void CCustPandLSelectEx::OnAddAll() {
  // From the last entry up; one already chosen ends the walk.
  const bool groups = CurrentList() == kGroups;
  // Each successful AddSelection takes the name out of its set, so the largest remaining name is
  // looked up anew on each pass until none is left. Accounts A1 and B2 are appended to m_selection
  // as "B2 A1 ".
  for (;;) {
    std::string name;
    if (groups && !m_groups.empty())
      name = kCustPandLSelectGroup + *std::max_element(m_groups.begin(), m_groups.end());
    else if (!groups && !m_accounts.empty())
      name = *m_accounts.rbegin();
    if (name.empty() || !AddSelection(name))
      break;
  }
  FillLists();
  Surface().SetFocus(plat::kIdOk);
}

void CCustPandLSelectEx::OnRemoveAll() {
  while (!m_chosen.empty())
    RemoveSelection(m_chosen.back());
  FillLists();
  Surface().SetFocus(plat::kIdOk);
}

void CCustPandLSelectEx::OnTabChange() {
  plat::ControlSurface &s = Surface();
  // With no current entry the index is negative, which is treated as the first tab. The two lists
  // occupy the same rectangle, so one must be hidden when the other shows.
  m_tab = std::max(0, s.GetCurSel(kTab));
  s.Show(kAccounts, m_tab == 0);
  s.Show(kGroups, m_tab == 1);
}

// Seeks the first row that starts with the typed text, ignoring case, and hides no rows. Typing
// "b2" finds "B21"; an empty box matches the first row, and no match passes -1 on.
void CCustPandLSelectEx::OnFilterChange() {
  plat::ControlSurface &s = Surface();
  const int list = CurrentList();
  std::string typed = s.GetText(kFilter);
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char may hold.
  std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return std::toupper(c); });
  int found = -1;
  for (int row = 0; row < s.GetCount(list) && found < 0; ++row) {
    std::string entry = s.GetItemText(list, row).substr(0, typed.size());
    std::transform(entry.begin(), entry.end(), entry.begin(), [](unsigned char c) { return std::toupper(c); });
    if (entry == typed)
      found = row;
  }
  s.SetCurSel(list, found);
}

void CCustPandLSelectEx::OnAlwaysOnTop() {
  const bool on = Surface().GetCheck(kPin) == plat::kBstChecked;
  WriteSettingIn(kCustPandLSelectOnTopRow, Section(), on ? 1 : 0);
  // Without a window collection only the setting is stored.
  if (m_windows)
    m_windows->SetTopMost(on);
}

// Lets Enter add or remove names while a list or the filter has the focus, instead of going
// straight to the base class's handling. With nothing highlighted in a list, or an empty filter,
// the key does go there.
bool CCustPandLSelectEx::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn) {
    plat::ControlSurface &s = Surface();
    const int id = message.control_id;
    if ((id == kAccounts || id == kGroups) && !s.GetSelItems(id).empty()) {
      OnAddSelected();
      return true;
    }
    // Text in the filter is enough here; if no row is highlighted, Highlighted shows its message.
    if (id == kFilter && !s.GetText(kFilter).empty()) {
      OnAddSelected();
      return true;
    }
    if (id == kSelected && !s.GetSelItems(kSelected).empty()) {
      OnRemoveSelected();
      return true;
    }
  }
  return CDialogModel::PreTranslateMessage(message);
}

void CCustPandLSelectEx::OnOK() {
  // With nothing chosen, OK leaves the dialog open.
  if (!m_selection.empty())
    EndDialog(plat::kIdOk);
}

const plat::DialogTemplate &CCustPandLSelectEx::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  // Built once, on the first call. The constructor hands the template to the base class before the
  // members are initialised, so it must not depend on them.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Profit/Loss Customer Selection";
    t.cx = 300;
    t.cy = 200;
    // Sorting is left to the controls, so m_groups and m_chosen may stay in the order of
    // insertion. Extended selection is what lets one Add or Remove handle several rows.
    const uint32_t lists = plat::kCsSorted | plat::kCsExtendedSel;
    t.controls = {
        Ctl(kSelectBox, ControlKind::kGroup, "Select Customers", 4, 4, 292, 170),
        Ctl(kTab, ControlKind::kDropList, "", 10, 14, 70, 40),
        Ctl(kAvailableLabel, ControlKind::kStatic, "Available Customers:", 10, 30, 110, 8),
        Ctl(kAccounts, ControlKind::kListBox, "", 10, 40, 110, 110, lists),
        Ctl(kGroups, ControlKind::kListBox, "", 10, 40, 110, 110, lists | plat::kCsHidden),
        Ctl(kAddAll, ControlKind::kButton, ">>", 128, 50, 40, 14),
        Ctl(kAdd, ControlKind::kButton, ">", 128, 70, 40, 14),
        Ctl(kRemove, ControlKind::kButton, "<", 128, 90, 40, 14),
        Ctl(kRemoveAll, ControlKind::kButton, "<<", 128, 110, 40, 14),
        Ctl(kSelectedLabel, ControlKind::kStatic, "Selected Customers :", 176, 30, 110, 8),
        Ctl(kSelected, ControlKind::kListBox, "", 176, 40, 110, 110, lists),
        Ctl(kFilterLabel, ControlKind::kStatic, "Customer : ", 10, 156, 40, 8),
        Ctl(kFilter, ControlKind::kEdit, "", 52, 154, 68, 13, plat::kCsUpper),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 176, 154, 70, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 186, 180, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 242, 180, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel

/*
 * Runs a settings dialog in two halves: a model that reads and writes the settings, and a window
 * that shows them. On opening, Load gathers stored settings and the station's lists into one
 * CustomerFields, which OnInitDialog spreads over the controls. The button handlers then change
 * only the controls and the window's own members, asking the station no more than whether an
 * account may be used. Apply collects the controls into a new CustomerFields and hands it to the
 * model, which validates, stores and updates the station in a fixed order. The modified flag and
 * the Apply button move together: Modified() turns both on, a successful Apply turns both off.
 */
#include "app/ui/windows/CustomerPage.h"

#include <algorithm>
#include <limits>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The number rows below span the whole int32_t range because they act as switches: Load takes a
// nonzero value as on. For the two that Apply writes back, a stored 5 loads as on and is saved as
// 1.
constexpr int32_t kCustomerIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kCustomerIntMax = std::numeric_limits<int32_t>::max();
constexpr TextSettingRow kCustomerListMaxRow = TextRow("Input", "CustomerListMax", "500");
constexpr TextSettingRow kCustomerListRow = TextRow("Input", "Customers");
// Stock, option and currency, in that order. The index ties these rows to
// CustomerFields::defaults, to the CustomerDefault values and to kDefaultIds, so all four must be
// reordered together.
constexpr std::array<TextSettingRow, 3> kCustomerDefaultRows = {TextRow("Input", "DefaultCustomer"),
                                                                TextRow("Input", "DefaultOptionCustomer"),
                                                                TextRow("Input", "DefaultFXCustomer")};
constexpr NumberSettingRow kCustomerNoAutoAddRow =
    NumberRow("Input", "DoNotAutoAddCustomers", "0", kCustomerIntMin, kCustomerIntMax);
constexpr TextSettingRow kCustomerOverridesRow = TextRow("Input", "DefaultCustomerOverrides");
constexpr NumberSettingRow kCustomerCostRow =
    NumberRow("PLWindow", "CostOfPositionEnabled", "0", kCustomerIntMin, kCustomerIntMax);
// Read here but never written: it decides whether the proprietary account part of the page exists
// at all.
constexpr NumberSettingRow kCustomerBookQueueRow =
    NumberRow("Rir", "UseBookQueue", "0", kCustomerIntMin, kCustomerIntMax);
constexpr TextSettingRow kCustomerPropRow = TextRow("Input", "PropAccounts");
constexpr TextSettingRow kCustomerPrincipalRow = TextRow("Input", "ActPrincipalAccount");
constexpr TextSettingRow kCustomerMarkupRow = TextRow("QelBook", "DefaultMarkup", "0.01");
constexpr NumberSettingRow kCustomerRisklessRow =
    NumberRow("QelBook", "EnableRisklessRealtimeFill", "0", kCustomerIntMin, kCustomerIntMax);
constexpr const char *kCustomerNotMine = "You are not authorized to trade in this customer account.";
// Upper bound on the length of the joined customer text that Apply stores.
constexpr size_t kCustomerTextLimit = 4095;

// Compares without regard to case, so "abc1" counts as listed when the list holds "ABC1". The
// customer list and the proprietary list both use it for their duplicate checks.
bool CustomerListed(const std::vector<std::string> &listed, const std::string &account) {
  const std::string upper = UpperCopy(account);
  return std::any_of(listed.begin(), listed.end(),
                     [&upper](const std::string &entry) { return UpperCopy(entry) == upper; });
}

// OnCustomerAdd recognises a duplicate by comparing a refusal with this exact text, so
// CustomerRefusal and the window must both take the wording from here.
std::string CustomerAlreadyListed(const std::string &account) {
  return "The customer '" + account + "' already exists in the customer list";
}

} // namespace

// ---- The page without its window.

std::optional<int> CustomerPageModel::ListMax(const std::string &text, std::string &refusal) {
  // Surrounding blanks are accepted and both limits are valid: " 25 " gives 25, while "0" and
  // "501" are refused. The refusal argument is touched only on failure.
  const auto max = dov::ReadInt32InRange(TrimmedCopy(text), "CustomerListMax", kListMaxLow, kListMaxHigh);
  if (max)
    return *max;
  BugOutLog(2, "CPageCustomer", __LINE__, "ListMax() %s", max.error().Describe().c_str());
  refusal = "Enter an integer between " + std::to_string(kListMaxLow) + " and " + std::to_string(kListMaxHigh) + ".";
  return std::nullopt;
}

// The checks run in order and the first that fails gives the message. With a maximum of 3 and 3
// accounts listed, even an account that is already there is refused for the full list, not as a
// duplicate.
std::optional<std::string> CustomerPageModel::CustomerRefusal(const std::string &account,
                                                              const std::vector<std::string> &listed, int listMax,
                                                              CustomerPageView &station) {
  // Reaching the maximum already refuses, since the new account would be one more: with 2 listed
  // and a maximum of 3 the add may go on, with 3 it may not.
  if (static_cast<int>(listed.size()) >= listMax)
    return std::string("Maximum number of customers in list.  Please delete an existing entry before selecting 'Add'.");
  if (!station.IsMyCustomer(account))
    return std::string(kCustomerNotMine);
  if (CustomerListed(listed, account))
    return CustomerAlreadyListed(account);
  // The stored lists are joined with "|" (and the overrides with ",").
  if (account.find_first_of(",|") != std::string::npos)
    return std::string("An account may not hold ',' or '|'.");
  return std::nullopt;
}

std::string CustomerPageModel::StepMarkup(const std::string &text, bool up) {
  const auto value = dov::ReadPrice(TrimmedCopy(text), "DefaultMarkup");
  // Text that does not read as a price counts as 0, so a step up from it gives 0.01 and a step
  // down stays at 0.
  double markup = value ? *value : 0;
  markup += up ? 0.01 : -0.01;
  // Clamping after the step makes both ends stop instead of wrapping: 0.05 stepped up stays 0.05.
  // It also pulls a typed value beyond the range, such as 0.20, back to 0.05.
  markup = std::min(std::max(markup, 0.0), kMarkupHigh);
  return dov::FormatPriceText(markup);
}

// Filters silently: a piece survives only if, once trimmed, it has 1 to 20 characters, each a
// letter, digit, '_' or '-'. From "P1|P.2|" only P1 is kept. Order and duplicates are left as they
// come.
std::vector<std::string> CustomerPageModel::KeptPropAccounts(const std::string &text) {
  std::vector<std::string> kept;
  for (const std::string &piece : SplitText(text, "|", true)) {
    const std::string account = TrimmedCopy(piece);
    const bool valid = !account.empty() && account.size() <= 20 &&
                       std::all_of(account.begin(), account.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
    if (valid)
      kept.push_back(account);
  }
  return kept;
}

// Customers, overrides and proprietary accounts come from the station as it stands now, the
// remaining fields from the settings. Nothing is validated here; a bad stored maximum or mark-up
// is shown as it is and refused at Apply.
CustomerFields CustomerPageModel::Load(CustomerPageView &station) {
  CustomerFields f;
  f.listMax = TrimmedCopy(ReadSetting(kCustomerListMaxRow));
  f.customers = station.CustomerChoices();
  for (size_t i = 0; i < f.defaults.size(); ++i)
    f.defaults[i] = ReadSetting(kCustomerDefaultRows[i]);
  f.doNotAutoAdd = ReadSetting(kCustomerNoAutoAddRow) != 0;
  f.overrides = station.CustomerOverrides();
  f.useBookQueue = ReadSetting(kCustomerBookQueueRow) != 0;
  // With the book queue off, both fields stay empty and the page hides their controls. Apply tests
  // the same flag, so the empty fields do not overwrite the stored accounts.
  if (f.useBookQueue) {
    f.propAccounts = station.PropAccounts();
    f.principalAccount = ReadSetting(kCustomerPrincipalRow);
  }
  f.markup = TrimmedCopy(ReadSetting(kCustomerMarkupRow));
  // Governs only whether the mark-up can be edited on the page; Apply does not write it back.
  f.riskless = ReadSetting(kCustomerRisklessRow) != 0;
  f.costOfPosition = ReadSetting(kCustomerCostRow) != 0;
  return f;
}

// Not all or nothing. The maximum is checked before the first write, so refusing it changes
// nothing, but the mark-up is checked last, when the other settings are already stored and passed
// to the station.
CustomerPageModel::ApplyResult CustomerPageModel::Apply(const CustomerFields &f, CustomerPageView &station) {
  ApplyResult result;
  // Storing and recording happen together, so keysWritten lists entries such as
  // "Input/CustomerListMax" in write order. The window reads an empty list as a refused maximum,
  // so no setting may be written ahead of that check.
  const auto text = [&result](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto number = [&result](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };

  std::string refusal;
  const std::optional<int> max = ListMax(f.listMax, refusal);
  if (!max) {
    result.refusal = refusal;
    return result;
  }
  text(kCustomerListMaxRow, std::to_string(*max));
  station.SetCustomerListMax(*max);

  // Comes before the defaults and the proprietary accounts, because it empties the station's
  // choices and those later calls add accounts to them.
  station.ReplaceCustomerChoices(f.customers);
  std::string customers;
  for (const std::string &account : f.customers) {
    // The sum leaves out the closing '|', hence >= and not >: at 4090 characters, a 4 character
    // account still fits and brings the text to exactly 4095. The loop ends at the first account
    // that does not fit, so no account is cut in the middle.
    if (account.size() + customers.size() >= kCustomerTextLimit)
      break;
    customers += account + "|";
  }
  text(kCustomerListRow, customers);

  for (size_t i = 0; i < f.defaults.size(); ++i) {
    // An empty default is written and passed on like any other value, which is how choosing the
    // blank entry clears a stored default.
    const std::string account = TrimmedCopy(f.defaults[i]);
    text(kCustomerDefaultRows[i], account);
    // The cast relies on the enumerators starting at 0 in the same order as the defaults array.
    station.SetDefaultCustomer(static_cast<CustomerDefault>(i), account);
  }
  number(kCustomerNoAutoAddRow, f.doNotAutoAdd);

  std::string overrides;
  // Produces rows such as "XYZ,ACCT1|ABC,ACCT2|". No separator is escaped, which is why
  // OnOverrideAdd turns away ',' and '|' in either part.
  for (const auto &[symbol, account] : f.overrides)
    overrides += symbol + "," + account + "|";
  station.ReplaceCustomerOverrides(f.overrides);
  text(kCustomerOverridesRow, overrides);
  number(kCustomerCostRow, f.costOfPosition);
  station.SetCostOfPosition(f.costOfPosition);

  // Skipped when the queue is off, leaving the stored proprietary accounts and principal account
  // as they were.
  if (f.useBookQueue) {
    std::vector<std::string> added;
    std::string prop;
    for (const std::string &account : f.propAccounts)
      if (!account.empty()) {
        added.push_back(account);
        prop += account + "|";
      }
    text(kCustomerPropRow, prop);
    // The station gets two lists: the nonempty accounts to offer as choices, and those that pass
    // the stricter filter. For "P1" and "P.2" the first holds both, the second only P1.
    station.ReplacePropAccounts(added, KeptPropAccounts(prop));
    text(kCustomerPrincipalRow, TrimmedCopy(f.principalAccount));
  }

  const auto markup = dov::ReadPrice(TrimmedCopy(f.markup), "DefaultMarkup");
  // 0 and 0.05 themselves are accepted. Only unreadable text is logged, because an out-of-range
  // number carries no reader error to describe.
  if (!markup || *markup < 0 || *markup > kMarkupHigh) {
    if (!markup)
      BugOutLog(1, "CPageCustomer", __LINE__, "OnApply() %s", markup.error().Describe().c_str());
    result.refusal = "Please enter a markup between 0.00 and 0.05.";
    return result;
  }
  // Stores the parsed number formatted anew, not the characters the user typed.
  text(kCustomerMarkupRow, dov::FormatPriceText(*markup));
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageCustomer::Template() {
  // Built once on first use and then shared; the constructor passes this same object to the base
  // class for every page.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Customer";
    t.cx = 390;
    t.cy = 260;
    const uint32_t up = plat::kCsUpper;
    const uint32_t sorted = plat::kCsSorted;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Customers", 7, 4, 150, 150),
        Ctl(kCustomerEdit, ControlKind::kEdit, "", 14, 16, 80, 12, up, 20),
        Ctl(kCustomerList, ControlKind::kListBox, "", 14, 32, 80, 100, sorted | plat::kCsVScroll),
        Ctl(kCustomerAdd, ControlKind::kButton, "Add", 100, 16, 50, 13),
        Ctl(kCustomerDelete, ControlKind::kButton, "Delete", 100, 32, 50, 13),
        Ctl(kCustomerDeleteAll, ControlKind::kButton, "Delete All", 100, 48, 50, 13),
        Ctl(-1, ControlKind::kStatic, "List Max :", 100, 68, 36, 9),
        Ctl(kListMax, ControlKind::kEdit, "", 100, 78, 30, 12),
        Ctl(kDoNotAutoAdd, ControlKind::kCheck, " Don't auto-update based on account authorization", 14, 136, 140, 16),
        Ctl(-1, ControlKind::kGroup, "Default Customer Account", 7, 158, 150, 60),
        Ctl(-1, ControlKind::kStatic, "Stock :", 14, 172, 30, 9),
        Ctl(kStockDefault, ControlKind::kDropList, "", 50, 170, 100, 80, sorted | up),
        Ctl(-1, ControlKind::kStatic, "Option :", 14, 186, 30, 9),
        Ctl(kOptionDefault, ControlKind::kDropList, "", 50, 184, 100, 80, sorted | up),
        Ctl(-1, ControlKind::kStatic, "FX :", 14, 200, 30, 9),
        Ctl(kCurrencyDefault, ControlKind::kDropList, "", 50, 198, 100, 80, sorted | up),
        Ctl(1932, ControlKind::kGroup, " Default Customer Account Override", 163, 4, 220, 100),
        Ctl(kOverrideList, ControlKind::kListView, "", 170, 16, 146, 82),
        Ctl(-1, ControlKind::kStatic, "Stock :", 320, 16, 40, 9),
        Ctl(kOverrideSymbol, ControlKind::kEdit, "", 320, 26, 58, 12, up, 15),
        Ctl(-1, ControlKind::kStatic, "Account :", 320, 40, 40, 9),
        Ctl(kOverrideAccount, ControlKind::kEdit, "", 320, 50, 58, 12, up, 20),
        Ctl(kOverrideAdd, ControlKind::kButton, "Add", 320, 66, 58, 11),
        Ctl(kOverrideDelete, ControlKind::kButton, "Delete", 320, 78, 58, 11),
        Ctl(kOverrideDeleteAll, ControlKind::kButton, "Delete All", 320, 90, 58, 11),
        Ctl(kPropGroup, ControlKind::kGroup, "Prop Account", 163, 108, 220, 80),
        Ctl(kPropEdit, ControlKind::kEdit, "", 170, 120, 70, 12, up),
        Ctl(kPropList, ControlKind::kListBox, "", 170, 136, 70, 48, sorted | plat::kCsVScroll),
        Ctl(kPropAdd, ControlKind::kButton, "Add", 246, 120, 44, 13),
        Ctl(kPropDelete, ControlKind::kButton, "Delete", 246, 136, 44, 13),
        Ctl(kPrincipalLabel, ControlKind::kStatic, "Default :", 296, 122, 34, 9),
        Ctl(kPrincipal, ControlKind::kDropList, "", 296, 134, 80, 80, sorted | up),
        Ctl(-1, ControlKind::kStatic, "Default Mark-Up :", 163, 194, 64, 9),
        Ctl(kMarkup, ControlKind::kEdit, "", 230, 192, 44, 12),
        plat::UpDownCtl(kMarkupSpin, kMarkup, 274, 192, 10, 12, 0, 0, 1),
        Ctl(kCostOfPosition, ControlKind::kCheck, "* Enable Cost of Position Tracking", 163, 210, 140, 10),
        Ctl(kRestartNote, ControlKind::kStatic, "* Changes will take effect on restart.", 7, 224, 150, 9),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 223, 240, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 277, 240, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 331, 240, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The view is dereferenced without a test, so the context must hold a CustomerPageView;
// OpenCustomerPage checks that first. The page keeps a reference, so the view has to outlive it.
CPageCustomer::CPageCustomer(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<CustomerPageView>()) {
  OnCommand(kCustomerAdd, [this] { OnCustomerAdd(); });
  OnCommand(kCustomerDelete, [this] { OnCustomerDelete(); });
  OnCommand(kCustomerDeleteAll, [this] { OnCustomerDeleteAll(); });
  for (int combo : kDefaultIds)
    OnCommand(
        combo, [this] { OnDefaultChanged(); }, plat::kCbnSelChange);
  OnCommand(kOverrideAdd, [this] { OnOverrideAdd(); });
  OnCommand(kOverrideDelete, [this] { OnOverrideDelete(); });
  OnCommand(kOverrideDeleteAll, [this] { OnOverrideDeleteAll(); });
  OnCommand(kPropAdd, [this] { OnPropAdd(); });
  OnCommand(kPropDelete, [this] { OnPropDelete(); });
  OnNotify(kMarkupSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnMarkupStep(updown->delta > 0);
    // A nonzero result tells the up-down control not to change its own position. The number lives
    // in the edit's text alone, where OnMarkupStep has just updated it.
    return 1;
  });
  for (int edit : {kListMax, kMarkup})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageCustomer::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const CustomerFields f = CustomerPageModel::Load(m_station);
  plat::ControlSurface &s = Surface();
  s.SetText(kListMax, f.listMax);
  // The blank entry goes in before the accounts and lets a user have no default. An empty stored
  // default matches it in the selection loop below.
  for (int combo : kDefaultIds)
    s.AddString(combo, "");
  for (const std::string &account : f.customers) {
    s.AddString(kCustomerList, account);
    for (int combo : kDefaultIds)
      s.AddString(combo, account);
  }
  m_storedDefaults = f.defaults;
  for (size_t i = 0; i < kDefaultIds.size(); ++i) {
    // The match ignores case and is made on the box's own items, as the boxes are sorted and an
    // account's position there need not be its position in f.customers.
    const std::string wanted = UpperCopy(f.defaults[i]);
    for (int item = 0; item < s.GetCount(kDefaultIds[i]); ++item)
      if (UpperCopy(s.GetItemText(kDefaultIds[i], item)) == wanted) {
        s.SetCurSel(kDefaultIds[i], item);
        break;
      }
  }
  s.SetCheck(kDoNotAutoAdd, f.doNotAutoAdd ? plat::kBstChecked : plat::kBstUnchecked);
  m_overrideList.SetRows(f.overrides);
  // The control shows rows held by m_overrideList, so that member is the real data: the override
  // handlers edit it and Apply reads it back instead of asking the control.
  s.AttachList(kOverrideList, &m_overrideList);
  // Remembered for the life of the window, so Apply saves the proprietary fields exactly when they
  // were shown, even if the setting changes meanwhile.
  m_useBookQueue = f.useBookQueue;
  if (m_useBookQueue) {
    s.AddString(kPrincipal, "");
    for (const std::string &account : f.propAccounts) {
      s.AddString(kPropList, account);
      s.AddString(kPrincipal, account);
    }
    s.SelectString(kPrincipal, f.principalAccount);
  } else {
    for (int id : {kPropGroup, kPropList, kPropAdd, kPropDelete, kPropEdit, kPrincipalLabel, kPrincipal})
      s.Show(id, false);
  }
  s.SetText(kMarkup, f.markup);
  m_riskless = f.riskless;
  s.Enable(kMarkup, f.riskless);
  s.Enable(kMarkupSpin, f.riskless);
  s.SetCheck(kCostOfPosition, f.costOfPosition ? plat::kBstChecked : plat::kBstUnchecked);
  // 7 points at the screen's 96 dots per inch.
  s.SetFont(kRestartNote, {.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false});
  // Reset after the controls are filled, so that a change notice raised by the filling does not
  // leave the page marked as edited.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Replaces a list's entries while keeping the user's choice. The choice is found again by text
// because positions shift when entries go; if its entry is gone, or the choice was empty, nothing
// is selected.
void CPageCustomer::Refill(int list, const std::vector<std::string> &items) {
  plat::ControlSurface &s = Surface();
  // Has to be read before ResetContent, which drops the selection along with the items.
  const std::string chosen = ChosenText(list);
  s.ResetContent(list);
  for (const std::string &item : items)
    s.AddString(list, item);
  for (int i = 0; i < s.GetCount(list); ++i)
    if (!chosen.empty() && s.GetItemText(list, i) == chosen)
      s.SetCurSel(list, i);
}

void CPageCustomer::Modified() {
  m_modified = true;
  // The flag is set even without a surface; only the button needs one.
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPageCustomer::OnCustomerAdd() {
  plat::ControlSurface &s = Surface();
  std::string refusal;
  // Uses the maximum as typed, not the stored one, so raising it from 3 to 5 makes room for
  // further accounts before Apply is pressed.
  const std::optional<int> max = CustomerPageModel::ListMax(s.GetText(kListMax), refusal);
  if (!max) {
    MessageBox(refusal, kProgramTitle, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kListMax);
    return;
  }
  const std::string account = TrimmedCopy(s.GetText(kCustomerEdit));
  s.SetText(kCustomerEdit, account);
  if (account.empty())
    return;
  const std::vector<std::string> listed = Items(kCustomerList);
  if (auto refused = CustomerPageModel::CustomerRefusal(account, listed, *max, m_station)) {
    // Being listed is not enough to call it a duplicate, since a listed account can also be
    // refused for a full list or missing authorization. Those refusals return here; a duplicate
    // goes on to put the focus back in the edit.
    const bool duplicate = CustomerListed(listed, account) && *refused == CustomerAlreadyListed(account);
    MessageBox(*refused, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    if (!duplicate)
      return;
  } else {
    s.AddString(kCustomerList, account);
    s.SetText(kCustomerEdit, "");
    // The default boxes offer the same accounts as the list, so a new one has to reach all three.
    for (int combo : kDefaultIds)
      s.AddString(combo, account);
  }
  s.SetFocus(kCustomerEdit);
  Modified();
}

// Works on a copy of the entries and refills the list from it. The account is read before the
// refill because the selected index means nothing afterwards. Without a selection nothing happens.
void CPageCustomer::OnCustomerDelete() {
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kCustomerList);
  if (selected < 0)
    return;
  const std::string account = s.GetItemText(kCustomerList, selected);
  std::vector<std::string> items = Items(kCustomerList);
  items.erase(items.begin() + selected);
  Refill(kCustomerList, items);
  const std::string upper = UpperCopy(account);
  for (int combo : kDefaultIds) {
    std::vector<std::string> entries = Items(combo);
    const auto found = std::find_if(entries.begin(), entries.end(), [&upper](const std::string &entry) {
      return !entry.empty() && UpperCopy(entry).rfind(upper, 0) == 0;
    });
    if (found != entries.end()) {
      entries.erase(found);
      Refill(combo, entries);
    }
  }
  Modified();
}

// Accounts chosen as a default survive. With ACCT1 chosen for stock and option and the blank entry
// for currency, the list ends up holding ACCT1 once.
void CPageCustomer::OnCustomerDeleteAll() {
  std::vector<std::string> kept;
  for (int combo : kDefaultIds) {
    const std::string chosen = ChosenText(combo);
    if (!chosen.empty() && std::find(kept.begin(), kept.end(), chosen) == kept.end())
      kept.push_back(chosen);
  }
  Refill(kCustomerList, kept);
  Modified();
}

// One handler serves all three boxes, so it compares each with the defaults last loaded or
// applied. If the stored text is entry 2 and entry 3 is selected, the page is modified; the first
// difference settles it.
void CPageCustomer::OnDefaultChanged() {
  for (size_t i = 0; i < kDefaultIds.size(); ++i) {
    const std::vector<std::string> entries = Items(kDefaultIds[i]);
    const auto stored = std::find(entries.begin(), entries.end(), m_storedDefaults[i]);
    // -1 stands for a stored default that is not among the entries, which equals the selection
    // index of a box with nothing chosen.
    const int index = stored == entries.end() ? -1 : static_cast<int>(stored - entries.begin());
    if (index != Surface().GetCurSel(kDefaultIds[i])) {
      Modified();
      return;
    }
  }
}

void CPageCustomer::OnOverrideAdd() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = s.GetText(kOverrideSymbol);
  const std::string account = s.GetText(kOverrideAccount);
  if (symbol.empty() || account.empty())
    return;
  if (!m_station.IsMyCustomer(account)) {
    MessageBox(kCustomerNotMine, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // The stored table joins symbol and account with "," and rows with "|".
  if (symbol.find_first_of(",|") != std::string::npos || account.find_first_of(",|") != std::string::npos) {
    MessageBox("An override may not hold ',' or '|'.", kProgramTitle, plat::kMbOk);
    return;
  }
  // The fields are cleared only when the row was taken; otherwise the text stays for the user to
  // correct.
  if (m_overrideList.AddIfNew(symbol, account)) {
    s.SetText(kOverrideSymbol, "");
    s.SetText(kOverrideAccount, "");
    s.SetFocus(kOverrideSymbol);
  }
  Modified();
}

void CPageCustomer::OnOverrideDelete() {
  if (!m_overrideList.DeleteChosen())
    MessageBox("Please select an override entry from the list before selecting 'Delete'", kProgramTitle, plat::kMbOk);
  Modified();
}

void CPageCustomer::OnOverrideDeleteAll() {
  if (MessageBox("Are you sure you want to delete all of the default customer overrides?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    m_overrideList.Clear();
  Modified();
}

void CPageCustomer::OnPropAdd() {
  plat::ControlSurface &s = Surface();
  const std::string account = TrimmedCopy(s.GetText(kPropEdit));
  s.SetText(kPropEdit, account);
  if (account.empty())
    return;
  if (!m_station.IsMyCustomer(account)) {
    MessageBox("You are not authorized to trade in this account.", kProgramTitle,
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (account.find('|') != std::string::npos) {
    MessageBox("An account may not hold ',' or '|'.", kProgramTitle, plat::kMbOk);
    return;
  }
  if (CustomerListed(Items(kPropList), account)) {
    MessageBox(CustomerAlreadyListed(account), kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  } else {
    // The principal box offers the proprietary accounts plus a blank, so additions go to both
    // controls, and OnPropDelete removes from both.
    s.AddString(kPropList, account);
    s.AddString(kPrincipal, account);
    s.SetText(kPropEdit, "");
  }
  s.SetFocus(kPropEdit);
  Modified();
}

void CPageCustomer::OnPropDelete() {
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kPropList);
  if (selected < 0)
    return;
  const std::string account = s.GetItemText(kPropList, selected);
  std::vector<std::string> items = Items(kPropList);
  items.erase(items.begin() + selected);
  Refill(kPropList, items);
  std::vector<std::string> principals = Items(kPrincipal);
  principals.erase(std::remove(principals.begin(), principals.end(), account), principals.end());
  // If the removed account was the chosen principal, Refill finds no match and leaves the box
  // without a selection.
  Refill(kPrincipal, principals);
  Modified();
}

// Modified() is not called here: marking the page relies on the edit's change notice, which the
// constructor connects to it.
void CPageCustomer::OnMarkupStep(bool up) {
  if (!m_riskless)
    return;
  Surface().SetText(kMarkup, CustomerPageModel::StepMarkup(Surface().GetText(kMarkup), up));
  Surface().SetFocus(kMarkup);
}

// Returns true only when everything was applied. After a refusal the modified flag and the button
// stay as they were, so the user can correct the field and apply again.
bool CPageCustomer::Apply() {
  const plat::ControlSurface &s = Surface();
  CustomerFields f;
  f.listMax = s.GetText(kListMax);
  f.customers = Items(kCustomerList);
  for (size_t i = 0; i < kDefaultIds.size(); ++i)
    f.defaults[i] = ChosenText(kDefaultIds[i]);
  f.doNotAutoAdd = s.GetCheck(kDoNotAutoAdd) == plat::kBstChecked;
  f.overrides = m_overrideList.Rows();
  f.costOfPosition = s.GetCheck(kCostOfPosition) == plat::kBstChecked;
  f.useBookQueue = m_useBookQueue;
  if (m_useBookQueue) {
    f.propAccounts = Items(kPropList);
    f.principalAccount = ChosenText(kPrincipal);
  }
  f.markup = s.GetText(kMarkup);
  f.riskless = m_riskless;
  m_lastApply = CustomerPageModel::Apply(f, m_station);
  if (m_lastApply.refusal) {
    MessageBox(*m_lastApply.refusal, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    // The model can refuse only two fields. No keys written means the maximum stopped it at the
    // start; otherwise the mark-up stopped it at the end.
    Surface().SetFocus(m_lastApply.keysWritten.empty() ? kListMax : kMarkup);
    return false;
  }
  // From here on OnDefaultChanged measures against what was just stored.
  m_storedDefaults = f.defaults;
  m_modified = false;
  Surface().Enable(kApply, false);
  return true;
}

// A refusal keeps the window open with the focus on the offending field.
void CPageCustomer::OnOK() {
  if (Apply())
    DestroyWindow();
}

bool OpenCustomerPage(const WindowContext &context) {
  // The test for the view guards the constructor, which dereferences it unconditionally.
  return OpenSettingsPageOnce<CPageCustomer>(context, context.Find<CustomerPageView>() != nullptr, "CPageCustomer",
                                             "OpenCustomerPage() the station's customer lists are not there");
}

} // namespace qel

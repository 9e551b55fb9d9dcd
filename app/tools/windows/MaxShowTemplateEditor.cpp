/*
 * Lets a user create or change one max-show strategy template in a modal dialog and saves it
 * through the template manager. A MaxShowForm carries the values both ways: LoadMaxShowForm fills
 * it from a template and ShowForm puts it on screen, while ReadForm collects it from the controls
 * and WriteMaxShowSettings stores it. Saving runs the name and settings checks first and shows
 * just the first refusal, with the focus moved to the control at fault. The number boxes live in
 * m_numbers, which OnInitDialog must fill before a form is shown, read or cleared. Registration at
 * the end makes the dialog available as a window kind.
 */
#include "app/tools/windows/MaxShowTemplateEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kMaxShowSource = "MaxShowTemplateEditor.cpp";
constexpr const char *kMaxShowCaption = "QEL";
constexpr const char *kMaxShowNameRule =
    "File name may contain only letters, digits, blanks and _ - @ + & . characters.";
constexpr const char *kMaxShowDescriptionRule = "Description may not contain < or > characters.";

using E = CStrategyMaxShow;

// The size test comes first because text.size() - tail.size() is unsigned and would wrap around
// for a text shorter than the tail.
bool MaxShowEndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Blank-only input gives an empty string, which CheckName then refuses as a missing name. Blanks
// inside the text stay: "  max 1 " becomes "MAX 1".
std::string MaxShowTrimUpper(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  std::string trimmed = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can be.
  for (char &c : trimmed)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return trimmed;
}

// A box's number as a whole 32-bit number; anything else reads as 0 (with
// a line), which the checks then refuse.
int32_t MaxShowWhole(double value, int id) {
  // The range is tested before the cast, since converting an out-of-range double to an integer is
  // undefined. NaN needs isfinite, because both comparisons are false for it. A fraction is cut
  // toward zero without a log line: 12.7 gives 12, while 2147483647.5 is over the limit and gives
  // 0.
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    BugOutLog(2, kMaxShowSource, __LINE__, "CStrategyMaxShow: box %d holds no whole number; read as 0", id);
    return 0;
  }
  return static_cast<int32_t>(std::trunc(value));
}

// The name as the template stores it, or none when the name rule refuses
// it; the template's own setter decides both.
std::optional<std::string> MaxShowStoredName(const std::string &typed) {
  // A throwaway template without a manager runs the real setter, so the check cannot drift from
  // what SetName does at save time, and the edited template is left untouched.
  StrategyTemplate scratch(nullptr);
  if (!scratch.SetName(typed))
    return std::nullopt;
  return scratch.GetName();
}

} // namespace

// ---- the form's rules

std::optional<MaxShowRefusal> CheckMaxShowSettings(const MaxShowForm &form) {
  // Rules run in a fixed order and the first one broken is returned, so the user sees one message
  // at a time. Numbers beside an unticked discretion box are not checked, as WriteMaxShowSettings
  // stores them as 0.
  for (size_t n = 0; n < 3; ++n) {
    if (!form.discretion[n])
      continue;
    if (form.cents[n] <= 0)
      return MaxShowRefusal{"To apply discretion, you need to select cents amount greater than zero.",
                            E::kCentsBoxes[n]};
    if (form.shares[n] <= 0)
      return MaxShowRefusal{"To apply discretion, you need to select a share amount greater than zero.",
                            E::kSharesBoxes[n]};
  }
  // At least one choice must be on in each of the two radio sets. The tests below look at each
  // choice's own numbers only when that choice is on.
  if (!form.fixed && !form.random && !form.dontShow)
    return MaxShowRefusal{"You need to select an Amount to Show.", E::kFixed};
  if (!form.reloadCompleted && !form.reloadEvery && !form.reloadDelayed)
    return MaxShowRefusal{"You need to select a Reload Strategy.", E::kReloadCompleted};
  if (form.fixed && form.fixedQuantity <= 0)
    return MaxShowRefusal{"You need to select a Fixed Amount to Show.", E::kFixedQuantity};
  if (form.random) {
    if (form.randomLow <= 0)
      return MaxShowRefusal{"You need to select a Random Low Amount to Show.", E::kRandomLow};
    if (form.randomHigh <= 0)
      return MaxShowRefusal{"You need to select a Random High Amount to Show.", E::kRandomHigh};
    // Equal bounds pass, so 100 to 100 is accepted and 300 to 100 is refused. Both bounds are
    // known to be above zero by now.
    if (form.randomHigh < form.randomLow)
      return MaxShowRefusal{"Maximum shares must be greater than or equal to minimum share amount.", E::kRandomHigh};
  }
  if (form.reloadDelayed) {
    if (form.delayLow <= 0)
      return MaxShowRefusal{"You need to select Random Low Seconds.", E::kDelayLow};
    if (form.delayHigh <= 0)
      return MaxShowRefusal{"You need to select Random High Seconds.", E::kDelayHigh};
    if (form.delayHigh < form.delayLow)
      return MaxShowRefusal{"Random High Seconds must be greater than or equal to Random Low Seconds.", E::kDelayHigh};
  }
  return std::nullopt;
}

// Turns stored properties back into radio choices. The template holds no single "mode" value for
// the amount or the reload, so each choice is inferred from which properties are set, with a fixed
// precedence when several are.
MaxShowForm LoadMaxShowForm(StrategyTemplate &t) {
  MaxShowForm form;
  form.name = t.GetName();
  form.description = t.GetDescription();
  StrategyPropertyMap &p = t.m_Properties;
  for (size_t n = 0; n < 3; ++n) {
    const double cents = t.GetDiscretionCents(static_cast<int>(n));
    // The tick has no property of its own here: a level counts as on when its cents are above
    // zero. That is why WriteMaxShowSettings stores 0 cents for an unticked level.
    form.discretion[n] = cents > 0;
    form.cents[n] = MaxShowWhole(cents, E::kCentsBoxes[n]);
    form.shares[n] = t.GetDiscretionMinimumQuantity(static_cast<int>(n));
  }
  const int32_t fixed = p.GetProperty("FixedQuantityToShow").GetInt();
  const int32_t low = p.GetProperty("RandomQuantityToShow_Low").GetInt();
  const int32_t high = p.GetProperty("RandomQuantityToShow_High").GetInt();
  // A fixed quantity wins over a random range. With 500 fixed and a stored range of 100 to 300,
  // the form shows Fixed 500 and leaves the random fields at their defaults. One positive bound is
  // enough to pick Random, and a bad partner is then caught by the checks on save.
  if (fixed > 0) {
    form.fixed = true;
    form.fixedQuantity = fixed;
  } else if (low > 0 || high > 0) {
    form.random = true;
    form.randomLow = low;
    form.randomHigh = high;
  } else {
    form.dontShow = IsYes(p.GetProperty("DontShowAnyBid"));
  }
  const int32_t delayLow = p.GetProperty("ReloadAfterDelay_Low").GetInt();
  const int32_t delayHigh = p.GetProperty("ReloadAfterDelay_High").GetInt();
  // Reload after every execution wins over reload after completion, which wins over a delay. If
  // none is stored, no reload choice is ticked and the user must pick one before saving.
  if (IsYes(p.GetProperty("ReloadAfterEveryExecution"))) {
    form.reloadEvery = true;
  } else if (IsYes(p.GetProperty("ReloadAfterSlaveIsCompleted"))) {
    form.reloadCompleted = true;
  } else if (delayLow > 0 || delayHigh > 0) {
    form.reloadDelayed = true;
    form.delayLow = delayLow;
    form.delayHigh = delayHigh;
  }
  form.destination = t.GetDestination();
  return form;
}

// Writes every setting, with 0 for the numbers of choices that are off. This clears values left by
// an earlier choice: after a change from Fixed 500 to Random 100 to 300, a leftover 500 would make
// LoadMaxShowForm show Fixed again. The form should have passed CheckMaxShowSettings, as nothing
// is checked here.
void WriteMaxShowSettings(const MaxShowForm &form, StrategyTemplate &t) {
  for (size_t n = 0; n < 3; ++n) {
    const int level = static_cast<int>(n);
    t.SetDiscretionCents(level, form.discretion[n] ? form.cents[n] : 0);
    t.SetDiscretionMinimumQuantity(level, form.discretion[n] ? form.shares[n] : 0);
  }
  t.SetIntProperty("FixedQuantityToShow", form.fixed ? form.fixedQuantity : 0);
  t.SetIntProperty("RandomQuantityToShow_Low", form.random ? form.randomLow : 0);
  t.SetIntProperty("RandomQuantityToShow_High", form.random ? form.randomHigh : 0);
  t.SetYesNoProperty("DontShowAnyBid", form.dontShow);
  t.SetYesNoProperty("ReloadAfterSlaveIsCompleted", form.reloadCompleted);
  t.SetYesNoProperty("ReloadAfterEveryExecution", form.reloadEvery);
  t.SetIntProperty("ReloadAfterDelay_Low", form.reloadDelayed ? form.delayLow : 0);
  t.SetIntProperty("ReloadAfterDelay_High", form.reloadDelayed ? form.delayHigh : 0);
  t.SetDestination(form.destination);
}

// Builds the list offered in the route box, keeping the order in which StockRouteNames gives the
// names.
std::vector<std::string> StrategyEditorRouteNames(StrategyRouteChoices &routes) {
  std::vector<std::string> names;
  for (const std::string &name : routes.StockRouteNames()) {
    // rfind with position 0 can match only at the start, so these are prefix tests. Empty names
    // are dropped as well, since OnInitDialog adds its own blank row.
    if (name.empty() || MaxShowEndsWith(name, "MASTER") || name.rfind("Ping-", 0) == 0 || name.rfind("Spray-", 0) == 0)
      continue;
    // DEFAULT does not end in MASTER itself, so it has to be resolved to find out whether it leads
    // to such a destination.
    if (name == "DEFAULT" && MaxShowEndsWith(routes.ResolveRoute("DEFAULT", true).destination, "MASTER"))
      continue;
    names.push_back(name);
  }
  return names;
}

// Entries end with ";", and with "*;" when no-route-away is set. Adding BBB with the flag to
// "AAA;" gives "AAA;BBB*;". Both endings are searched, so a route already listed in one form is
// not added again in the other. None means already present, and the caller tells the user.
std::optional<std::string> AddStrategyDestination(const std::string &list, const std::string &route, bool noRouteAway) {
  if (list.find(route + ";") != std::string::npos || list.find(route + "*;") != std::string::npos)
    return std::nullopt;
  std::string added = list;
  // A list without its closing separator gets one first, so "AAA" plus BBB becomes "AAA;BBB;" and
  // not "AAABBB;".
  if (!added.empty() && added.back() != ';')
    added += ';';
  return added + route + (noRouteAway ? "*;" : ";");
}

// ---- the window

const plat::DialogTemplate &CStrategyMaxShow::Template() {
  // Built once, on the first call, and kept for the life of the program, so the reference handed
  // out stays valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL Max Show";
    t.cx = 420;
    t.cy = 330;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    const uint32_t number = edit | plat::kCsRight;
    // The first radio of each set carries the group flag to separate amount choices from reload
    // choices. A new radio belongs behind the flagged one of its own set.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "File Name :", 7, 9, 50, 8),
        Ctl(kName, ControlKind::kEdit, "", 60, 7, 150, 12, edit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Description :", 7, 25, 50, 8),
        Ctl(kDescription, ControlKind::kEdit, "", 60, 23, 350, 12, edit),
        Ctl(-1, ControlKind::kGroup, " Amount to Show", 7, 40, 406, 60),
        Ctl(kFixed, ControlKind::kRadio, "Fixed amout of ", 14, 52, 80, 10, plat::kCsGroup),
        Ctl(kFixedQuantity, ControlKind::kEdit, "", 96, 51, 50, 12, number),
        Ctl(-1, ControlKind::kStatic, "shares", 150, 53, 30, 8),
        Ctl(kRandom, ControlKind::kRadio, "Random amount between", 14, 67, 96, 10),
        Ctl(kRandomLow, ControlKind::kEdit, "", 112, 66, 50, 12, number),
        Ctl(-1, ControlKind::kStatic, "and", 166, 68, 16, 8),
        Ctl(kRandomHigh, ControlKind::kEdit, "", 184, 66, 50, 12, number),
        Ctl(-1, ControlKind::kStatic, "shares", 238, 68, 30, 8),
        Ctl(kDontShow, ControlKind::kRadio, "Do not show a bid / offer, but take / hit whatever is offered at my price",
            14, 84, 300, 10),
        Ctl(-1, ControlKind::kGroup, " Reload Strategy", 7, 104, 406, 60),
        Ctl(kReloadEvery, ControlKind::kRadio, "Reload after every execution", 14, 116, 200, 10, plat::kCsGroup),
        Ctl(kReloadCompleted, ControlKind::kRadio, "Reload after each order is completed", 14, 130, 200, 10),
        Ctl(kReloadDelayed, ControlKind::kRadio,
            "After each order is completed, stay out of the market for a random period ", 14, 145, 270, 10),
        Ctl(-1, ControlKind::kStatic, "between", 286, 146, 30, 8),
        Ctl(kDelayLow, ControlKind::kEdit, "", 316, 144, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "and", 348, 146, 14, 8),
        Ctl(kDelayHigh, ControlKind::kEdit, "", 362, 144, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "seconds", 380, 158, 30, 8),
        Ctl(-1, ControlKind::kGroup, " Apply Discretion", 7, 168, 406, 72),
    };
    for (size_t n = 0; n < 3; ++n) {
      // Rows start at 180, 200 and 220. The last row's second text line sits at 230 and is 8 high,
      // ending at 238, just inside the group frame that ends at 168 + 72 = 240. A fourth row would
      // need a taller frame and a lower tail.
      const int y = 180 + static_cast<int>(n) * 20;
      t.controls.push_back(
          Ctl(kDiscretionBoxes[n], ControlKind::kCheck, "When stock is Bid / Offered", 14, y, 100, 10, plat::kCsGroup));
      t.controls.push_back(Ctl(kCentsBoxes[n], ControlKind::kEdit, "", 116, y - 1, 26, 12, number));
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, "Cents (or less)", 144, y + 1, 50, 8));
      t.controls.push_back(
          Ctl(-1, ControlKind::kStatic, "worse than my limit, hit the bid or lift the offer", 14, y + 10, 170, 8));
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, "provided that there are at least ", 196, y + 1, 110, 8));
      t.controls.push_back(Ctl(kSharesBoxes[n], ControlKind::kEdit, "", 306, y - 1, 40, 12, number));
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, "shares on the bid / offer.", 350, y + 1, 60, 8));
    }
    // The destination is static text, so in this window it changes only through Add, Delete All
    // and the loading of a template. No Route Away starts hidden, and OnRouteChosen shows it when
    // it applies.
    const std::vector<plat::ControlTemplate> tail = {
        Ctl(-1, ControlKind::kStatic, "Destination Orderride :", 7, 248, 80, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 90, 246, 100, 120, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kNoRouteAway, ControlKind::kCheck, "No Route Away", 196, 247, 64, 10, plat::kCsHidden),
        Ctl(kAdd, ControlKind::kButton, "&Add", 264, 245, 40, 14),
        Ctl(kDeleteAll, ControlKind::kButton, "Delete A&ll", 308, 245, 50, 14),
        Ctl(kDestination, ControlKind::kStatic, "", 90, 264, 320, 8),
        Ctl(-1, ControlKind::kStatic, "Modifications will NOT be applied to currently executing strategies.", 7, 282,
            300, 8),
        Ctl(kSave, ControlKind::kButton, "&Save Strategy", 120, 306, 70, 16, plat::kCsDefault),
        Ctl(kClear, ControlKind::kButton, "Clear Screen", 196, 306, 60, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 262, 306, 60, 16),
    };
    t.controls.insert(t.controls.end(), tail.begin(), tail.end());
    return t;
  }();
  return tmpl;
}

// A pasted template takes precedence over a lookup by name. It stays owned by the caller's
// unique_ptr until OnSaveStrategy moves it to the manager, so that pointer must outlive the
// dialog, and cancelling leaves it with the caller. A null m_template makes the save create a new
// template.
CStrategyMaxShow::CStrategyMaxShow(plat::WindowServices &services, StrategyTemplateDesk &desk,
                                   StrategyRouteChoices &routes, const std::string &name,
                                   std::unique_ptr<StrategyTemplate> *pasted)
    : CDialogModel(services, Template()), m_desk(desk), m_routes(routes), m_pasted(pasted) {
  if (pasted && *pasted)
    m_template = pasted->get();
  else if (StrategyTemplateManager *manager = desk.TemplateManager(); manager && !name.empty())
    m_template = manager->FindTemplate(name);
  OnCommand(kSave, [this] { OnSaveStrategy(); });
  OnCommand(kClear, [this] { OnClearScreen(); });
  OnCommand(kAdd, [this] { AddDestination(); });
  OnCommand(kDeleteAll, [this] { Surface().SetText(kDestination, ""); });
  OnCommand(
      kRoute, [this] { OnRouteChosen(); }, plat::kCbnSelChange);
}

CStrategyMaxShow::~CStrategyMaxShow() = default;

bool CStrategyMaxShow::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // Emptied first because MaxShowBox returns the first match: a box left from an earlier run would
  // hide the new one with the same id.
  m_numbers.clear();
  // Every numeric control has to be in this list. For one that is missing, ShowForm would skip its
  // value, ReadForm would read 0, and OnClearScreen would dereference null.
  for (int id : {kFixedQuantity, kRandomLow, kRandomHigh, kDelayLow, kDelayHigh, kCents0, kShares0, kCents1, kShares1,
                 kCents2, kShares2}) {
    auto box = std::make_unique<CQuantityEdit>(Services());
    box->Attach(*this, id);
    m_numbers.push_back(std::move(box));
  }
  s.ResetContent(kRoute);
  // The blank row lets the user pick no route; OnRouteChosen ignores it.
  s.AddString(kRoute, "");
  for (const std::string &name : StrategyEditorRouteNames(m_routes))
    s.AddString(kRoute, name);
  // With nothing selected, AddDestination returns at once, so Add has no effect until a row is
  // picked.
  s.SetCurSel(kRoute, -1);
  s.Show(kNoRouteAway, false);
  // Comes last because ShowForm writes its numbers through the boxes attached above.
  if (m_template)
    ShowForm(LoadMaxShowForm(*m_template));
  return true;
}

namespace {

// Finds the attached box for a control id, or null when there is none.
CQuantityEdit *MaxShowBox(std::vector<std::unique_ptr<CQuantityEdit>> &boxes, int id) {
  for (auto &box : boxes)
    if (box->GetDlgCtrlID() == id)
      return box.get();
  return nullptr;
}

} // namespace

// Fills a freshly opened dialog. It ticks controls but never unticks them, so calling it over a
// form already in use would leave old ticks standing.
void CStrategyMaxShow::ShowForm(const MaxShowForm &form) {
  plat::ControlSurface &s = Surface();
  auto check = [&](int id, bool on) {
    if (on)
      s.SetCheck(id, plat::kBstChecked);
  };
  auto number = [&](int id, int32_t value) {
    if (CQuantityEdit *box = MaxShowBox(m_numbers, id))
      box->SetValue(value);
  };
  s.SetText(kName, form.name);
  s.SetText(kDescription, form.description);
  for (size_t n = 0; n < 3; ++n) {
    check(kDiscretionBoxes[n], form.discretion[n]);
    number(kCentsBoxes[n], form.cents[n]);
    number(kSharesBoxes[n], form.shares[n]);
  }
  check(kFixed, form.fixed);
  // Numbers of an amount choice that is off are not written, so its boxes stay as they opened. The
  // discretion numbers above are written whether ticked or not.
  if (form.fixed)
    number(kFixedQuantity, form.fixedQuantity);
  check(kRandom, form.random);
  if (form.random) {
    number(kRandomLow, form.randomLow);
    number(kRandomHigh, form.randomHigh);
  }
  check(kDontShow, form.dontShow);
  check(kReloadEvery, form.reloadEvery);
  check(kReloadCompleted, form.reloadCompleted);
  check(kReloadDelayed, form.reloadDelayed);
  if (form.reloadDelayed) {
    number(kDelayLow, form.delayLow);
    number(kDelayHigh, form.delayHigh);
  }
  if (!form.destination.empty())
    s.SetText(kDestination, form.destination);
}

// Takes the numbers of all choices, including those that are off; the checks pass over them and
// WriteMaxShowSettings replaces them with 0. It only reads, so it can be called repeatedly.
MaxShowForm CStrategyMaxShow::ReadForm() {
  plat::ControlSurface &s = Surface();
  auto checked = [&](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  auto number = [&](int id) {
    CQuantityEdit *box = MaxShowBox(m_numbers, id);
    return box ? MaxShowWhole(box->GetValue(), id) : 0;
  };
  MaxShowForm form;
  form.name = s.GetText(kName);
  form.description = s.GetText(kDescription);
  form.fixed = checked(kFixed);
  form.random = checked(kRandom);
  form.dontShow = checked(kDontShow);
  form.fixedQuantity = number(kFixedQuantity);
  form.randomLow = number(kRandomLow);
  form.randomHigh = number(kRandomHigh);
  form.reloadEvery = checked(kReloadEvery);
  form.reloadCompleted = checked(kReloadCompleted);
  form.reloadDelayed = checked(kReloadDelayed);
  form.delayLow = number(kDelayLow);
  form.delayHigh = number(kDelayHigh);
  for (size_t n = 0; n < 3; ++n) {
    form.discretion[n] = checked(kDiscretionBoxes[n]);
    form.cents[n] = number(kCentsBoxes[n]);
    form.shares[n] = number(kSharesBoxes[n]);
  }
  form.destination = s.GetText(kDestination);
  return form;
}

void CStrategyMaxShow::Refuse(const MaxShowRefusal &refusal) {
  // The message box is modal, so the focus moves only after the user has closed it.
  MessageBox(refusal.message, kMaxShowCaption, plat::kMbOk);
  Surface().SetFocus(refusal.focus);
}

std::optional<MaxShowRefusal> CStrategyMaxShow::CheckName(const std::string &name, const std::string &description) {
  if (name.empty())
    return MaxShowRefusal{"Please enter a file name.", kName};
  // The stored form serves the rule check and the duplicate search below, so it has to be worked
  // out before either.
  const std::optional<std::string> stored = MaxShowStoredName(name);
  if (!stored)
    return MaxShowRefusal{kMaxShowNameRule, kName};
  // Compared as the template would store the name: two typed names that
  // store alike would share one file.
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  // Without a manager there is no list to search, and the duplicate check is skipped.
  StrategyTemplate *other = manager ? manager->FindTemplate(*stored) : nullptr;
  // Finding the template being edited is no clash, so it can be saved again under its own name.
  if (other && other != m_template)
    return MaxShowRefusal{
        "There's a currently a strategy template with this name.  Please enter a different file name.", kName};
  // The description goes into the settings record as it is written.
  if (description.find_first_of("<>") != std::string::npos)
    return MaxShowRefusal{kMaxShowDescriptionRule, kDescription};
  return std::nullopt;
}

bool CStrategyMaxShow::ValidateInput() {
  plat::ControlSurface &s = Surface();
  const std::string name = MaxShowTrimUpper(s.GetText(kName));
  // The cleaned name goes back into the box before the form is read. OnSaveStrategy reads the
  // controls again after this check, and so stores the very name that was checked.
  s.SetText(kName, name);
  const MaxShowForm form = ReadForm();
  std::optional<MaxShowRefusal> refusal = CheckName(name, form.description);
  // Settings are checked only once the name and description have passed, so at most one message
  // appears.
  if (!refusal)
    refusal = CheckMaxShowSettings(form);
  if (refusal) {
    Refuse(*refusal);
    return false;
  }
  return true;
}

// The order matters: check the input, fill the template, hand it to the manager, write its file,
// and only then remove a file under the old name. The dialog closes only after a successful write.
void CStrategyMaxShow::OnSaveStrategy() {
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  if (!manager)
    return;
  // Branch code and trader id joined by an underscore, for instance "B1_T7".
  const std::string author = m_desk.BranchCode() + "_" + m_desk.TraderId();
  // An author already stamped is replaced by ours; an unstamped template
  // stays unstamped.
  if (m_template) {
    const std::string stamped = m_template->GetAuthoredBy();
    if (!stamped.empty() && stamped != author)
      m_template->SetAuthoredBy(author);
  }
  if (!ValidateInput())
    return;
  std::unique_ptr<StrategyTemplate> made;
  if (!m_template) {
    made = std::make_unique<StrategyTemplate_MaxShow>(manager);
    made->SetAuthoredBy(author);
    m_template = made.get();
  }
  const MaxShowForm form = ReadForm();
  // Must be taken before SetName overwrites it, as it is the only record of which file to delete
  // after a rename.
  const std::string old = m_template->GetName();
  if (!m_template->SetName(form.name)) {
    // The checks passed this name: a refusal here is the setter's rule
    // having changed under them, and nothing is written.
    Refuse({kMaxShowNameRule, kName});
    return;
  }
  m_template->SetDescription(form.description);
  WriteMaxShowSettings(form, *m_template);
  // From here the template is the manager's, written or not.
  if (made)
    manager->AddTemplate(std::move(made));
  else if (m_pasted && *m_pasted)
    manager->AddTemplate(std::move(*m_pasted));
  // On failure the dialog stays open with the typed values. A template made here is already in
  // m_template, so the next try saves that one and does not create a second.
  if (manager->SaveTemplate(*m_template) == -1) {
    MessageBox(kNotSaved, kMaxShowCaption, plat::kMbOk | plat::kMbIconError);
    return;
  }
  // Read back from the template because SetName may store a name differently from how it was
  // typed; comparing the typed text could mistake an unchanged name for a rename.
  const std::string saved = m_template->GetName();
  // The old file goes only when it is another file than the one just
  // written; a stand-in of the old name lets the manager delete it (and
  // log a failure) without touching its list.
  if (!old.empty() && old != saved) {
    StrategyTemplate previous(manager);
    // The property is set directly, without SetName, so the name rule has no say over an old name.
    previous.SetTextProperty("$$Name", old);
    // The result is dropped on purpose: the new file is already written, so a failed deletion does
    // not keep the dialog open.
    static_cast<void>(manager->RemoveAndDeleteFile(previous, nullptr));
  }
  EndDialog(plat::kIdOk);
}

// Resets controls only; the template keeps its values until a save. When an existing template is
// being edited its name stays in the box. The number boxes are used without a null test, which
// relies on OnInitDialog having attached them all.
void CStrategyMaxShow::OnClearScreen() {
  plat::ControlSurface &s = Surface();
  if (!m_template)
    s.SetText(kName, "");
  s.SetText(kDescription, "");
  for (size_t n = 0; n < 3; ++n) {
    s.SetCheck(kDiscretionBoxes[n], plat::kBstUnchecked);
    MaxShowBox(m_numbers, kCentsBoxes[n])->SetValue(0);
    MaxShowBox(m_numbers, kSharesBoxes[n])->SetValue(0);
  }
  for (int id : {kFixedQuantity, kRandomLow, kRandomHigh, kDelayLow, kDelayHigh})
    MaxShowBox(m_numbers, id)->SetValue(0);
  for (int id : {kFixed, kRandom, kDontShow, kReloadEvery, kReloadCompleted, kReloadDelayed})
    s.SetCheck(id, plat::kBstUnchecked);
}

void CStrategyMaxShow::OnRouteChosen() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kRoute);
  const std::string route = picked < 0 ? std::string() : s.GetItemText(kRoute, picked);
  if (route.empty())
    return;
  // No Route Away is offered only for a route that resolves with its exchange field set. Each such
  // pick resets the tick from the desk-wide default, discarding what the user set for the previous
  // route.
  if (m_routes.ResolveRoute(route, false).exchange) {
    s.Show(kNoRouteAway, true);
    s.SetCheck(kNoRouteAway, m_routes.RouteAwayByDefault() ? plat::kBstChecked : plat::kBstUnchecked);
  } else {
    // The tick is cleared as well as hidden because AddDestination reads it regardless of
    // visibility; a leftover tick would put "*" on a route that does not offer the option.
    s.SetCheck(kNoRouteAway, plat::kBstUnchecked);
    s.Show(kNoRouteAway, false);
  }
}

// Changes only the text on screen. The template receives the list when OnSaveStrategy reads the
// form, so cancelling drops the additions.
void CStrategyMaxShow::AddDestination() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kRoute);
  if (picked < 0)
    return;
  const std::string route = s.GetItemText(kRoute, picked);
  const std::optional<std::string> added =
      AddStrategyDestination(s.GetText(kDestination), route, s.GetCheck(kNoRouteAway) == plat::kBstChecked);
  if (!added) {
    MessageBox(kAlreadyAdded, kMaxShowCaption, plat::kMbOk);
    return;
  }
  s.SetText(kDestination, *added);
}

// ---- the kind

namespace {

// Blocks until the dialog closes, so the editor can live on the stack. The code is kIdOk after a
// successful save.
WindowAnswer<std::string> RunMaxShowTemplateEditor(WindowContext &context, const StrategyEditorRequest &request) {
  CStrategyMaxShow editor(context.services, *context.Find<StrategyTemplateDesk>(),
                          *context.Find<StrategyRouteChoices>(), request.name, request.pasted);
  return {.opened = true, .code = editor.DoModal(context.owner)};
}

} // namespace

void RegisterMaxShowTemplateEditorWindows(WindowKinds &kinds) {
  // The needs list names the same two views that RunMaxShowTemplateEditor dereferences without a
  // null test. A further view used there has to be added here too.
  kinds.Add(kMaxShowTemplateEditorKind,
            {.open = &RunMaxShowTemplateEditor, .needs = NeedsViews<StrategyTemplateDesk, StrategyRouteChoices>()});
}

} // namespace qel

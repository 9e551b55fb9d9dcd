/*
 * Loads stored settings into a dialog's controls, polices combinations of check boxes as the user
 * clicks, and writes the settings back on OK. The constructor ties control ids to handlers,
 * OnInitDialog fills the controls, and from then on the controls themselves hold the state until
 * OnOK reads them; m_agreed is the one answer remembered beside them. OnOK writes nothing until
 * ValidateEntries has passed, and it relies on that call having put the trimmed branch back into
 * its control. A second, smaller dialog shows a minimum version and opens the upgrade address on
 * request.
 */
#include "app/foundation/windows/NewUserSettings.h"

#include <cctype>

#include "app/foundation/windows/DeploymentSettings.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kAgreement =
    "Usage of market data is subject to the market data agreements published by the respective market centers.  By "
    "agreeing to receive market data, you are subject to the terms and conditions of the respective agreements.  You "
    "will likely incur charges for the usage of market data.";

// Pairs a check box with the settings key behind it. The strings are plain char pointers, so a
// section has to be compared through std::string; == on the pointers would compare addresses.
struct FlagBox {
  int id;
  const char *section;
  const char *key;
};

// The fourteen stored boxes in the order the document takes them.
constexpr FlagBox kStoredBoxes[] = {
    {CNewUserSettings::kLevel1Us, "Rir", "ShowQuotes"},
    {CNewUserSettings::kLevel1Otc, "Rir", "ShowOTCMarketsL1"},
    {CNewUserSettings::kLevel1Canada, "Rir", "ShowCanadaLevel1"},
    {CNewUserSettings::kLevel1Foreign, "Rir", "ShowForeignLevel1"},
    {CNewUserSettings::kLevel2, "Rir", "ShowPointNClick"},
    {CNewUserSettings::kArcaBook, "PointNClick", "ArcaBook"},
    {CNewUserSettings::kNasdaqBook, "PointNClick", "NsdqBook"},
    {CNewUserSettings::kTorontoBook, "PointNClick", "TorontoBook"},
    {CNewUserSettings::kMexicoBook, "PointNClick", "MexicanBook"},
    {CNewUserSettings::kOtcBook, "PointNClick", "PinkBook"},
    {CNewUserSettings::kOptionQuotes, "Rir", "ShowOptionQuotes"},
    {CNewUserSettings::kFxQuotes, "Rir", "ShowFXQuotes"},
    {CNewUserSettings::kCboeIndex, "Rir", "ShowSpxIndexQuotes"},
    {CNewUserSettings::kNasdaqIndex, "Rir", "ShowNasdaqIndexQuotes"},
};

// Boxes whose click needs nothing beyond the agreement question. The two Level 1 boxes and the two
// books that depend on each other are left out, because their own handlers in the constructor call
// AgreementRule first.
constexpr int kAgreementBoxes[] = {
    CNewUserSettings::kLevel1Us,      CNewUserSettings::kLevel2,     CNewUserSettings::kOptionQuotes,
    CNewUserSettings::kLevel1Foreign, CNewUserSettings::kFxQuotes,   CNewUserSettings::kArcaBook,
    CNewUserSettings::kNasdaqBook,    CNewUserSettings::kMexicoBook, CNewUserSettings::kCboeIndex,
    CNewUserSettings::kNasdaqIndex,   CNewUserSettings::kIexTops};

// Takes the sink's place in OnOK when the dialog was built without one; each flag goes to the
// settings at once.
class IniFlagsSink : public QuoteDisplayFlagsSink {
public:
  void SetShowFlag(const std::string &section, const std::string &key, bool on) override {
    dov::WriteIniInt(section, key, on ? 1 : 0);
  }
};

// True for an empty string too, so a caller that needs text must test for that first, as
// ValidateEntries does.
bool IsAlnum(const std::string &text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return false;
  // The cast above matters for bytes beyond 127: where char is signed they would be negative,
  // which isalnum does not accept.
  return true;
}

} // namespace

const plat::DialogTemplate &CNewUserSettings::Template() {
  // Built on the first call and kept for the life of the program, so the reference handed to the
  // base class stays valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Settings";
    t.cx = 340;
    t.cy = 226;
    // Hidden boxes can still carry data: kArcaBook, for instance, is loaded by OnInitDialog and
    // stored by OnOK, so its flag passes through a control the user never sees.
    const uint32_t hidden = plat::kCsHidden | plat::kCsDisabled;
    // In a caption a single & marks the access key and && shows one ampersand. Handlers find
    // controls by id, so an entry's id must match the enum; -1 is used for labels and frames that
    // no code addresses.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Branch", 10, 9, 36, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 50, 7, 40, 12, plat::kCsUpper | plat::kCsAutoScroll),
        Ctl(-1, ControlKind::kGroup, "Router", 7, 24, 326, 62),
        Ctl(-1, ControlKind::kStatic, "Primary", 14, 38, 38, 8),
        Ctl(kPrimary, ControlKind::kCombo, "", 55, 36, 130, 80, plat::kCsUpper),
        Ctl(kPrimarySite, ControlKind::kStatic, "", 192, 38, 95, 8),
        Ctl(-1, ControlKind::kStatic, "Backup", 14, 54, 38, 8),
        Ctl(kBackup, ControlKind::kCombo, "", 55, 52, 130, 80, plat::kCsUpper),
        Ctl(kBackupSite, ControlKind::kStatic, "", 192, 54, 95, 8),
        Ctl(-1, ControlKind::kStatic, "Tertiary", 14, 70, 38, 8),
        Ctl(kTertiary, ControlKind::kCombo, "", 55, 68, 130, 80, plat::kCsUpper),
        Ctl(kTertiarySite, ControlKind::kStatic, "", 192, 70, 95, 8),
        Ctl(-1, ControlKind::kGroup, "Quotes", 7, 90, 180, 110),
        Ctl(kLevel1Us, ControlKind::kCheck, "Level 1 Stock Quotes - US (NYSE && Nasdaq)", 12, 100, 172, 10),
        Ctl(kLevel1Otc, ControlKind::kCheck, "Level 1 Stock Quotes - OTC Markets", 12, 111, 172, 10),
        Ctl(kLevel1Canada, ControlKind::kCheck, "Level 1 Stock Quotes - Canada", 12, 122, 172, 10),
        Ctl(kLevel1Foreign, ControlKind::kCheck, "Level 1 Stock Quotes (Foreign, non-Canada)", 12, 133, 172, 10),
        Ctl(kLevel2, ControlKind::kCheck, "Level 2 Stock Quotes", 12, 144, 172, 10),
        Ctl(kOptionQuotes, ControlKind::kCheck, "Option Quotes", 12, 155, 172, 10),
        Ctl(kFxQuotes, ControlKind::kCheck, "FX Quotes", 12, 166, 172, 10),
        Ctl(kCboeIndex, ControlKind::kCheck, "CBOE Index Quotes", 22, 177, 130, 10),
        Ctl(kNasdaqIndex, ControlKind::kCheck, "NASDAQ Index Quotes", 22, 188, 130, 10, hidden),
        Ctl(-1, ControlKind::kGroup, "Books", 192, 90, 141, 110),
        Ctl(kArcaBook, ControlKind::kCheck, "ARCA Book", 198, 100, 130, 10, hidden),
        Ctl(kNasdaqBook, ControlKind::kCheck, "NASDAQ Book", 198, 111, 130, 10, hidden),
        Ctl(kTorontoBook, ControlKind::kCheck, "Toronto && Venture Books", 198, 122, 130, 10),
        Ctl(kMexicoBook, ControlKind::kCheck, "Mexico Book", 198, 133, 130, 10),
        Ctl(kOtcBook, ControlKind::kCheck, "OTC Markets Book", 198, 144, 130, 10),
        Ctl(kIexTops, ControlKind::kCheck, "IEX Top of Book", 198, 155, 130, 10, hidden),
        Ctl(kNyseOpenBook, ControlKind::kCheck, "NYSE OpenBook", 198, 166, 130, 10, hidden),
        Ctl(kBatsUsBook, ControlKind::kCheck, "BATS US Book", 198, 177, 130, 10, hidden),
        Ctl(kBatsEuropeBook, ControlKind::kCheck, "BATS Europe Book", 198, 188, 130, 10, hidden),
        Ctl(plat::kIdOk, ControlKind::kButton, "&Continue", 222, 206, 52, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "E&xit", 281, 206, 52, 14),
    };
    return t;
  }();
  return tmpl;
}

// The sink is not owned and may be null; one that is given must stay alive until OnOK has run.
CNewUserSettings::CNewUserSettings(plat::WindowServices &services, QuoteDisplayFlagsSink *sink)
    : CDialogModel(services, Template()), m_sink(sink) {
  // Selecting, typing and leaving the field all refresh the site label. The lambdas capture the id
  // by value because the loop variable is gone by the time they run.
  for (int combo : {kPrimary, kBackup, kTertiary})
    for (int code : {plat::kCbnSelChange, plat::kCbnEditChange, plat::kCbnKillFocus})
      OnCommand(
          combo, [this, combo] { OnRouterMachineChanged(combo); }, code);
  for (int box : kAgreementBoxes)
    OnCommand(box, [this, box] { AgreementRule(box); });
  OnCommand(kTorontoBook, [this] {
    DependentBook(kTorontoBook, kLevel1Canada,
                  "Toronto & Venture Books requires Canadian Level 1 quotes.\nDo you "
                  "wish to enable it?");
  });
  OnCommand(kOtcBook, [this] {
    DependentBook(kOtcBook, kLevel1Otc,
                  "OTC Markets Book requires OTC Markets Level 1 quotes.\nDo you wish to "
                  "enable it?");
  });
  // AgreementRule returns true both for an accepted tick and for a box just cleared, so the second
  // test singles out the clearing. Clearing Canadian Level 1 then takes the Toronto book with it,
  // as that book requires it; the OTC handler below works the same way.
  OnCommand(kLevel1Canada, [this] {
    if (AgreementRule(kLevel1Canada) && !Checked(kLevel1Canada))
      Surface().SetCheck(kTorontoBook, plat::kBstUnchecked);
  });
  OnCommand(kLevel1Otc, [this] {
    if (AgreementRule(kLevel1Otc) && !Checked(kLevel1Otc))
      Surface().SetCheck(kOtcBook, plat::kBstUnchecked);
  });
}

// The qel:: prefix is needed: without it the name would find this member and the call would
// recurse without end.
std::string CNewUserSettings::GetRouterSiteName(const std::string &machine) { return qel::GetRouterSiteName(machine); }

bool CNewUserSettings::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const std::vector<std::string> hosts = GetRouterHostNames();
  for (int combo : {kPrimary, kBackup, kTertiary})
    for (const std::string &host : hosts)
      s.AddString(combo, host);
  const std::pair<int, const char *> machines[] = {
      {kPrimary, "RTR_MACHINE"}, {kBackup, "BACKUP_RTR_MACHINE"}, {kTertiary, "BACKUP_RTR_MACHINE_2"}};
  const int sites[] = {kPrimarySite, kBackupSite, kTertiarySite};
  // The two arrays run in parallel: entry i of sites is the label beside the combo in entry i of
  // machines.
  for (size_t i = 0; i < 3; ++i) {
    const std::string machine = dov::GetIniString("Router", machines[i].second, "");
    s.SetText(machines[i].first, machine);
    s.SetText(sites[i], GetRouterSiteName(machine));
  }
  s.SetText(kBranch, dov::GetIniString("Rir", "Branch", ""));
  // A missing key counts as 0 and leaves the box clear; any nonzero number ticks it.
  const auto load = [&](int id, const char *section, const char *key) {
    s.SetCheck(id, dov::GetIniInt(section, key, 0) != 0 ? plat::kBstChecked : plat::kBstUnchecked);
  };
  // The boxes that depend on no other come first, since the two tests below read kLevel2 and
  // kFxQuotes back from the controls. The books and the two index boxes wait for those answers.
  for (const FlagBox &box : kStoredBoxes)
    if (std::string(box.section) == "Rir" && box.id != kCboeIndex && box.id != kNasdaqIndex)
      load(box.id, box.section, box.key);
  // With Level 2 off the stored book flags are not read. A book key holding 1 then shows as a
  // clear box, and OnOK stores it as 0 unless the user ticks it.
  if (Checked(kLevel2)) {
    for (const FlagBox &box : kStoredBoxes) {
      if (std::string(box.section) != "PointNClick")
        continue;
      s.Enable(box.id, true);
      load(box.id, box.section, box.key);
    }
  }
  if (Checked(kFxQuotes)) {
    // Enabling shows nothing that the template hides.
    s.Enable(kCboeIndex, true);
    s.Enable(kNasdaqIndex, true);
    load(kCboeIndex, "Rir", "ShowSpxIndexQuotes");
    load(kNasdaqIndex, "Rir", "ShowNasdaqIndexQuotes");
  }
  s.SetIcon(4);
  s.SetTopMost(true);
  return true;
}

// The name is taken from the list's selection, not from the text typed. With nothing selected the
// index is negative and the site is looked up for an empty name.
void CNewUserSettings::OnRouterMachineChanged(int combo) {
  const int site = combo == kPrimary ? kPrimarySite : combo == kBackup ? kBackupSite : kTertiarySite;
  const int selection = Surface().GetCurSel(combo);
  const std::string machine = selection < 0 ? std::string() : Surface().GetItemText(combo, selection);
  Surface().SetText(site, GetRouterSiteName(machine));
}

// Clearing a box passes without a question. One OK sets m_agreed and covers every later tick in
// this dialog object; after a refusal the flag stays false, so the next tick asks again.
bool CNewUserSettings::AgreementRule(int box) {
  if (!Checked(box) || m_agreed)
    return true;
  const int answer = MessageBox(kAgreement, "QEL", plat::kMbOkCancel | plat::kMbIconInformation | plat::kMbSystemModal);
  if (answer == plat::kIdOk) {
    m_agreed = true;
    return true;
  }
  Surface().SetCheck(box, plat::kBstUnchecked);
  return false;
}

// Keeps a book from being ticked without its Level 1 box. Ticking Toronto while Canada is clear
// asks: Yes ticks Canada as well, any other answer clears Toronto. A declined agreement has
// already cleared the book, so the second question is skipped.
void CNewUserSettings::DependentBook(int book, int level1, const char *question) {
  if (!AgreementRule(book))
    return;
  if (Checked(level1))
    return;
  // Asked on every click while the level-1 box is clear, a clearing one too.
  if (MessageBox(question, "QEL", plat::kMbYesNo | plat::kMbIconInformation | plat::kMbSystemModal) == plat::kIdYes)
    Surface().SetCheck(level1, plat::kBstChecked);
  else
    Surface().SetCheck(book, plat::kBstUnchecked);
}

// Stops at the first entry that fails, shows its message and puts the focus on that control, so
// the user sees one complaint at a time.
bool CNewUserSettings::ValidateEntries() {
  plat::ControlSurface &s = Surface();
  const uint32_t error_box = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  const auto refuse = [&](const char *text, int focus, uint32_t kind) {
    MessageBox(text, "QEL", kind);
    s.SetFocus(focus);
    return false;
  };
  const std::string branch = TrimWhite(s.GetText(kBranch));
  if (branch.empty())
    return refuse("You must specify a branch.", kBranch, error_box);
  // The length is taken after trimming: " AB12 " counts as four characters and passes, "ABCDE" is
  // refused.
  if (branch.size() > 4)
    return refuse("Maximum Branch length exceeded.", kBranch, error_box);
  if (!IsAlnum(branch))
    return refuse("Invalid Branch is entered.  Branch may only contain letters and numbers.", kBranch, error_box);
  // OnOK reads the branch from the control again without trimming it, so the trimmed text has to
  // be put back here.
  s.SetText(kBranch, branch);
  const std::string primary = TrimWhite(s.GetText(kPrimary));
  if (primary.empty())
    return refuse("You must specify a primary router machine.", kPrimary, error_box);
  const std::string backup = s.GetText(kBackup);
  if (!backup.empty() && backup == primary)
    return refuse("Backup Router Machine must be different than the Primary Router Machine.", kBackup, plat::kMbOk);
  return true;
}

// A refused entry returns before the first write and before EndDialog, so the dialog stays open
// with the settings untouched.
void CNewUserSettings::OnOK() {
  if (!ValidateEntries())
    return;
  plat::ControlSurface &s = Surface();
  const std::string branch = s.GetText(kBranch);
  dov::WriteIniString("Rir", "Branch", branch);
  // A view of "ALL" is kept; any other value, a missing one included, is replaced by the branch.
  if (dov::GetIniString("Rir", "QueToView", "") != "ALL")
    dov::WriteIniString("Rir", "QueToView", branch);
  struct RouterKeys {
    int combo;
    const char *key;
    std::vector<const char *> companions;
  };
  const RouterKeys routers[] = {
      {kPrimary, "RTR_MACHINE", {"QUOTE_MACHINE", "PRIMARY_CREDITLIMIT_MACHINE"}},
      {kBackup, "BACKUP_RTR_MACHINE", {"QUOTE_MACHINE_BACKUP", "BACKUP_CREDITLIMIT_MACHINE"}},
      {kTertiary, "BACKUP_RTR_MACHINE_2", {"QUOTE_MACHINE_BACKUP_2"}},
  };
  for (const RouterKeys &r : routers) {
    const std::string machine = TrimWhite(s.GetText(r.combo));
    dov::WriteIniString("Router", r.key, machine);
    // Companion keys are only filled in when empty. If QUOTE_MACHINE already holds "Q1", changing
    // the primary router rewrites RTR_MACHINE and leaves "Q1" alone.
    for (const char *companion : r.companions)
      if (dov::GetIniString("Router", companion, "").empty())
        dov::WriteIniString("Router", companion, machine);
  }
  // Declared outside the choice below so that the reference stays valid throughout the loop.
  IniFlagsSink direct;
  QuoteDisplayFlagsSink &sink = m_sink ? *m_sink : direct;
  // Clear boxes are passed on as well, so that a flag switched off replaces an earlier 1.
  for (const FlagBox &box : kStoredBoxes)
    sink.SetShowFlag(box.section, box.key, Checked(box.id));
  EndDialog(plat::kIdOk);
}

// ---- The upgrade-required box.

const plat::DialogTemplate &CQelUpgradeRequired::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL upgrade required";
    t.cx = 200;
    t.cy = 80;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "The minimum required version of QEL is", 10, 10, 180, 8),
        Ctl(kVersion, ControlKind::kStatic, "", 10, 22, 180, 8),
        Ctl(kLink, ControlKind::kLink, "Click here to upgrade QEL", 10, 38, 180, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 75, 58, 50, 14, plat::kCsDefault),
    };
    // Index 2 is the kLink entry of the list above; the two must be kept in step if controls are
    // added or reordered.
    t.controls[2].tooltip = "Click here to upgrade QEL";
    return t;
  }();
  return tmpl;
}

CQelUpgradeRequired::CQelUpgradeRequired(plat::WindowServices &services, std::string minimum_version)
    : CDialogModel(services, Template()), m_minimumVersion(std::move(minimum_version)) {
  // The address is looked up at each click, and an empty one opens nothing.
  OnCommand(kLink, [this] {
    const std::string address = GetUpgradeAddress();
    if (!address.empty())
      Services().shell().Open(address, GetSafeHwnd());
  });
}

bool CQelUpgradeRequired::OnInitDialog() {
  CDialogModel::OnInitDialog();
  Surface().SetText(kVersion, m_minimumVersion);
  return true;
}

// Returning true uses the key press up before the default button or Escape handling can close the
// box. Other messages, key releases included, yield false.
bool CQelUpgradeRequired::PreTranslateMessage(const plat::KeyMessage &message) {
  return message.message == plat::kWmKeyDown &&
         (message.virtual_key == plat::kVkReturn || message.virtual_key == plat::kVkEscape);
}

} // namespace qel

/*
 * Loads, shows and stores the notification settings: confirmations, popups, beeps, the sounds for
 * reports, the sound filters for master orders and the credit warning. The page model works
 * without a window: Load turns stored settings into a NotificationsFields, and Apply writes one
 * back while passing the changes on to the station view. CPageNotifications fills its controls
 * from Load, gathers them again in Read and hands the result to Apply. The filter rows are the
 * exception, as they live in m_filters, which the handlers edit directly and the list view draws
 * from. Nothing is stored until Apply or OK.
 */
#include "app/ui/windows/NotificationsPage.h"

#include <algorithm>
#include <limits>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The boxes accept the whole int32 range and not just 0 and 1, since Load counts anything other
// than 0 as ticked.
constexpr int32_t kNotificationsIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kNotificationsIntMax = std::numeric_limits<int32_t>::max();

// The keys of the boxes, in NotificationBox order.
struct NotificationsBoxRow {
  const char *section;
  const char *key;
  const char *fallback;
};
// A box's enum value is its index here, so a new box needs its row at the same position as its
// enumerator. A row too few would still compile and leave null pointers in the last one.
constexpr std::array<NotificationsBoxRow, kNotificationBoxCount> kNotificationsBoxRows = {{
    {"Rir", "ConfirmOrderTransmit", "1"},
    {"Rir", "ConfirmOrderChangeTB", nullptr}, // defaults to the confirm-order box
    {"Rir", "ConfirmSweepAndCrossOrder", "1"},
    {"Input", "ConfirmCancel", "1"},
    {"Input", "BeepOnReport", "1"},
    {"Input", "BeepOnMasterAck", "0"},
    {"MasterOrder", "BeepOnCancelOrChange", "0"},
    {"Input", "ShowRejPopUp", "1"},
    {"Input", "ShowDupPopUp", "1"},
    {"Input", "ShowBustedPopUp", "1"},
    {"Rir", "PopUpOrdersAway", "0"},
    {"Rir", "ShowMasterOrderPopup", "0"},
    {"Input", "ShowExecutedPopup", "0"},
    {"Input", "ShowMasterExecutedPopup", "0"},
    {"Input", "ShowReportAlert", "1"},
    {"Input", "ReportFlash", "1"},
    {"Rir", "ShareEnvironment", "0"},
    {"Input", "AutoMoveToDone", "0"},
    {"Input", "AutoMoveToCancel", "0"},
    {"Input", "RememberConfirmOrderPos", "1"},
}};

// A fallback passed in wins over the one in the table. Load uses this for the box whose default
// depends on another box; Apply passes null because it only writes.
NumberSettingRow NotificationsBoxSetting(int box, const char *fallback) {
  const NotificationsBoxRow &row = kNotificationsBoxRows[static_cast<size_t>(box)];
  return NumberRow(row.section, row.key, fallback ? fallback : row.fallback, kNotificationsIntMin,
                   kNotificationsIntMax);
}

// The index is the side: 0 buy, 1 sell, 2 buy for a customer branch, 3 sell for a customer branch.
// The sounds in NotificationsFields, the beep lists and the wave edits all use the same order.
constexpr std::array<const char *, 4> kNotificationsSoundKeys = {"BuySound", "SellSound", "BuyForeignSound",
                                                                 "SellForeignSound"};
// The key is left empty in this row and the next because each call supplies its own, such as
// "BuySound" or "Filter1".
constexpr TextSettingRow kNotificationsSoundRow = TextRow("Input", "");
constexpr TextSettingRow kNotificationsFilterRow = TextRow("MasterSounds", "");
constexpr TextSettingRow kNotificationsCreditRow = TextRow("Input", "CreditLimitPercent", "80");
constexpr const char *kNotificationsBeep = "Beep";
constexpr const char *kNotificationsWave = "Wave File";

// The first item that begins with the text, without regard to case; -1 when
// none does.
int NotificationsFirstBeginning(const std::vector<std::string> &items, const std::string &text) {
  // Comparing at position 0 only makes this a prefix test: "systemd" finds "SystemDefault" and "1"
  // finds "100". An empty text begins every item, so it gives 0 and not -1.
  const std::string upper = UpperCopy(text);
  for (size_t i = 0; i < items.size(); ++i)
    if (UpperCopy(items[i]).rfind(upper, 0) == 0)
      return static_cast<int>(i);
  return -1;
}

// True for an empty text as well; AddFilter calls it only when a branch was typed. The parameter
// is unsigned char because std::isalnum is undefined for negative values.
bool NotificationsIsAlnum(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

// ---- The page without its window.

const std::vector<std::string> &NotificationsPageModel::SoundNames() {
  static const std::vector<std::string> names = {"SystemAsterisk", "SystemDefault", "SystemExclamation", "SystemHand",
                                                 "SystemQuestion"};
  return names;
}

const std::vector<std::string> &NotificationsPageModel::CreditPercents() {
  static const std::vector<std::string> items = {"70", "75", "80", "85", "90", "95", "100"};
  return items;
}

// Reads Filter1, Filter2 and so on up to the first empty value, so a gap in the numbering hides
// whatever follows it. A row without exactly four pieces is skipped and does not end the list.
std::vector<NotificationSoundFilter> NotificationsPageModel::ReadFilters() {
  std::vector<NotificationSoundFilter> filters;
  for (int n = 1;; ++n) {
    const std::string value = ReadSetting(kNotificationsFilterRow, "Filter" + std::to_string(n));
    if (value.empty())
      break;
    std::vector<std::string> pieces = SplitText(value, "|", false);
    if (pieces.size() != 4)
      continue;
    // Trimming comes before the test for empty, so a branch or account made of blanks also turns
    // into kAll.
    for (std::string &piece : pieces)
      piece = TrimmedCopy(piece);
    filters.push_back({.branch = pieces[0].empty() ? kAll : pieces[0],
                       .account = pieces[1].empty() ? kAll : pieces[1],
                       .kind = pieces[2],
                       .sound = pieces[3]});
  }
  return filters;
}

// Builds the page's state from the stored settings; only the strategy-done notice comes from the
// station. Texts that match no choice come back empty, which the page shows as no selection.
NotificationsFields NotificationsPageModel::Load(NotificationsPageView &station) {
  NotificationsFields fields;
  for (int box = 0; box < kNotificationBoxCount; ++box) {
    const char *fallback = nullptr;
    // Declared outside the if because fallback points into it and is still used by the read below.
    std::string confirmOrder;
    // The toolbar confirmation follows the confirm-order box until it has a value of its own. This
    // relies on box 0 having been read in an earlier pass: with it ticked, the default is "1".
    if (box == static_cast<int>(NotificationBox::kConfirmOrderChangeTB)) {
      confirmOrder = fields.ticked[0] ? "1" : "0";
      fallback = confirmOrder.c_str();
    }
    fields.ticked[static_cast<size_t>(box)] = ReadSetting(NotificationsBoxSetting(box, fallback)) != 0;
  }
  fields.strategyDone = station.StrategyDoneNotice();

  std::array<std::string, 4> stored;
  stored[0] = ReadSetting(kNotificationsSoundRow, kNotificationsSoundKeys[0], "SystemDefault");
  stored[1] = ReadSetting(kNotificationsSoundRow, kNotificationsSoundKeys[1], "SystemAsterisk");
  // The customer-branch sounds default to the plain ones, so these two must be read after them.
  // With "SystemHand" stored for buys and nothing for the customer branch, slot 2 is "SystemHand"
  // too.
  stored[2] = ReadSetting(kNotificationsSoundRow, kNotificationsSoundKeys[2], stored[0]);
  stored[3] = ReadSetting(kNotificationsSoundRow, kNotificationsSoundKeys[3], stored[1]);
  // Only the upper-case extension marks a wave file.
  fields.waveKind = stored[0].find(".WAV") != std::string::npos;
  for (size_t i = 0; i < stored.size(); ++i) {
    // Wave texts are kept as stored. Beeps are mapped to the listed spelling, and one that is not
    // listed becomes empty, which Apply refuses for buy or sell.
    if (fields.waveKind) {
      fields.sounds[i] = stored[i];
    } else {
      const int item = NotificationsFirstBeginning(SoundNames(), stored[i]);
      fields.sounds[i] = item >= 0 ? SoundNames()[static_cast<size_t>(item)] : std::string();
    }
  }
  // A stored "90" selects "90", while "82" begins no item and leaves the field empty; Apply then
  // stores 80.
  const int credit = NotificationsFirstBeginning(CreditPercents(), ReadSetting(kNotificationsCreditRow));
  fields.creditPercent = credit >= 0 ? CreditPercents()[static_cast<size_t>(credit)] : std::string();
  fields.filters = ReadFilters();
  return fields;
}

// Checks one typed row and appends it to filters, or returns the text to show and leaves filters
// as they were. tickAll is only ever set to true, so the caller has to start it at false.
std::optional<std::string> NotificationsPageModel::AddFilter(std::vector<NotificationSoundFilter> &filters,
                                                             const std::string &typedBranch,
                                                             const std::string &typedAccount, const std::string &kind,
                                                             const std::string &sound, bool &tickAll) {
  std::string branch = TrimmedCopy(typedBranch);
  if (!branch.empty()) {
    // Lengths are measured after trimming, so blanks around a four-character branch do no harm.
    if (branch.size() > 4)
      return std::string("Maximum Branch length exceeded.");
    if (!NotificationsIsAlnum(branch))
      return std::string("Invalid Branch is entered.  Branch may only contain letters and numbers.");
  }
  std::string account = TrimmedCopy(typedAccount);
  if (!account.empty()) {
    if (account.size() > 20)
      return std::string("Maximum Customer length exceeded.");
    const bool valid = std::all_of(account.begin(), account.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
    if (!valid)
      return std::string(
          "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.");
  }
  // Blanks become kAll only after the character checks, so kAll itself does not have to pass them,
  // and before the duplicate test, which compares with rows that already hold kAll.
  if (branch.empty())
    branch = kAll;
  if (account.empty())
    account = kAll;
  // Branch and account together identify a row; kind and sound do not count. AB with account X1
  // may stand next to AB for all accounts, but a second AB for all is refused even with another
  // sound.
  const bool listed = std::any_of(filters.begin(), filters.end(), [&](const NotificationSoundFilter &f) {
    return f.branch == branch && f.account == account;
  });
  if (listed)
    return std::string("The setting with same Branch and Account exists already");
  if (branch == kAll && account == kAll)
    tickAll = true;
  if (sound.empty())
    return std::string("No sound selected");
  // The stored row separates its pieces with "|".
  if (sound.find_first_of(",|") != std::string::npos)
    return std::string("A sound may not hold ',' or '|'.");
  filters.push_back({.branch = branch, .account = account, .kind = kind, .sound = sound});
  return std::nullopt;
}

// Turns a chosen path into the form the settings hold: upper case, with each backslash doubled.
// Load recognises a wave file by ".WAV", so the upper case is needed for the choice to be read
// back as one. For example, c:\snd\ding.wav becomes C:\\SND\\DING.WAV.
std::optional<std::string> NotificationsPageModel::WaveText(const std::string &path) {
  const std::string upper = UpperCopy(path);
  const size_t slash = upper.find_last_of("\\/");
  // Only the part after the last slash of either kind is tested, so a folder with .WAV in its name
  // does not make another file pass.
  const std::string name = slash == std::string::npos ? upper : upper.substr(slash + 1);
  if (name.find(".WAV") == std::string::npos)
    return std::nullopt;
  std::string text;
  for (char c : upper) {
    text += c;
    if (c == '\\')
      text += '\\';
  }
  return text;
}

std::string NotificationsPageModel::PlayablePath(const std::string &text) {
  std::string path;
  for (size_t i = 0; i < text.size(); ++i) {
    path += text[i];
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
      ++i;
  }
  return path;
}

// Gives the station a usable number for whatever text is stored: empty counts as 80, and a text
// that does not read as 80 to 100 is logged and answered with 80 instead of being refused.
int NotificationsPageModel::CreditPercent(const std::string &text) {
  const std::string item = text.empty() ? std::string("80") : text;
  const auto percent = dov::ReadInt32InRange(item, "CreditLimitPercent", 80, 100, dov::ReadMode::kPrefix);
  if (!percent) {
    BugOutLog(2, "CPageNotifications", __LINE__, "CreditPercent() %s; the warning stays at 80",
              percent.error().Describe().c_str());
    return 80;
  }
  return *percent;
}

// Stores the fields in stages and tells the station about them as it goes. The result lists the
// keys written, in order, as "section/key", and holds a refusal text if the sounds were
// incomplete.
NotificationsPageModel::ApplyResult NotificationsPageModel::Apply(const NotificationsFields &fields,
                                                                  NotificationsPageView &station) {
  ApplyResult result;
  // Handles every box from first to last, both included, by counting through the enum values. The
  // order of NotificationBox therefore decides which boxes a call covers.
  const auto boxes = [&](NotificationBox first, NotificationBox last) {
    for (int box = static_cast<int>(first); box <= static_cast<int>(last); ++box) {
      const bool on = fields.ticked[static_cast<size_t>(box)];
      const NumberSettingRow row = NotificationsBoxSetting(box, nullptr);
      WriteSetting(row, on ? 1 : 0);
      result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
      // The remembered window position is only stored; the station has no switch set for it here.
      if (box != static_cast<int>(NotificationBox::kRememberConfirmOrderPos))
        station.SetSwitch(static_cast<NotificationBox>(box), on);
    }
  };
  const auto text = [&](const TextSettingRow &row, const std::string &key, const std::string &value) {
    WriteSetting(row, key, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + key);
  };

  // The three calls to boxes cover rows 0 to 6, 7 to 11 and 12 to 19, which is the whole table. A
  // new box is written only if it falls inside one of these ranges.
  boxes(NotificationBox::kConfirmOrder, NotificationBox::kBeepOnCancelOrChange);
  // Only the plain buy and sell sounds are required; the customer-branch ones may be empty. By
  // this point the first group of boxes is already stored and switched, so a refusal keeps those,
  // and nothing below is written.
  if (fields.sounds[0].empty() || fields.sounds[1].empty()) {
    result.refusal = fields.waveKind ? "Please select a Wave File for both Buys & Sells."
                                     : "Please select a Beep Type for both Buys & Sells.";
    return result;
  }
  for (size_t i = 0; i < kNotificationsSoundKeys.size(); ++i)
    text(kNotificationsSoundRow, kNotificationsSoundKeys[i], fields.sounds[i]);

  // Rows are numbered afresh from 1 in list order, which is how moves and deletions reach the
  // settings. Two rows give Filter1 and Filter2, and then Filter3 is written empty.
  size_t n = 0;
  for (const NotificationSoundFilter &filter : fields.filters) {
    // kAll is stored as a blank piece, the reverse of ReadFilters. The blank pieces have to
    // survive the joining, because ReadFilters drops a row that does not split into four.
    const std::vector<std::string> pieces = {filter.branch == kAll ? std::string() : filter.branch,
                                             filter.account == kAll ? std::string() : filter.account, filter.kind,
                                             filter.sound};
    text(kNotificationsFilterRow, "Filter" + std::to_string(++n), JoinTrimmedStrings(pieces, "|", false));
  }
  // An empty key ends the list; older keys after it stay unread.
  text(kNotificationsFilterRow, "Filter" + std::to_string(n + 1), "");
  // Has to follow the sound and filter keys, so that they are already stored when the station
  // reloads.
  station.ReloadSounds();

  boxes(NotificationBox::kShowRejPopUp, NotificationBox::kShowMasterOrderPopup);
  // The station is told about the strategy-done notice only when it differs from what the station
  // has.
  if (fields.strategyDone != station.StrategyDoneNotice())
    station.SetStrategyDoneNotice(fields.strategyDone);
  boxes(NotificationBox::kShowExecutedPopup, NotificationBox::kRememberConfirmOrderPos);

  // The station gets the percentage as a checked number, while the settings keep the text of the
  // chosen item.
  const std::string credit = fields.creditPercent.empty() ? std::string("80") : fields.creditPercent;
  station.SetCreditWarningPercent(CreditPercent(credit));
  text(kNotificationsCreditRow, kNotificationsCreditRow.key, credit);
  // Comes last, after the switches and the credit warning have been handed over.
  station.RefreshBlotter();
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageNotifications::Template() {
  // Built once, on the first call, and shared by every page; the constructor passes it to the base
  // class.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Notifications";
    t.cx = 420;
    t.cy = 300;
    const uint32_t up = plat::kCsUpper;
    const uint32_t hidden = plat::kCsHidden;
    // The four beep lists and four wave edits lie on the same spot, as do the filter's beep list
    // and wave edit. Selector and FilterKind choose which one is visible, so a control moved here
    // must be moved with its partners.
    t.controls = {
        Ctl(kConfirmOrder, ControlKind::kCheck, "Confirm Order", 7, 6, 90, 10),
        Ctl(kConfirmCancel, ControlKind::kCheck, "Confirm Cancel", 7, 18, 90, 10),
        Ctl(kConfirmSweep, ControlKind::kCheck, "Confirm Sweep for Cross", 7, 30, 100, 10),
        Ctl(kConfirmToolbar, ControlKind::kCheck, "Confirm Toolbar Order Change", 7, 42, 110, 10),
        Ctl(kAutoMoveToDone, ControlKind::kCheck, "Auto Move to Done", 7, 54, 90, 10),
        Ctl(kAutoMoveToCancel, ControlKind::kCheck, "Auto Move to Cancel", 7, 66, 90, 10),
        Ctl(kRememberPosition, ControlKind::kCheck, "Remember Confirm Order Position", 7, 78, 120, 10),
        Ctl(kShowReject, ControlKind::kCheck, "Show Reject Popup", 130, 6, 90, 10),
        Ctl(kShowDuplicate, ControlKind::kCheck, "Show Duplicate Popup", 130, 18, 90, 10),
        Ctl(kShowBusted, ControlKind::kCheck, "Show Busted Popup", 130, 30, 90, 10),
        Ctl(kShowAway, ControlKind::kCheck, "Show Away Order Popup", 130, 42, 90, 10),
        Ctl(kShowMaster, ControlKind::kCheck, "Show Master Order Popup", 130, 54, 100, 10),
        Ctl(kShowStrategyDone, ControlKind::kCheck, "Show Strategy Done Popup", 130, 66, 100, 10),
        Ctl(kShareEnvironment, ControlKind::kCheck, "Share Environment", 130, 78, 90, 10),
        Ctl(3723, ControlKind::kGroup, "Tarv6", 240, 4, 170, 30),
        Ctl(-1, ControlKind::kStatic, "Credit Limit Warning:", 246, 16, 80, 9),
        Ctl(kCreditPercent, ControlKind::kDropList, "", 330, 14, 40, 80),
        Ctl(-1, ControlKind::kStatic, "%", 374, 16, 10, 9),
        Ctl(2626, ControlKind::kGroup, "Reports", 7, 92, 403, 70),
        Ctl(kReportAlert, ControlKind::kCheck, "Show Alert when Minimized", 14, 104, 110, 10),
        Ctl(kReportFlash, ControlKind::kCheck, "Flash When Minimized", 14, 116, 110, 10),
        Ctl(kShowExecuted, ControlKind::kCheck, "Show Executed Popup", 14, 128, 110, 10),
        Ctl(kShowMasterExecuted, ControlKind::kCheck, "Show Master Executed Popup", 14, 140, 110, 10),
        Ctl(kBeep, ControlKind::kCheck, "Beep", 140, 104, 40, 10),
        Ctl(kSide, ControlKind::kDropList, "", 184, 102, 90, 60),
        Ctl(kKind, ControlKind::kDropList, "", 278, 102, 60, 40),
        Ctl(kBuyBeep, ControlKind::kDropList, "", 184, 120, 120, 60),
        Ctl(kSellBeep, ControlKind::kDropList, "", 184, 120, 120, 60, hidden),
        Ctl(kBuyCustomerBeep, ControlKind::kDropList, "", 184, 120, 120, 60, hidden),
        Ctl(kSellCustomerBeep, ControlKind::kDropList, "", 184, 120, 120, 60, hidden),
        Ctl(kBuyWave, ControlKind::kEdit, "", 184, 120, 160, 12, hidden),
        Ctl(kSellWave, ControlKind::kEdit, "", 184, 120, 160, 12, hidden),
        Ctl(kBuyCustomerWave, ControlKind::kEdit, "", 184, 120, 160, 12, hidden),
        Ctl(kSellCustomerWave, ControlKind::kEdit, "", 184, 120, 160, 12, hidden),
        Ctl(kFind, ControlKind::kButton, "Find...", 348, 120, 36, 13, hidden),
        Ctl(kPlay, ControlKind::kButton, ">", 388, 120, 16, 13),
        Ctl(3681, ControlKind::kGroup, "Master Order Sounds", 7, 166, 403, 108),
        Ctl(kBeepOnMasterAck, ControlKind::kCheck, "Beep on All Master Order Ack", 14, 178, 120, 10),
        Ctl(kBeepOnCancelChange, ControlKind::kCheck, "Beep on Cancel/Change Master Orders", 140, 178, 140, 10),
        Ctl(kFilterList, ControlKind::kListView, "", 14, 192, 240, 60),
        Ctl(-1, ControlKind::kStatic, "Branch", 260, 192, 40, 9),
        Ctl(kFilterBranch, ControlKind::kEdit, "", 304, 190, 40, 12, up, 4),
        Ctl(-1, ControlKind::kStatic, "Account", 260, 206, 40, 9),
        Ctl(kFilterAccount, ControlKind::kCombo, "", 304, 204, 100, 80, up),
        Ctl(-1, ControlKind::kStatic, "Type", 260, 220, 40, 9),
        Ctl(kFilterKind, ControlKind::kDropList, "", 304, 218, 60, 40),
        Ctl(-1, ControlKind::kStatic, "Sound", 260, 234, 40, 9),
        Ctl(kFilterBeep, ControlKind::kDropList, "", 304, 232, 80, 60),
        Ctl(kFilterWave, ControlKind::kEdit, "", 304, 232, 80, 12, hidden),
        Ctl(kFilterFind, ControlKind::kButton, "Find...", 304, 246, 36, 13, hidden),
        Ctl(kFilterPlay, ControlKind::kButton, ">", 388, 232, 16, 13),
        Ctl(kFilterAdd, ControlKind::kButton, "Add", 14, 256, 40, 13),
        Ctl(kFilterDelete, ControlKind::kButton, "Delete", 58, 256, 40, 13),
        Ctl(kFilterUp, ControlKind::kButton, "Up", 102, 256, 40, 13),
        Ctl(kFilterDown, ControlKind::kButton, "Down", 146, 256, 40, 13),
        Ctl(-1, ControlKind::kStatic,
            "These sounds play when a new Master order arrives.  Use a blank Branch and Account to set the sound for "
            "all.",
            190, 256, 216, 16),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 253, 280, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 307, 280, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 361, 280, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold a NotificationsPageView, since the pointer is dereferenced at once;
// OpenNotificationsPage passes on whether it is there. The page keeps a reference, so the view has
// to outlive it.
CPageNotifications::CPageNotifications(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<NotificationsPageView>()) {
  // Selector serves both to rearrange the sound controls and, through its final call to Modified,
  // to note a change of sound.
  OnCommand(kBeep, [this] { Selector(); });
  OnCommand(
      kSide, [this] { Selector(); }, plat::kCbnSelChange);
  OnCommand(
      kKind, [this] { Selector(); }, plat::kCbnSelChange);
  OnCommand(
      kBuyBeep, [this] { Selector(); }, plat::kCbnSelChange);
  OnCommand(
      kSellBeep, [this] { Selector(); }, plat::kCbnSelChange);
  OnCommand(
      kBuyWave, [this] { Selector(); }, plat::kEnChange);
  OnCommand(
      kSellWave, [this] { Selector(); }, plat::kEnChange);
  OnCommand(kFind, [this] { OnFind(); });
  OnCommand(kPlay, [this] { OnPlay(); });
  OnCommand(
      kFilterKind, [this] { FilterKind(); }, plat::kCbnSelChange);
  OnCommand(kFilterFind, [this] { OnFilterFind(); });
  OnCommand(kFilterPlay, [this] { OnFilterPlay(); });
  OnCommand(kFilterAdd, [this] { OnFilterAdd(); });
  OnCommand(kFilterDelete, [this] { OnFilterDelete(); });
  // The argument is the step in row positions: -1 towards the top, 1 towards the bottom.
  OnCommand(kFilterUp, [this] { OnFilterMove(-1); });
  OnCommand(kFilterDown, [this] { OnFilterMove(1); });
  OnCommand(kBeepOnMasterAck, [this] { OnBeepOnMasterAck(); });
  // These boxes show or hide nothing, so a click only has to enable Apply.
  for (int box : {kConfirmOrder, kBeepOnCancelChange})
    OnCommand(box, [this] { Modified(); });
  // The result is dropped because the page stays open either way; OnOK is the caller that needs
  // it.
  OnCommand(kApply, [this] { Apply(); });
}

// Fills the controls from Load. The order matters: lists get their items before a selection is
// set, Selector runs after the controls it reads, and the modified state is cleared at the very
// end.
bool CPageNotifications::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const NotificationsFields fields = NotificationsPageModel::Load(m_station);
  plat::ControlSurface &s = Surface();
  // kBoxIds runs parallel to ticked, so index i must mean the same box in both; Read uses the same
  // pairing.
  for (size_t i = 0; i < kBoxIds.size(); ++i)
    s.SetCheck(kBoxIds[i], fields.ticked[i] ? plat::kBstChecked : plat::kBstUnchecked);
  // 8 points at the screen's 96 dots per inch.
  s.SetFont(kPlay, {.face = "MS Sans Serif", .height = 11, .bold = true, .italic = false, .underline = false});

  const bool customerBranch = m_station.CustomerBranchSounds();
  // m_sides maps a position in the side list to a side, because the list order differs from the
  // side numbers. With customer branches it holds 0, 2, 1, 3, so the second item is side 2;
  // without them it holds 0, 1.
  m_sides.clear();
  for (NotificationSide side : {NotificationSide::kBuy, NotificationSide::kBuyCustomerBranch, NotificationSide::kSell,
                                NotificationSide::kSellCustomerBranch}) {
    const bool customer = side == NotificationSide::kBuyCustomerBranch || side == NotificationSide::kSellCustomerBranch;
    if (customer && !customerBranch)
      continue;
    static constexpr std::array<const char *, 4> kNames = {"Buy", "Sell", "Buy-Customer Branch",
                                                           "Sell-Customer Branch"};
    s.AddString(kSide, kNames[static_cast<size_t>(side)]);
    m_sides.push_back(static_cast<int>(side));
  }
  // Beep must be added first and Wave File second: the selections below are set by position, 0 and
  // 1.
  for (int list : {kKind, kFilterKind}) {
    s.AddString(list, kNotificationsBeep);
    s.AddString(list, kNotificationsWave);
  }
  for (int list : {kBuyBeep, kSellBeep, kBuyCustomerBeep, kSellCustomerBeep, kFilterBeep})
    for (const std::string &name : NotificationsPageModel::SoundNames())
      s.AddString(list, name);
  s.SetCurSel(kKind, fields.waveKind ? 1 : 0);
  // All four sides are filled, including those not offered in the list, so that Read returns their
  // sounds unchanged and Apply does not blank them.
  for (size_t i = 0; i < 4; ++i) {
    if (fields.waveKind) {
      s.SetText(kWaveIds[i], fields.sounds[i]);
    } else {
      const auto &names = NotificationsPageModel::SoundNames();
      const auto found = std::find(names.begin(), names.end(), fields.sounds[i]);
      // A sound that is not in the list leaves nothing selected, which Read turns back into an
      // empty text.
      s.SetCurSel(kBeepIds[i], found == names.end() ? -1 : static_cast<int>(found - names.begin()));
    }
  }
  s.SetCurSel(kSide, 0);
  // Needs the beep box, the kind and the side to be set already, as it decides from them what to
  // show.
  Selector();

  s.SetCheck(kShowStrategyDone, fields.strategyDone ? plat::kBstChecked : plat::kBstUnchecked);
  for (const std::string &item : NotificationsPageModel::CreditPercents())
    s.AddString(kCreditPercent, item);
  const auto &items = NotificationsPageModel::CreditPercents();
  const auto credit = std::find(items.begin(), items.end(), fields.creditPercent);
  s.SetCurSel(kCreditPercent, credit == items.end() ? -1 : static_cast<int>(credit - items.begin()));

  s.SetCurSel(kFilterKind, 0);
  FilterKind();
  // The rows are in place before the list is attached, because the list draws its cells from this
  // object.
  m_filters = fields.filters;
  s.AttachList(kFilterList, this);
  const std::string defaultCustomer = m_station.DefaultCustomer();
  int chosen = -1;
  for (const std::string &account : m_station.CustomerChoices()) {
    // The count before adding is the position the new item gets, so chosen points at the default
    // customer. It stays -1, with nothing selected, when that customer is not among the choices.
    if (account == defaultCustomer)
      chosen = s.GetCount(kFilterAccount);
    s.AddString(kFilterAccount, account);
  }
  if (chosen >= 0)
    s.SetCurSel(kFilterAccount, chosen);
  // Selector has called Modified above, so a freshly opened page would otherwise count as changed.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

const std::vector<plat::ListColumn> &CPageNotifications::Columns() const {
  static const std::vector<plat::ListColumn> columns = {
      {"Branch", 50, plat::ColumnAlign::kCenter, false},
      {"Acct", 75, plat::ColumnAlign::kRight, false},
      {"Type", 75, plat::ColumnAlign::kRight, false},
      {"Sound", 150, plat::ColumnAlign::kRight, false},
  };
  return columns;
}

// The column numbers follow the order in Columns. A row or column outside the list gives an empty
// text, so a stale row number does not reach into m_filters.
std::string CPageNotifications::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const NotificationSoundFilter &f = m_filters[static_cast<size_t>(row)];
  switch (column) {
  case 0:
    return f.branch;
  case 1:
    return f.account;
  case 2:
    return f.kind;
  case 3:
    return f.sound;
  default:
    return {};
  }
}

// The look depends on the row alone, so the whole selected row is highlighted. The test for row >=
// 0 keeps a row of -1 from matching the -1 that means no selection.
plat::CellLook CPageNotifications::CellLookOf(int row, int) const {
  if (row >= 0 && row == m_selected)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

// A press outside the rows clears the selection, which makes Delete, Up and Down do nothing.
void CPageNotifications::OnRowPress(int row, bool, unsigned) {
  m_selected = row >= 0 && row < RowCount() ? row : -1;
  NotifyReset();
}

// No selection counts as beep. This one choice holds for all four sides, matching the single
// waveKind in the fields.
bool CPageNotifications::WaveKindChosen() const {
  const int kind = Surface().GetCurSel(kKind);
  return kind >= 0 && Surface().GetItemText(kKind, kind).rfind("Wave", 0) == 0;
}

// Goes through m_sides and so returns a side number, not a list position. With nothing selected it
// falls back to 0, the buy side, so callers can index the control arrays with the result directly.
int CPageNotifications::ChosenSide() const {
  const int item = Surface().GetCurSel(kSide);
  return item >= 0 && item < static_cast<int>(m_sides.size()) ? m_sides[static_cast<size_t>(item)] : 0;
}

// The flag is set even without a window; only the button needs one.
void CPageNotifications::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

// Shows the one sound control that fits the current choices. With the beep box ticked, Wave File
// chosen and side 1, only the sell wave edit and the Find button join the side, kind and play
// controls; with the box unticked, all of them are hidden. Hidden controls keep their contents,
// and Read still collects them.
void CPageNotifications::Selector() {
  plat::ControlSurface &s = Surface();
  const bool beep = s.GetCheck(kBeep) == plat::kBstChecked;
  const bool wave = WaveKindChosen();
  const int side = ChosenSide();
  for (int id : {kSide, kKind, kPlay})
    s.Show(id, beep);
  s.Show(kFind, beep && wave);
  for (int i = 0; i < 4; ++i) {
    s.Show(kBeepIds[static_cast<size_t>(i)], beep && !wave && i == side);
    s.Show(kWaveIds[static_cast<size_t>(i)], beep && wave && i == side);
  }
  Modified();
}

// Switches the entry controls for a new filter between beep and wave file. It does not call
// Modified, because nothing entered here counts until OnFilterAdd puts it in the list.
void CPageNotifications::FilterKind() {
  plat::ControlSurface &s = Surface();
  const int kind = s.GetCurSel(kFilterKind);
  const bool beep = kind >= 0 && s.GetItemText(kFilterKind, kind) == kNotificationsBeep;
  s.Show(kFilterPlay, true);
  s.Show(kFilterBeep, beep);
  s.Show(kFilterWave, !beep);
  s.Show(kFilterFind, !beep);
  // The control being hidden is emptied, so a sound picked earlier does not reappear when the kind
  // is switched back.
  if (beep)
    s.SetText(kFilterWave, "");
  else
    s.SetCurSel(kFilterBeep, -1);
}

// Puts the chosen wave file into the edit of the current side. Cancelling the file choice, or
// picking a file that WaveText rejects, leaves the edit as it was.
void CPageNotifications::OnFind() {
  const std::optional<std::string> chosen = m_station.ChooseWaveFile(GetSafeHwnd());
  if (!chosen)
    return;
  const std::optional<std::string> text = NotificationsPageModel::WaveText(*chosen);
  if (!text) {
    MessageBox("Please select a Wave File.", kProgramTitle, plat::kMbOk);
    return;
  }
  Surface().SetText(kWaveIds[static_cast<size_t>(ChosenSide())], *text);
  Modified();
}

// Works like OnFind for the filter's entry field, but without Modified, since the row has not been
// added yet.
void CPageNotifications::OnFilterFind() {
  const std::optional<std::string> chosen = m_station.ChooseWaveFile(GetSafeHwnd());
  if (!chosen)
    return;
  const std::optional<std::string> text = NotificationsPageModel::WaveText(*chosen);
  if (!text) {
    MessageBox("Please select a Wave File.", kProgramTitle, plat::kMbOk);
    return;
  }
  Surface().SetText(kFilterWave, *text);
}

// Plays what the controls hold now, applied or not. The edit holds doubled backslashes, so a wave
// path goes through PlayablePath first. With no beep selected, the station is given an empty name.
void CPageNotifications::OnPlay() {
  const plat::ControlSurface &s = Surface();
  const size_t side = static_cast<size_t>(ChosenSide());
  if (WaveKindChosen()) {
    m_station.PlaySound(true, NotificationsPageModel::PlayablePath(s.GetText(kWaveIds[side])));
    return;
  }
  const int item = s.GetCurSel(kBeepIds[side]);
  m_station.PlaySound(false, item >= 0 ? s.GetItemText(kBeepIds[side], item) : std::string());
}

void CPageNotifications::OnFilterPlay() {
  const plat::ControlSurface &s = Surface();
  const int kind = s.GetCurSel(kFilterKind);
  if (kind >= 0 && s.GetItemText(kFilterKind, kind) == kNotificationsWave) {
    m_station.PlaySound(true, NotificationsPageModel::PlayablePath(s.GetText(kFilterWave)));
    return;
  }
  const int item = s.GetCurSel(kFilterBeep);
  m_station.PlaySound(false, item >= 0 ? s.GetItemText(kFilterBeep, item) : std::string());
}

// Adds the entered row to m_filters through AddFilter, which does all the checking; the page only
// collects the texts and shows a refusal.
void CPageNotifications::OnFilterAdd() {
  plat::ControlSurface &s = Surface();
  const int kindItem = s.GetCurSel(kFilterKind);
  const std::string kind = kindItem >= 0 ? s.GetItemText(kFilterKind, kindItem) : std::string();
  std::string sound;
  if (kind == kNotificationsBeep) {
    const int item = s.GetCurSel(kFilterBeep);
    sound = item >= 0 ? s.GetItemText(kFilterBeep, item) : std::string();
  } else {
    // Any kind other than Beep takes its sound from the wave edit, in line with what FilterKind
    // shows.
    sound = s.GetText(kFilterWave);
  }
  bool tickAll = false;
  const auto refusal = NotificationsPageModel::AddFilter(m_filters, s.GetText(kFilterBranch), s.GetText(kFilterAccount),
                                                         kind, sound, tickAll);
  // A row for all branches and accounts goes together with the acknowledgement box, as
  // OnFilterDelete and OnBeepOnMasterAck also assume.
  if (tickAll)
    s.SetCheck(kBeepOnMasterAck, plat::kBstChecked);
  if (refusal) {
    // The style of the message is picked by comparing the refusal's text, so these strings must
    // stay identical to those in AddFilter. A changed wording would still compile, but would show
    // the error style.
    const bool pageBox = *refusal == "No sound selected" ||
                         *refusal == "The setting with same Branch and Account exists already" ||
                         *refusal == "A sound may not hold ',' or '|'.";
    if (pageBox)
      MessageBox(*refusal, kProgramTitle, plat::kMbOk);
    else
      MessageBox(*refusal, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  NotifyReset();
  Modified();
}

void CPageNotifications::OnFilterDelete() {
  if (m_selected < 0 || m_selected >= RowCount())
    return;
  // A reference into the vector, valid only until the erase below, so the row has to be examined
  // first.
  const NotificationSoundFilter &row = m_filters[static_cast<size_t>(m_selected)];
  if (row.branch == NotificationsPageModel::kAll && row.account == NotificationsPageModel::kAll)
    Surface().SetCheck(kBeepOnMasterAck, plat::kBstUnchecked);
  m_filters.erase(m_filters.begin() + m_selected);
  // The rows after the deleted one have moved up, and the old position would now select a
  // different filter.
  m_selected = -1;
  NotifyReset();
  Modified();
}

// Swaps the selected row with its neighbour and lets the selection follow it: row 2 moved by -1
// becomes row 1. At either end nothing happens.
void CPageNotifications::OnFilterMove(int by) {
  const int to = m_selected + by;
  // The target alone is not enough to test: with no selection, -1 moved by 1 gives 0, which looks
  // like a valid row.
  if (m_selected < 0 || m_selected >= RowCount() || to < 0 || to >= RowCount())
    return;
  std::swap(m_filters[static_cast<size_t>(m_selected)], m_filters[static_cast<size_t>(to)]);
  m_selected = to;
  NotifyReset();
  Modified();
}

// Ticking appends a row for all branches and accounts with a default beep; unticking removes every
// such row, whatever its sound.
void CPageNotifications::OnBeepOnMasterAck() {
  if (Surface().GetCheck(kBeepOnMasterAck) == plat::kBstChecked) {
    m_filters.push_back({.branch = NotificationsPageModel::kAll,
                         .account = NotificationsPageModel::kAll,
                         .kind = kNotificationsBeep,
                         .sound = "SystemAsterisk"});
  } else {
    std::erase_if(m_filters, [](const NotificationSoundFilter &f) {
      return f.branch == NotificationsPageModel::kAll && f.account == NotificationsPageModel::kAll;
    });
    // The removed rows may have stood above the selected one and shifted it, so the selection is
    // dropped. Ticking appends at the end and can leave it alone.
    m_selected = -1;
  }
  NotifyReset();
  Modified();
}

// The counterpart of OnInitDialog: turns the controls back into the fields that the model's Apply
// stores. Sounds are taken from either the wave edits or the beep lists, never a mixture, and a
// list without a selection gives an empty text.
NotificationsFields CPageNotifications::Read() const {
  const plat::ControlSurface &s = Surface();
  NotificationsFields fields;
  for (size_t i = 0; i < kBoxIds.size(); ++i)
    fields.ticked[i] = s.GetCheck(kBoxIds[i]) == plat::kBstChecked;
  fields.strategyDone = s.GetCheck(kShowStrategyDone) == plat::kBstChecked;
  fields.waveKind = WaveKindChosen();
  for (size_t i = 0; i < 4; ++i) {
    if (fields.waveKind) {
      fields.sounds[i] = s.GetText(kWaveIds[i]);
    } else {
      const int item = s.GetCurSel(kBeepIds[i]);
      fields.sounds[i] = item >= 0 ? s.GetItemText(kBeepIds[i], item) : std::string();
    }
  }
  const int credit = s.GetCurSel(kCreditPercent);
  fields.creditPercent = credit >= 0 ? s.GetItemText(kCreditPercent, credit) : std::string();
  // The list view holds no data of its own, so the rows come from m_filters.
  fields.filters = m_filters;
  return fields;
}

// Returns whether the settings were accepted. After a refusal the page stays modified and the
// Apply button enabled, so the user can complete the sounds and try again.
bool CPageNotifications::Apply() {
  m_lastApply = NotificationsPageModel::Apply(Read(), m_station);
  if (m_lastApply.refusal) {
    MessageBox(*m_lastApply.refusal, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  m_modified = false;
  Surface().Enable(kApply, false);
  return true;
}

// The page closes only after a successful Apply; a refusal leaves it open with its entries.
void CPageNotifications::OnOK() {
  if (Apply())
    DestroyWindow();
}

// The second argument tells the opener whether the station's view exists, which the page's
// constructor relies on. The last text describes the case where it does not.
bool OpenNotificationsPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageNotifications>(context, context.Find<NotificationsPageView>() != nullptr,
                                                  "CPageNotifications",
                                                  "OpenNotificationsPage() the station's notification switches are "
                                                  "not there");
}

} // namespace qel

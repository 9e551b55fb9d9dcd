#pragma once
// The "Notifications" settings page: the confirmations before orders, cancels
// and tool-bar changes; the blotter's automatic moves; which events pop up a
// window; the execution sounds (one kind for buys, sells and the
// customer-branch variants); the master-order sound filters, tried in list
// order; and the warning level of the client credit-limit check.
//
// Apply writes in a fixed order and tells the station each switch as it is
// written, so a refused sound choice keeps the confirmations written before
// it. NotificationsPageModel is the page without its window; tests drive it
// alone. CPageNotifications is its window.
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The page's check boxes that keep a key, in the order apply writes them.
enum class NotificationBox : int {
  kConfirmOrder,
  kConfirmOrderChangeTB,
  kConfirmSweepAndCross,
  kConfirmCancel,
  kBeepOnReport,
  kBeepOnMasterAck,
  kBeepOnCancelOrChange,
  kShowRejPopUp,
  kShowDupPopUp,
  kShowBustedPopUp,
  kPopUpOrdersAway,
  kShowMasterOrderPopup,
  kShowExecutedPopup,
  kShowMasterExecutedPopup,
  kShowReportAlert,
  kReportFlash,
  kShareEnvironment,
  kAutoMoveToDone,
  kAutoMoveToCancel,
  kRememberConfirmOrderPos, // kept in the settings only
};
inline constexpr int kNotificationBoxCount = 20;

// One master-order sound filter as the list shows it ("(All)" for an empty
// branch or account).
struct NotificationSoundFilter {
  std::string branch;
  std::string account;
  std::string kind; // "Beep" or "Wave File"
  std::string sound;
  bool operator==(const NotificationSoundFilter &) const = default;
};
inline void PrintTo(const NotificationSoundFilter &f, std::ostream *os) {
  *os << "{" << f.branch << "|" << f.account << "|" << f.kind << "|" << f.sound << "}";
}

// The execution sounds in the page's order.
enum class NotificationSide : int { kBuy, kSell, kBuyCustomerBranch, kSellCustomerBranch };

// What the page reads of the station and tells it on apply.
class NotificationsPageView {
public:
  virtual ~NotificationsPageView() = default;
  // The customer-branch sounds apply: an in-house desk branch, or a station
  // that may trade any account.
  virtual bool CustomerBranchSounds() = 0;
  // The running document's pop-up notice types hold "STRATDONE".
  virtual bool StrategyDoneNotice() = 0;
  virtual void SetStrategyDoneNotice(bool on) = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  virtual std::string DefaultCustomer() = 0;
  // The switch of a box, as the station's parts use it (not called for
  // kRememberConfirmOrderPos).
  virtual void SetSwitch(NotificationBox box, bool on) = 0;
  // The main window re-reads the execution and master sounds.
  virtual void ReloadSounds() = 0;
  // The credit-limit check's warning level, in percent of the limit.
  virtual void SetCreditWarningPercent(int percent) = 0;
  // The blotter refreshes its counts.
  virtual void RefreshBlotter() = 0;
  // A wave file the user picked (its full path); none when cancelled or when
  // the station has no file chooser.
  virtual std::optional<std::string> ChooseWaveFile(plat::WindowId owner) = 0;
  // Plays a wave file (the path with its "\" no longer doubled) or sounds a
  // system beep by its name.
  virtual void PlaySound(bool wave, const std::string &sound) = 0;
};

// The page's fields as the user left them.
struct NotificationsFields {
  std::array<bool, kNotificationBoxCount> ticked{};
  bool strategyDone = false;
  bool waveKind = false;
  // Buy, Sell, Buy-Customer Branch, Sell-Customer Branch of the shown kind;
  // empty for a sound list without a selection.
  std::array<std::string, 4> sounds;
  std::string creditPercent; // the chosen item; empty when none
  std::vector<NotificationSoundFilter> filters;
  bool operator==(const NotificationsFields &) const = default;
};

class NotificationsPageModel {
public:
  static constexpr const char *kAll = "(All)";
  static const std::vector<std::string> &SoundNames();
  static const std::vector<std::string> &CreditPercents();

  struct ApplyResult {
    std::optional<std::string> refusal; // none: everything applied
    std::vector<std::string> keysWritten;
  };

  // The fields as the settings and the station give them.
  static NotificationsFields Load(NotificationsPageView &station);
  // The stored filters; entries without exactly four pieces are skipped,
  // reading stops at the first empty key.
  static std::vector<NotificationSoundFilter> ReadFilters();
  static ApplyResult Apply(const NotificationsFields &fields, NotificationsPageView &station);

  // The new filter row, or the refusal's text. `tickAll` becomes true when
  // branch and account are both empty (also for a row then refused for its
  // missing sound).
  static std::optional<std::string> AddFilter(std::vector<NotificationSoundFilter> &filters, const std::string &branch,
                                              const std::string &account, const std::string &kind,
                                              const std::string &sound, bool &tickAll);
  // The wave-file edit's text for a chosen file (upper case, every "\"
  // doubled); none when the file name is no ".WAV".
  static std::optional<std::string> WaveText(const std::string &path);
  // The file a stored wave text names ("\\" played as "\").
  static std::string PlayablePath(const std::string &text);
  // The warning level apply hands the credit check for the chosen item.
  static int CreditPercent(const std::string &text);
};

class CPageNotifications : public plat::CDialogModel, private plat::ListSource {
public:
  enum : int {
    kIdd = 421,
    kConfirmOrder = 1472,
    kConfirmCancel = 1468,
    kConfirmSweep = 3176,
    kConfirmToolbar = 3241,
    kAutoMoveToDone = 1081,
    kAutoMoveToCancel = 1083,
    kRememberPosition = 3851,
    kShowReject = 1075,
    kShowDuplicate = 1076,
    kShowBusted = 2742,
    kShowAway = 1074,
    kShowMaster = 1557,
    kShowStrategyDone = 3674,
    kShareEnvironment = 1072,
    kCreditPercent = 3722,
    kReportAlert = 2627,
    kReportFlash = 2648,
    kShowExecuted = 2464,
    kShowMasterExecuted = 3429,
    kBeep = 1471,
    kSide = 2637,
    kKind = 2638,
    kBuyBeep = 2634,
    kSellBeep = 2639,
    kBuyCustomerBeep = 2956,
    kSellCustomerBeep = 2957,
    kBuyWave = 2636,
    kSellWave = 2640,
    kBuyCustomerWave = 2955,
    kSellCustomerWave = 2954,
    kFind = 2635,
    kPlay = 2633,
    kBeepOnMasterAck = 2676,
    kBeepOnCancelChange = 3682,
    kFilterList = 3632,
    kFilterBranch = 3633,
    kFilterAccount = 3634,
    kFilterKind = 3635,
    kFilterBeep = 3626,
    kFilterWave = 3627,
    kFilterFind = 3636,
    kFilterPlay = 3637,
    kFilterAdd = 3628,
    kFilterDelete = 3629,
    kFilterUp = 3630,
    kFilterDown = 3631,
    kApply = 12321,
  };
  // The box of each NotificationBox, in its order.
  static constexpr std::array<int, kNotificationBoxCount> kBoxIds = {
      kConfirmOrder,    kConfirmToolbar,     kConfirmSweep,   kConfirmCancel,      kBeep,
      kBeepOnMasterAck, kBeepOnCancelChange, kShowReject,     kShowDuplicate,      kShowBusted,
      kShowAway,        kShowMaster,         kShowExecuted,   kShowMasterExecuted, kReportAlert,
      kReportFlash,     kShareEnvironment,   kAutoMoveToDone, kAutoMoveToCancel,   kRememberPosition};
  static constexpr std::array<int, 4> kBeepIds = {kBuyBeep, kSellBeep, kBuyCustomerBeep, kSellCustomerBeep};
  static constexpr std::array<int, 4> kWaveIds = {kBuyWave, kSellWave, kBuyCustomerWave, kSellCustomerWave};

  explicit CPageNotifications(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageNotifications"; }

  plat::ListSource &filters() { return *this; }
  const std::vector<NotificationSoundFilter> &FilterRows() const { return m_filters; }
  bool IsModified() const { return m_modified; }
  const NotificationsPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  // plat::ListSource
  int RowCount() const override { return static_cast<int>(m_filters.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  void OnRowPress(int row, bool left, unsigned keys) override;

  NotificationsFields Read() const;
  bool WaveKindChosen() const;
  int ChosenSide() const;
  void Selector();
  void FilterKind();
  void OnFind();
  void OnPlay();
  void OnFilterFind();
  void OnFilterPlay();
  void OnFilterAdd();
  void OnFilterDelete();
  void OnFilterMove(int by);
  void OnBeepOnMasterAck();
  void Modified();

  NotificationsPageView &m_station;
  std::vector<NotificationSoundFilter> m_filters;
  std::vector<int> m_sides; // the side list's items as NotificationSide values
  int m_selected = -1;
  bool m_modified = false;
  NotificationsPageModel::ApplyResult m_lastApply;
};

// Opens the Notifications page as a window of its own (brings an open one
// forward); false when the context lacks its view.
bool OpenNotificationsPage(const WindowContext &context);

} // namespace qel

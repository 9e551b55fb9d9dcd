#pragma once
// The "Adjust Strategy" window: the settings of a running VWAP strategy (or
// of a group of strategies whose settings the blotter found equal) shown as
// the primary strategy has them, checked as a whole and written back only
// where they differ, each change named to the strategy so that it goes out
// in the strategy's next adjustment record. While it is open every strategy
// it holds has it as its open dialog and holds still, so the window neither
// refreshes nor times anything. It holds strategies by id and finds them
// through its view each time: a strategy that goes is dropped, and when the
// primary goes the window closes without writing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/tools/windows/VwapSettingControls.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStrategyVwapAdjust;
class Strategy_VWAP;
class WindowKinds;

// One entry of the tracked-list box: its text and the Lizt_ID its choice
// writes (the list's or basket's id, or the driver order's full name);
// nullopt for an entry whose object is gone.
struct VwapTrackedEntry {
  std::string text;
  std::optional<std::string> liztId;
};

// What the window reads of the station, answered by the frame from the
// document's strategies, lists, baskets, driver orders and routes. The view
// keeps the adjust windows open over it, so that a gone strategy reaches
// them; a view that goes first closes them.
class VwapAdjustView : public VwapRouteView {
public:
  VwapAdjustView() = default;
  VwapAdjustView(const VwapAdjustView &) = delete;
  VwapAdjustView &operator=(const VwapAdjustView &) = delete;
  ~VwapAdjustView() override;
  // The running VWAP strategy of that id; null once it is gone.
  virtual Strategy_VWAP *FindVwapStrategy(int32_t id) = 0;
  // The tracked-list box's entries: the trader's order lists, baskets and
  // driver orders with shares left, in that order.
  virtual std::vector<VwapTrackedEntry> TrackedEntries() = 0;
  // The entry text of the object a Lizt_ID names; empty when none is found.
  virtual std::string TrackedEntryTextOf(const std::string &liztId) = 0;
  // The computer's local clock, seconds past midnight.
  virtual int32_t LocalSecondsNow() = 0;

  // The adjust windows open over the view, oldest first.
  const std::vector<CStrategyVwapAdjust *> &OpenAdjustWindows() const { return m_openAdjustWindows; }

private:
  friend class CStrategyVwapAdjust;
  std::vector<CStrategyVwapAdjust *> m_openAdjustWindows;
};

// The primary strategy's settings as the form shows them. A dynamic weight
// or price increment out of its range is corrected in the strategy first
// and named to it.
VwapSettingEntries VwapAdjustShowSettings(Strategy_VWAP &primary);
// Writes the form into the strategy, row by row, naming each change.
// trackedEntry: the chosen entry of the tracked-list box (-1: none). The
// participation-increase rate is taken against the primary strategy's
// PercentGoAlong (the target's own when there is no primary). A refused
// tracked-list choice shows its message through error and answers false
// with the rows before it written; an entry without object goes on in a
// one-strategy window and answers false in a list window.
bool VwapAdjustWrite(const VwapSettingEntries &form, int trackedEntry, Strategy_VWAP &target,
                     const Strategy_VWAP *primary, const std::vector<VwapTrackedEntry> &entries, bool listWindow,
                     const std::function<void(const std::string &)> &error);

class CStrategyVwapAdjust : public plat::CDialogModel {
public:
  // The window's own controls; the shared ones are vwapctl's.
  enum : int {
    kIdd = 259,
    kBalanceGroup = 2249,
    kTrackedList = 2001,
    kAdjust = 2319,
  };

  // ids: the strategies, the first one the primary; single: the window of
  // one strategy (no list: a tracked entry without object does not stop it).
  CStrategyVwapAdjust(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids, bool single);
  ~CStrategyVwapAdjust() override;
  static const plat::DialogTemplate &Template();
  // Opens the window modeless; it deletes itself when it closes. False when
  // no strategy of the ids is there.
  static bool Open(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids, bool single,
                   plat::WindowId parent);
  // The windows open over the view let go of the strategy; a window whose
  // primary it was closes without writing.
  static void OnStrategyGone(VwapAdjustView &view, int32_t id);

  const std::vector<int32_t> &Strategies() const { return m_ids; }
  int32_t Primary() const { return m_ids.empty() ? 0 : m_ids.front(); }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

private:
  void LoadFromStrategy();
  void OnAdjust();
  bool ApplyAdjustments(Strategy_VWAP &strategy, int32_t id);
  void ShowForm(const VwapSettingEntries &form, int trackedEntry);
  // "Adjust" and the strategy's name; for a group its parent orders and the
  // primary's template.
  std::string VwapAdjustTitle();
  void OnBalanceRadio(int id);
  void OnMoreLess(int id);
  void ShowError(const std::string &text);
  void DropStrategy(int32_t id);
  // The view goes before the window: the window closes without touching it.
  void OnViewGone();
  Strategy_VWAP *Find(int32_t id);

  friend class VwapAdjustView;
  // Null once the view is gone.
  VwapAdjustView *m_view;
  std::vector<int32_t> m_ids;
  bool m_single = false;
  VwapSettingControls m_controls;
  std::vector<VwapTrackedEntry> m_entries;
  // The primary's randomizing settings as the window opened, for 2340.
  int32_t m_primaryRandomCents = -1;
  bool m_primaryStayWithin = false;
};

// The adjust window, for one strategy (its id as text) or for several (their
// ids).
inline constexpr WindowKind<std::variant<std::string, std::vector<int32_t>>> kVwapAdjustKind{"VwapAdjust"};

void RegisterVwapAdjustWindow(WindowKinds &kinds);

} // namespace qel

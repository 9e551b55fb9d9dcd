#pragma once
// What the option, index and currency quote watches share: the list in the
// window's section (font, background, the "&Tools" menu on a right click,
// the Delete key), the securities found under the window's caption, and the
// throttle of the option and index watches (at most one immediate refresh
// of all rows every two seconds; later changes wait for the window's
// 3-second timer).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/windows/QuoteWatchKindsList.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class CCurrencyQuoteWatchEx;
class CIndexQuoteWatch;
class COptionQuoteWatch;
class Securities;
class Security;

// The open window of each single watch; null while there is none. Each
// window enters itself while it lives.
struct QuoteWatchKindsOpen {
  COptionQuoteWatch *option = nullptr;
  CIndexQuoteWatch *index = nullptr;
  CCurrencyQuoteWatchEx *currency = nullptr;
};

// A window's entry in its slot of the open windows (none without `open`):
// entered when made, cleared at its end unless another window took the
// slot since.
template <class Window, class Slots = QuoteWatchKindsOpen> class QuoteWatchOpenEntry {
public:
  QuoteWatchOpenEntry(std::shared_ptr<Slots> open, Window *Slots::*slot, Window *window)
      : m_open(std::move(open)), m_slot(slot), m_window(window) {
    if (m_open)
      (*m_open).*m_slot = m_window;
  }
  ~QuoteWatchOpenEntry() {
    if (m_open && (*m_open).*m_slot == m_window)
      (*m_open).*m_slot = nullptr;
  }
  QuoteWatchOpenEntry(const QuoteWatchOpenEntry &) = delete;
  QuoteWatchOpenEntry &operator=(const QuoteWatchOpenEntry &) = delete;

private:
  std::shared_ptr<Slots> m_open;
  Window *Slots::*m_slot;
  Window *m_window;
};

// A column of a watch's list: caption, default width, format (0 left, 1
// right, 2 centred) and the sort type of a header click (1 text without
// case, 2 integer, 5 decimal number).
struct QuoteWatchKindsColumn {
  const char *caption;
  int width;
  int format;
  uint8_t type;
};

class CQuoteWatchKindsDialog : public CSizingDialog {
public:
  // Two seconds in 100-nanosecond units.
  static constexpr plat::FileTime kImmediateRefreshGap = 20000000;
  static constexpr uint32_t kRefreshPeriodMs = 3000;

  CQuoteWatchKindsList &List() { return m_list; }
  const QuoteWatchFont &Font() const { return m_font; }
  bool RefreshPending() const { return m_pending; }

protected:
  struct Place {
    const char *section; // the colour and font keys' section
    int listId;
    bool severalSelected;
  };
  CQuoteWatchKindsDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                         QuoteWatchKindsStation &station, QuoteWatchKindsDialogs *dialogs, Place place);
  ~CQuoteWatchKindsDialog() override;

  // The list's columns in the layout named after the section, sorted on a
  // header click by their types.
  void AddColumns(std::span<const QuoteWatchKindsColumn> columns);
  // The list on its control, in the section's font and on its background.
  void AttachList(plat::ColorRef background);
  // The end of the option and index watches' opening: the rows sorted by
  // symbol (as the layout then records), the icon, the saved place and the
  // refresh timer.
  void SortAndStart(uintptr_t timer);
  // "Set &Color" of the background alone: the background colour dialog; on
  // OK the colour is kept, written and painted.
  void ChooseBackground(plat::ColorRef defaultColor, plat::ColorRef &background);
  // The securities collection; null while the station has none.
  Securities *Collection() { return m_station.WatchSecurities(); }
  // The 2-second rule of a change: true when the rows are to be refreshed
  // now (the time is kept), else the pending flag is set.
  bool TakeImmediateRefresh();
  // The window hears the security's change notices (once it has a window).
  void Listen(Security *security);
  // And no longer hears it (null: nothing).
  void StopListening(Security *security);
  // Each change notice of a listed security refreshes the rows at once or
  // marks them pending, by the 2-second rule.
  void RefreshOnChanges(std::function<void()> refreshRows);
  void SetPending() { m_pending = true; }
  // Clears the pending flag; whether it was set.
  bool TakePending();

  // The menu's commands the windows answer themselves.
  virtual void OnSetColor() = 0;
  // Copy Symbols and Copy All; without them the menu items do nothing.
  virtual bool HasCopyCommands() const { return false; }
  // The Delete key on the list.
  virtual void OnDeleteKey() {}

  QuoteWatchKindsStation &m_station;
  QuoteWatchKindsDialogs *m_dialogs;
  CQuoteWatchKindsList m_list;
  QuoteWatchFont m_font;
  const Place m_place;

private:
  // The list's own control: its right-button menu and keys.
  class ListControl final : public plat::CControlModel {
  public:
    explicit ListControl(CQuoteWatchKindsDialog &owner) : m_owner(owner) {}
    bool OnContextMenu() override;
    bool OnKeyDown(const plat::ControlKey &key) override;

  private:
    CQuoteWatchKindsDialog &m_owner;
  };
  void OnToolsMenu();

  ListControl m_listControl{*this};
  bool m_pending = true;
  plat::FileTime m_lastImmediate = 0;
};

} // namespace qel

#pragma once
// The "Settings" sheet: the settings pages of the station in one window. Its
// list names the pages in the sheet's order; picking one shows that page,
// each page a window of its own made the first time it is picked, with its
// own fill and its own apply. OK applies the pages the user opened, in the
// sheet's order, each through its own OK: a page that refuses stays open,
// comes to the front and keeps the sheet open, and the pages before it stay
// applied. Cancel closes the pages without applying them. When the sheet
// goes (by OK or Cancel) the caller's closing step runs once.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// One page the sheet can hold: its kind (its class name), its caption,
// whether the station's parts it reads are in a context, and how it is made
// over the sheet's context (null when its window could not be made).
struct SettingsSheetPage {
  std::string kind;
  std::string caption;
  std::function<bool(const WindowContext &)> ready;
  std::function<plat::CDialogModel *(const WindowContext &)> make;
};

// The pages of this program, by kind, in no particular order.
const std::vector<SettingsSheetPage> &SettingsSheetPageTable();
// The table's pages of the kinds asked for, in the order asked; a kind the
// program has no page of, or whose parts the context lacks, is left out with
// a log line.
std::vector<SettingsSheetPage> SettingsSheetPagesFor(const std::vector<std::string> &kinds,
                                                     const WindowContext &context);

class CSettingsSheet : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 20096,
    kPages = 1000,
  };

  CSettingsSheet(const WindowContext &context, std::vector<SettingsSheetPage> pages, std::function<void()> closed);
  ~CSettingsSheet() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CSettingsSheet"; }

  // The captions the list shows, in order.
  std::vector<std::string> Captions() const;
  // Shows the page at the row (made the first time); false when it cannot
  // be made.
  bool ShowPage(int row);
  // Whether the sheet's page at the row is open.
  bool IsPageOpen(int row) const;
  // The open page at the row; null when it is not open.
  plat::CDialogModel *OpenPage(int row) const;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

private:
  struct Held {
    plat::CDialogModel *page = nullptr; // valid while `window` is registered
    plat::WindowId window = 0;
  };
  void CloseHeldPages();
  void Closed();

  WindowContext m_context;
  std::vector<SettingsSheetPage> m_pages;
  std::vector<Held> m_held;
  std::function<void()> m_closed;
};

// Opens the sheet with the request's pages as a window of its own; a sheet
// already open comes to the front instead (its own closing step stands).
bool OpenSettingsSheet(const WindowContext &context, const SettingsSheetRequest &request);

} // namespace qel

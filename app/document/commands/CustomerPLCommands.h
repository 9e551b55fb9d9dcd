#pragma once
// The customer P/L windows' opener and the "&P/L" menu: every opener (the
// "Customer P/L" command, the blotter, the saved layout, the windows
// themselves) names the accounts through OpenCustomerPL, which writes them
// one way (sorted, one blank apart, a lone group name as "GROUP-" and the
// name), keeps them in the recent list saved as "CustomerPL"/"MRU" and opens
// or raises the window through the window port. The recent list is listed
// at the end of the "&P/L" menu, newest first, each entry reopening its
// window. The order appliers' refresh requests reach the open windows here.
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/LayoutEntries.h"

namespace qel {

class CustomerPLRefresh;
class CustomerPositionCollection;
class StationFactsRole;

// One line of the recent list in the menu; command 0 is the separator.
struct PLMenuEntry {
  int command = 0;
  std::string label;
  bool operator==(const PLMenuEntry &) const = default;
};

// Where the menu shows the recent list (the frame's menu).
class CustomerPLMenu {
public:
  virtual ~CustomerPLMenu() = default;
  // The entries after the menu's own items: none, or a separator and one
  // line per recent entry, newest first.
  virtual void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) = 0;
};

// The opener and the recent list as the frame and the commands reach them.
class CustomerPLOpening {
public:
  virtual ~CustomerPLOpening() = default;
  // Opens or raises the accounts' window. With `restoring` the placement
  // (when not all zero) and the given display type, break-down and view are
  // applied; without, the view is given and the display type is the
  // "PLWindow"/"DefaultDisplayType" setting's.
  virtual void OpenCustomerPL(const std::string &accounts, const LayoutRect &placement, int displayType, bool breakdown,
                              int view, bool restoring) = 0;
  virtual void AddCustomerPLToMRU(const std::string &accounts) = 0;
  // The recent list's menu lines, handed to the menu.
  virtual void FillPLMenu() = 0;
  // Commands 20445 to 20464: reopens that entry of the recent list.
  virtual void OnPLMenuEntry(int command) = 0;
  // Every open window that shows the account rebuilds on its next tick; an
  // empty account does nothing.
  virtual void RefreshCustomerPL(const std::string &account, bool full) = 0;
  virtual void SetDefaultPLDisplayType(const std::string &text) = 0;
  // Not owned; null: none (the frame's).
  virtual void SetPLRefresh(CustomerPLRefresh *refresh) = 0;
  virtual void SetPLMenu(CustomerPLMenu *menu) = 0;
};

class CustomerPLCommands final : public DocumentModule, public CustomerPLOpening {
public:
  static constexpr int kFirstEntryCommand = 20445;
  static constexpr int kLastEntryCommand = 20464;

  CustomerPLCommands();
  ~CustomerPLCommands() override;
  CustomerPLCommands(const CustomerPLCommands &) = delete;
  CustomerPLCommands &operator=(const CustomerPLCommands &) = delete;

  const char *Name() const override { return "Customer P/L"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // Trimmed; a lone group name becomes "GROUP-" and the name; the names
  // sorted and joined by single blanks.
  std::string NormaliseAccounts(const std::string &accounts) const;
  void OpenCustomerPL(const std::string &accounts, const LayoutRect &placement, int displayType, bool breakdown,
                      int view, bool restoring) override;
  void AddCustomerPLToMRU(const std::string &accounts) override;
  void FillPLMenu() override;
  std::vector<PLMenuEntry> PLMenuEntries();
  void OnPLMenuEntry(int command) override;
  void RefreshCustomerPL(const std::string &account, bool full) override;
  void SetDefaultPLDisplayType(const std::string &text) override;
  const std::vector<std::string> &Mru();

  void SetPLRefresh(CustomerPLRefresh *refresh) override { m_refresh = refresh; }
  void SetPLMenu(CustomerPLMenu *menu) override { m_menu = menu; }

private:
  void LoadMru();

  StationFactsRole *m_station = nullptr;
  CustomerPositionCollection *m_positions = nullptr;
  CustomerPLRefresh *m_refresh = nullptr;
  CustomerPLMenu *m_menu = nullptr;
  std::vector<std::string> m_mru;
  bool m_mruLoaded = false;
  std::string m_defaultDisplayType;
  bool m_defaultRead = false;
};

} // namespace qel

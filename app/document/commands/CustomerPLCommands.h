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
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/LayoutEntries.h"

namespace qel {

class CustomerPLRefresh;
class CustomerPositionCollection;
class StationFactsRole;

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

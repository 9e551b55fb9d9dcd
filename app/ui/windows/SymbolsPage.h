#pragma once
// The "Symbols" settings page: the stock list (the recent symbols of the main
// window's symbol box), its maximum size and the switch that restricts stock
// trading to it; the default stock and option symbols; the per-symbol
// default-route overrides; and the prohibited symbols (wild cards allowed)
// whose stock and option orders the send path refuses.
//
// Apply writes every key and replaces the station's lists as whole lists, so
// removed entries stop acting at once. SymbolsPageModel is the page without
// its window; tests drive it alone. CPageSymbol is its window.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/windows/SymbolOverrideList.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

using SymbolRouteOverride = std::pair<std::string, std::string>; // symbol, route

// What the page reads of the station and replaces on apply.
class SymbolsPageView {
public:
  virtual ~SymbolsPageView() = default;
  virtual std::vector<std::string> RecentSymbols() = 0;
  // Every route name of the route table.
  virtual std::vector<std::string> RouteNames() = 0;
  virtual std::vector<SymbolRouteOverride> RouteOverrides() = 0;
  virtual std::vector<std::string> ProhibitedSymbols() = 0;
  virtual void SetStockListMax(int max) = 0;
  // The main window's symbol box shows the text.
  virtual void ShowDefaultSymbol(const std::string &symbol) = 0;
  // The recent symbols emptied, then each entered in this order (the oldest
  // beyond the maximum dropped).
  virtual void ReplaceRecentSymbols(const std::vector<std::string> &symbols) = 0;
  virtual void SetCurrentSymbol(const std::string &symbol) = 0;
  virtual void SetRestrictStockTrading(bool on) = 0;
  virtual void ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &overrides) = 0;
  // The send path's own prohibited symbols (the router's stay beside them).
  virtual void ReplaceProhibitedSymbols(const std::vector<std::string> &symbols) = 0;
};

// The page's fields as the user left them.
struct SymbolsFields {
  int listMax = 10;
  std::vector<std::string> stocks; // in list order
  bool restrict = false;
  std::string defaultSymbol;
  std::string defaultOption;
  std::vector<SymbolRouteOverride> overrides;
  std::vector<std::string> prohibited;
  bool operator==(const SymbolsFields &) const = default;
};

class SymbolsPageModel {
public:
  static constexpr int kListMaxLow = 1;
  static constexpr int kListMaxHigh = 100;

  // The stored List Max as the page shows it, with the settings' other
  // values and the station's lists.
  static SymbolsFields Load(SymbolsPageView &station);
  // The keys written as "Section/Key", in order.
  static std::vector<std::string> Apply(const SymbolsFields &fields, SymbolsPageView &station);
  // The route box's names: neither "Ping-" nor "Spray-" ones, nor empty.
  static std::vector<std::string> OfferedRoutes(const std::vector<std::string> &names);
  // The refusal of a stock-list or prohibited entry (already trimmed); none
  // when it may be added.
  static std::optional<std::string> StockRefusal(const std::string &symbol, const std::vector<std::string> &listed,
                                                 int listMax);
  static std::optional<std::string> ProhibitedRefusal(const std::string &symbol,
                                                      const std::vector<std::string> &listed);
  // The List Max field's number; none (with the range box's text) outside
  // 1 to 100 or not a number.
  static std::optional<int> ListMax(const std::string &text, std::string &refusal);
};

class CPageSymbol : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 288,
    kStockList = 1483,
    kStockEdit = 1488,
    kStockAdd = 1487,
    kStockDelete = 1486,
    kStockDeleteAll = 3193,
    kListMax = 1475,
    kRestrict = 2585,
    kDefaultSymbol = 1940,
    kDefaultOption = 1939,
    kOverrideList = 1043,
    kOverrideSymbol = 1933,
    kOverrideRoute = 1022,
    kOverrideAdd = 1047,
    kOverrideDelete = 1096,
    kOverrideDeleteAll = 1153,
    kProhibitedList = 2888,
    kProhibitedEdit = 2886,
    kProhibitedAdd = 2885,
    kProhibitedDelete = 2887,
    kProhibitedDeleteAll = 3195,
    kApply = 12321,
  };

  explicit CPageSymbol(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageSymbol"; }

  plat::ListSource &overrides() { return m_overrideList; }
  const std::vector<SymbolRouteOverride> &OverrideRows() const { return m_overrideList.Rows(); }
  bool IsModified() const { return m_modified; }
  const std::vector<std::string> &KeysWritten() const { return m_keysWritten; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  std::vector<std::string> Items(int list) const { return ListBoxItems(Surface(), list); }
  std::string ChosenText(int list) const { return ListBoxChoice(Surface(), list); }
  // The List Max field read back; false (after the range box) when refused.
  bool ReadListMax(int &max);
  void OnStockAdd();
  void OnStockDelete();
  void OnStockDeleteAll();
  void OnOverrideAdd();
  void OnOverrideDelete();
  void OnOverrideDeleteAll();
  void OnProhibitedAdd();
  void OnProhibitedDelete();
  void OnProhibitedDeleteAll();
  void Modified();

  SymbolsPageView &m_station;
  SymbolOverrideList m_overrideList{"Route"};
  bool m_modified = false;
  std::vector<std::string> m_keysWritten;
};

// Opens the Symbols page as a window of its own (brings an open one
// forward); false when the context lacks its view.
bool OpenSymbolsPage(const WindowContext &context);

} // namespace qel

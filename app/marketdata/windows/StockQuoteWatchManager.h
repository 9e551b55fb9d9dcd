#pragma once
// "Stock Quote Watch Manager": the one window that lists every open stock
// quote watch by name, hidden ones included, makes new ones (empty, from a
// workbook or text file, from the clipboard), shows a hidden one again and
// deletes one with its stored record. Closing it leaves the watches open.
// User-interface thread only.
#include <optional>
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/marketdata/quotewatch/StockWatchImport.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CStockQuoteWatch;
class CStockQuoteWatchVector;
class QuoteWatchPrompts;
class StockQuoteWatchStation;
class WindowKinds;
struct WindowContext;

// The file question of "&Import": the chosen path, none when cancelled.
class StockQuoteWatchFiles {
public:
  virtual ~StockQuoteWatchFiles() = default;
  virtual std::optional<std::string> AskImportFile(const std::string &filter, plat::WindowId owner) = 0;
};

class CStockQuoteWatchManager : public CSizingDialog, private StockWatchImportHost {
public:
  enum : int {
    kIdd = 472,
    kIcon = 4,
    kGroup = 2405,
    kList = 2406,
    kCreateNew = 2118,
    kImport = 1675,
    kPaste = 1715,
    kView = 1365,
    kDelete = 1320,
    kPin = 1768,
    kTimer = 457,
    kTimerPeriodMs = 1000,
  };
  static constexpr const char *kKind = kStockQuoteWatchManagerKind.text;
  static constexpr const char *kTitle = "Stock Quote Watch Manager";
  static constexpr const char *kSection = "QuoteWatch";
  static constexpr const char *kImportFilter = "Excel Files (*.xls*)|*.xls*|Tab delimited Files (*.txt)|*.txt|Comma "
                                               "delimited (*.csv)|*.csv|All Files (*.*)|*.*||";
  static constexpr const char *kSelectToView =
      "Please select a Quote Watch from the left before selecting 'View//Modify'";
  static constexpr const char *kSelectToDelete = "Please select a Quote Watch from the left before selecting 'Delete'";

  struct Links {
    StockQuoteWatchStation &station;
    QuoteWatchPrompts *prompts = nullptr;
    CStockQuoteWatchVector &open;
    CellRangePrompt *range = nullptr;
    StockQuoteWatchFiles *files = nullptr;
  };
  CStockQuoteWatchManager(plat::WindowServices &services, Links links);
  ~CStockQuoteWatchManager() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Brings the visible manager to the top, or opens one.
  static bool Open(const WindowContext &context);

  // Commands, as the handlers run them.
  void OnCreateNew();
  void OnViewModify();
  void OnDelete();
  void OnAlwaysOnTop();
  void OnButtonImport();
  void OnButtonPaste();
  // Timer 457: the list follows the open watches' names.
  void RefreshList();

  CListCtrlEx &List() { return m_list; }
  int SelectedRow() const { return m_selected; }
  void SelectRow(int row);

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;

private:
  class Rows final : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CStockQuoteWatchManager &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CStockQuoteWatchManager &m_owner;
  };

  // StockWatchImportHost
  size_t OpenStockWatchCount() const override;
  bool MakeVisibleWatch(const std::string &storedList) override;
  void ShowMessage(const std::string &text) override;
  bool AskYesNo(const std::string &text) override;

  CStockQuoteWatch *SelectedWatch() const;
  CStockQuoteWatch *MakeWatch(const std::string &storedList, bool visible);
  bool AtLimit();

  Links m_links;
  Rows m_list;
  WorkbookReader m_reader;
  int m_selected = -1;
  bool m_onTop = false;
};

void RegisterStockQuoteWatchManagerWindow(WindowKinds &kinds);

} // namespace qel

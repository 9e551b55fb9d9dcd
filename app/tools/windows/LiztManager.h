#pragma once
// "List Manager": the order lists made at this station in a table; the
// chosen one becomes the document's current list. From here the trader makes
// a list by hand or from an import (a workbook, a text file or the
// clipboard) through the list editor, copies a list to the clipboard, and
// hands a list to the List Analysis window. An import only fills the
// editor's rows: nothing becomes a list until the editor saves it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/windows/ListImportRow.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class Lizt;
class LiztCollection;

// What the manager reads of the station.
class LiztManagerStation {
public:
  virtual ~LiztManagerStation() = default;
  // Null before the day's lists are made and after they go.
  virtual LiztCollection *Lizts() = 0;
  // Whether a strategy template has the name (StrategyTemplateManager::FindTemplate).
  virtual bool IsStrategyTemplate(const std::string &name) = 0;
  // The file to import; nullopt when the user cancels.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // The range question (CExcelRange) over the owner; false when cancelled.
  virtual bool AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) = 0;
};

// The list editor as the manager runs it.
class LiztManagerEditor {
public:
  virtual ~LiztManagerEditor() = default;
  // Runs the editor modally over the owner with the rows (none: a list made
  // by hand); the list it saved on OK (held by the collection), else null.
  virtual Lizt *RunLiztEditor(plat::WindowId owner, const std::vector<ListImportRow> &rows) = 0;
};

// The one "List Analysis" window as the manager reaches it.
class LiztManagerAnalysis {
public:
  virtual ~LiztManagerAnalysis() = default;
  // The visible window shown, raised and its list chooser refilled, or a new
  // one made over the desktop; then the list is sent from it.
  virtual void ShowAnalysisAndSend(Lizt &list) = 0;
  // An open window's list chooser is refilled; nothing without one.
  virtual void RefillAnalysisLists() = 0;
};

// One import in progress: its rows in line order, the format the first
// recognisable line fixed (0 undecided, 1 side first, 2 symbol first), and
// its failures.
struct LiztImport {
  std::vector<ListImportRow> rows;
  int format = 0;
  long errorCount = 0;
  std::string errorText;
};

class CLiztManager : public CSizingDialog {
public:
  enum : int {
    kIdd = 178,
    kGroup = 1665,
    kList = 1260,
    kCountLabel = 1662,
    kCount = 1280,
    kCreateNew = 1702,
    kImport = 1675,
    kPaste = 1715,
    kPasteFromExcel = 2109,
    kCopy = 1713,
    kAnalyzeSend = 1999,
    kRefresh = 1391,
    kFormatNote = 2614,
  };
  static constexpr const char *kTitle = "List Manager";
  static constexpr const char *kSection = "ListManager";
  static constexpr const char *kFormatNoteText =
      "Import Format: Instruction*, Quantity*, Symbol*, Limit, ClOrdId, Strategy (* = required)";
  static constexpr const char *kFileFilter = "Excel Files (*.xls*)|*.xls*|Tab delimited Files (*.txt)|*.txt|Comma "
                                             "delimited (*.csv)|*.csv|All Files (*.*)|*.*||";
  static constexpr const char *kNoExcelText = "Cannot initiate communication with Excel.  Import failed.";
  static constexpr const char *kBadRangeText = "The specified range is empty or invalid";
  static constexpr const char *kSelectToCopyText = "Please select a List from the left before selecting 'Copy'";
  static constexpr const char *kNothingToCopyText = "There is no data to copy.";
  static constexpr const char *kNoItemsText = "No items to show.";
  // The longest line the parser reads; a longer file line is read as several.
  static constexpr size_t kMaxLineLength = 255;
  // The failures an import lists before "...".
  static constexpr long kListedErrors = 19;

  CLiztManager(plat::WindowServices &services, LiztManagerStation &station, LiztManagerEditor &editor,
               LiztManagerAnalysis &analysis, const WorkbookReader &reader = WorkbookReader());
  static const plat::DialogTemplate &Template();

  // The line parser: true when the line added a row. A failing line is
  // counted and, among the first ones, described in the error text.
  // strategies: whether a template has the name; null takes none.
  static bool ProcessLiztContentLine(const std::string &line, LiztImport &import, bool commaMode,
                                     const std::function<bool(const std::string &)> &strategies);
  // 1 side first, 2 symbol first, 0 neither, from the line's first three
  // fields.
  static int DetectLineFormat(const std::string &line, bool commaMode);
  // A workbook range as the parser's lines: each cell's text and a comma
  // (an empty cell " ,"; dates, yes/no values and errors nothing), the line
  // trimmed and upper-cased.
  static std::vector<std::string> LinesOfCells(const WorkbookSheet &cells);
  // Whether the text may name a list item: 1 to 19 letters, digits and
  // blanks (with a '-', also "&*-./"), or an option symbol.
  static bool IsImportableSymbol(const std::string &symbol);

  // The commands.
  void OnCreateNew();
  void OnImport();
  void OnPaste() { PasteFromClipboard(false); }
  void OnPasteFromExcel() { PasteFromClipboard(true); }
  void OnCopy();
  void OnAnalyzeSend();
  void OnRefresh();
  void SelectCurrentList();
  void ImportFile(const std::string &path);
  void PasteFromClipboard(bool commaMode);
  void ShowImportResult(const LiztImport &import);
  void FillListTable();

  // The list chosen in the table, made the document's current list; null
  // for none.
  Lizt *CurrentLizt() const { return m_current; }
  // Set by Analyze / Send: the caller opens the List Analysis window.
  bool AnalyzeRequested() const { return m_bAnalyze; }
  // The table's rows as shown, and the selected one (-1 none).
  CListCtrlEx &List() { return m_list; }
  int SelectedRow() const { return m_selected; }
  void SelectRow(int row);

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  class Rows final : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CLiztManager &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CLiztManager &m_owner;
  };

  void ImportLines(const std::vector<std::string> &lines, bool commaMode);
  void AfterEditor(Lizt *saved);
  int Box(const std::string &text, uint32_t kind);

  LiztManagerStation &m_station;
  LiztManagerEditor &m_editor;
  LiztManagerAnalysis &m_analysis;
  WorkbookReader m_reader;
  Rows m_list;
  int m_selected = -1;
  Lizt *m_current = nullptr;
  bool m_bAnalyze = false;
};

} // namespace qel

#pragma once
// "Create/Modify Basket Template File": the modal editor of one basket
// template - its name, description, underlying, weighting with divisor,
// base shares and delta, special account, currency, fill adjustments and
// lines. It runs on a new template (empty, or the cells of an import) or on
// a copy of a stored one; Save writes the ".BSK" file into the basket files
// folder and hands the template back, and the caller files it in the store.
// Cancel hands nothing back, so a stored template is never half changed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/tools/baskets/BasketImport.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowKinds;

// One line of an imported basket with the benchmark price the trader gave.
struct BasketBenchmarkRow {
  std::string symbol;
  double quantity = 0;
  double benchmark = 0;
  bool operator==(const BasketBenchmarkRow &) const = default;
};

// The basket made at once from an imported template with benchmarks.
struct BenchmarkedBasket {
  std::string name;
  std::string description;
  std::string basketId;
};

// The station as the editor reads and changes it, answered by the baskets'
// side of the station.
class BasketTemplateEditorView {
public:
  virtual ~BasketTemplateEditorView() = default;
  // "FilesDirectory" of "Basket" as set.
  virtual std::string BasketFilesFolder() const = 0;
  // The stored template of the name (capitals), null when none.
  virtual std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const = 0;
  // The "Basket P&L Modifiers" dialog over the adjustments, in place; false
  // when the trader cancelled (the list is then as it was).
  virtual bool EditFillAdjustments(std::vector<FillAdjustment> &adjustments) = 0;
  // A basket of one unit made from the saved template, its lines' target
  // quantities and benchmark prices set from the rows, its bench file
  // written and made the document's current basket; nullopt when none
  // could be made.
  virtual std::optional<BenchmarkedBasket> MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                                                 const std::vector<BasketBenchmarkRow> &rows) = 0;
};

namespace basketedit {
inline constexpr const char *kBadQuantity = "The quantity value is empty or invalid.";
inline constexpr const char *kMissingSymbol = "Missing symbol.";
inline constexpr const char *kSymbolTooLong = "Maximum Symbol length exceeded.";
inline constexpr const char *kInvalidSymbol =
    "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
inline constexpr const char *kInvalidForeign = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
inline constexpr const char *kSelectToDelete = "Please select a line from the basket to delete";
inline constexpr const char *kSelectToModify = "Please select a line from the basket to modify";
inline constexpr const char *kNameWithDot = "Please enter a basket name without the '.' or extention";
inline constexpr const char *kNameCharacters = "A basket name may only contain letters, numbers, '_' and '-'.";
inline constexpr const char *kNameBlank = "Please enter a basket name.  This field cannot be blank";
inline constexpr const char *kBenchmarkNumbers = "The Benchmark field can only contain numbers.";
inline constexpr const char *kCannotSave = "Cannot save Basket File.";
inline constexpr const char *kReplaceFormat = "Basket File '%s' already exists.  Do you want to replace it?";
inline constexpr const char *kCreatedFormat = "Basket File: %s ('%s - %s') Created";
inline constexpr const char *kSection = "BasketCreate";
inline constexpr const char *kShowUnderlyingKey = "ShowUnderlying";
} // namespace basketedit

// The symbol rule of the editor's lines and underlying: the refusal text, or
// nullopt when the (trimmed) symbol is taken.
std::optional<std::string> BasketEditorSymbolRefusal(const std::string &symbol);

// The lines of a row-by-column array of cells, as the editor takes them: an
// empty cell clears the row so far, a number is the quantity and then the
// benchmark, a text the symbol ('/' and '.' made blanks unless Canadian).
// Rows that leave no valid line are dropped.
std::vector<BasketBenchmarkRow> ReadBasketEditorCells(const BasketImportArray &cells);

// The window kind "BasketCreateModify", modal, opened with a
// BasketTemplateEditRequest; on OK its answer is the saved template.
struct BasketTemplateEditRequest {
  // Modify mode: the stored template (edited as a copy); null otherwise.
  std::shared_ptr<const BasketTemplate> stored;
  // Import mode: the imported cells; empty for a new template.
  BasketImportArray cells;
};
inline constexpr WindowKind<BasketTemplateEditRequest, std::shared_ptr<BasketTemplate>> kBasketTemplateEditorKind{
    "BasketCreateModify"};

class CBasketCreateModify : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 130,
    kFileName = 1704,
    kDescription = 1711,
    kUnderlyingLabel = 2011,
    kUnderlying = 2008,
    kAdjustFillCost = 1728,
    kBasketType = 1435,
    kDivisorLabel = 1412,
    kDivisor = 1676,
    kBaseSharesLabel = 1432,
    kBaseShares = 1374,
    kDeltasLabel = 1528,
    kDeltas = 1678,
    kSpecialAccount = 1492,
    kCurrency = 2929,
    kShowUnderlying = 3399,
    kLineGroup = 3401,
    kUpperFrame = 3402,
    kQuantityLabel = 1000,
    kSymbolLabel = 1001,
    kBenchmarkLabel = 1440,
    kQuantity = 1002,
    kSymbol = 1003,
    kBenchmark = 1004,
    kList = 1552,
    kAdd = 1318,
    kDelete = 1320,
    kModify = 1365,
    kSave = 1599,
  };
  enum Column : int { kQuantityColumn = 0, kSymbolColumn = 1, kBenchmarkColumn = 2 };
  static constexpr const char *kKind = kBasketTemplateEditorKind.text;
  static constexpr const char *kCaption = "Create/Modify Basket Template File";
  static constexpr const char *kBoxCaption = "QEL";

  // Create and import mode: a new template, filled from the cells when
  // there are any (with a benchmark column).
  CBasketCreateModify(plat::WindowServices &services, BasketTemplateEditorView &view,
                      const BasketImportArray *cells = nullptr);
  // Modify mode: a copy of the stored template.
  CBasketCreateModify(plat::WindowServices &services, BasketTemplateEditorView &view, const BasketTemplate &stored);
  static const plat::DialogTemplate &Template();

  // The template being edited; after OK the saved one.
  const std::shared_ptr<BasketTemplate> &Edited() const { return m_template; }
  bool HasBenchmarkColumn() const { return m_benchmarkColumn >= 0; }
  // The row of the list selected by the trader; -1 for none.
  void SelectRow(int row) { m_selected = row >= 0 && row < m_list.GetItemCount() ? row : -1; }
  CListCtrlEx &List() { return m_list; }

  void OnBasketTypeChange();
  void OnAdd();
  void OnDelete();
  void OnModify();
  void OnSave();
  void OnShowUnderlying();
  void OnAdjustFillCost();

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  class Rows : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CBasketCreateModify &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CBasketCreateModify &m_owner;
  };

  void ShowWeightingEdits(int32_t weighting);
  void StoreNumber(int id);
  void StoreCustomer();
  void FillList();
  void ShowLine(const std::string &symbol, double benchmark);
  void LoadImportedCells();
  void OnFileNameKillFocus();
  void OnBenchmarkKillFocus();
  bool RefuseSymbol(const std::string &symbol, int focus);
  void Refuse(const std::string &text, int focus, uint32_t kind);
  // The checked path of the name inside the basket files folder; nullopt
  // (after the box) when it would lie outside it.
  std::optional<std::string> CheckedPath(const std::string &fileName);
  void MakeBenchmarkedBasket();
  double EditNumber(int id) const;
  bool HasQuantityAndSymbol();

  BasketTemplateEditorView &m_view;
  bool m_modify = false;
  const BasketImportArray *m_cells = nullptr;
  std::shared_ptr<BasketTemplate> m_template;
  int m_benchmarkColumn = -1;
  // Benchmarks belong to the rows, not to the template.
  std::map<std::string, double> m_benchmarks;
  CQuantityEdit m_quantity;
  Rows m_list;
  int m_selected = -1;
  // Save runs its boxes inside the click: a second Save is refused.
  bool m_saving = false;
};

void RegisterBasketTemplateEditor(WindowKinds &kinds);

// The editor calls of the basket manager's and the import's ports
// (BasketManagerWindows::EditNewTemplate and EditTemplate,
// BasketImportPrompts::EditNewTemplate), answered by opening the kind
// through the station's window port: the saved template, or null when the
// trader cancelled or the station has no editor to open.
class BasketTemplateEditorOpener {
public:
  explicit BasketTemplateEditorOpener(TypedWindowOpening &windows) : m_windows(windows) {}

  std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) const;
  std::shared_ptr<BasketTemplate> EditTemplate(const BasketTemplate &basketTemplate) const;

private:
  std::shared_ptr<BasketTemplate> Run(BasketTemplateEditRequest request) const;

  TypedWindowOpening &m_windows;
};

} // namespace qel

/*
 * Lets the trader build or change a basket template and writes it to disk on Save. An opener call
 * packs a request, the registered window function builds the dialog from it, and the template
 * comes back only when the dialog ends with OK. The dialog works on its own m_template: edit and
 * list handlers change it straight away, and the list is refilled from its items after each line
 * change. Benchmarks are kept beside it by symbol, because the template has no place for them.
 * OnInitDialog must select the weighting before OnBasketTypeChange runs, since the number edits
 * are stored according to the current weighting.
 */
#include "app/tools/windows/BasketCreateModify.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/windows/HeldFlag.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/core/File.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketEditSource = "BasketCreateModify.cpp";
// The check is ">=", so the longest symbol taken has 19 characters.
constexpr size_t kSymbolLimit = 20;
constexpr size_t kEditReadLength = 31;
constexpr size_t kCustomerLength = 14;
constexpr size_t kBenchmarkCheckLength = 13;
constexpr const char *kSuffix = ".BSK";

// The weighting list's entries in their order, by weighting.
constexpr int32_t kWeightings[] = {kWeightingNone, kCapWeighted, kPriceWeighted, kEqualDollarWeighted};

std::string TrimBoth(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Trailing blanks, tabs and line ends, and leading characters below '!'.
std::string TrimEntry(std::string text) {
  // Only blanks, tabs and line ends go at the back, while the loop below drops any control
  // character or blank at the front.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  size_t first = 0;
  // The cast to unsigned keeps bytes above 127: as signed chars they would be negative, count as
  // below '!' and be dropped.
  while (first < text.size() && static_cast<unsigned char>(text[first]) < '!')
    ++first;
  return text.substr(first);
}

// A decimal text as the editor reads it: 0 when it holds no number.
double DecimalOf(const std::string &text) {
  // Only the first 31 characters count. The cut comes before the blank test, so 31 blanks followed
  // by a digit read as 0.
  const std::string head = text.substr(0, std::min(text.size(), kEditReadLength));
  if (TrimBoth(head).empty())
    return 0;
  const dov::NumberOr<double> read = ReadBasketNumber(head, "basket editor");
  return read ? *read : 0;
}

// "%f" gives six decimals, so 0.1234567 becomes "0.123457". OnBasketTypeChange reads this text
// back into the template, so the stored value takes the same rounding.
std::string FixedText(double value) { return fmt::sprintf("%f", value); }

int WeightingIndex(int32_t weighting) {
  for (int i = 0; i < 4; ++i)
    if (kWeightings[i] == weighting)
      return i;
  // A weighting that is not in the table falls back to index 0, the "Portfolio" entry.
  return 0;
}

// Compares whole path components, not characters: "/data/bas" does not contain "/data/basket/x".
// The folder counts as within itself, so a caller that needs a file below it must check that too.
bool IsWithin(const std::filesystem::path &folder, const std::filesystem::path &path) {
  const auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return mismatch.first == folder.end();
}

} // namespace

// An empty symbol passes, so the callers test for empty themselves where a symbol is required.
std::optional<std::string> BasketEditorSymbolRefusal(const std::string &symbol) {
  if (symbol.size() >= kSymbolLimit)
    return std::string(basketedit::kSymbolTooLong);
  // One dash anywhere marks the whole symbol as foreign and admits the extra characters, even
  // ahead of the dash: "AB.C" is refused, "AB.C-D" is taken.
  const bool foreign = symbol.find('-') != std::string::npos;
  for (const char c : symbol) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::isspace(u))
      continue;
    if (foreign && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'))
      continue;
    std::string text = basketedit::kInvalidSymbol;
    if (foreign)
      text += basketedit::kInvalidForeign;
    return text;
  }
  return std::nullopt;
}

std::vector<BasketBenchmarkRow> ReadBasketEditorCells(const BasketImportArray &cells) {
  std::vector<BasketBenchmarkRow> rows;
  for (const std::vector<BasketImportValue> &cellRow : cells) {
    BasketBenchmarkRow row;
    // Cells are told apart by type and order, not by column. {100, "AB", 12.5} gives quantity 100
    // and benchmark 12.5. A number counts as the quantity for as long as the quantity is still 0,
    // so a leading 0 is replaced by the next number; further numbers overwrite the benchmark.
    for (const BasketImportValue &cell : cellRow) {
      if (std::holds_alternative<std::monostate>(cell)) {
        row = {};
      } else if (const double *number = std::get_if<double>(&cell)) {
        (row.quantity == 0 ? row.quantity : row.benchmark) = *number;
      } else {
        row.symbol = TrimBoth(std::get<std::string>(cell));
        // Runs before the symbol check below, so a non-Canadian "AB.C" becomes "AB C" and passes
        // where the dot would have been refused.
        if (!IsCanadianSymbol(row.symbol))
          std::replace_if(
              row.symbol.begin(), row.symbol.end(), [](char c) { return c == '/' || c == '.'; }, ' ');
      }
    }
    // Header rows fall out here, as they hold no quantity above 0. A bad symbol drops its row
    // without a message, unlike in OnAdd.
    if (row.quantity > 0 && !row.symbol.empty() && !BasketEditorSymbolRefusal(row.symbol))
      rows.push_back(std::move(row));
  }
  return rows;
}

// An empty cell array is treated as none, so a non-null m_cells means import mode throughout the
// class. The array is not copied and must outlive the dialog. m_benchmarkColumn is initialised
// from m_cells, so m_cells has to stay declared before it.
CBasketCreateModify::CBasketCreateModify(plat::WindowServices &services, BasketTemplateEditorView &view,
                                         const BasketImportArray *cells)
    : CDialogModel(services, Template()), m_view(view), m_cells(cells && !cells->empty() ? cells : nullptr),
      m_template(std::make_shared<BasketTemplate>()), m_benchmarkColumn(m_cells ? kBenchmarkColumn : -1),
      m_quantity(services), m_list(services, *this) {
  m_quantity.Attach(*this, kQuantity);
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kSave, [this] { OnSave(); });
  OnCommand(kShowUnderlying, [this] { OnShowUnderlying(); });
  OnCommand(kAdjustFillCost, [this] { OnAdjustFillCost(); });
  OnCommand(
      kBasketType, [this] { OnBasketTypeChange(); }, plat::kCbnSelChange);
  // These edits are stored at each change, not at Save, so m_template follows the typing and
  // OnSave need not read them again.
  for (const int id : {int(kDivisor), int(kBaseShares), int(kDeltas)})
    OnCommand(
        id, [this, id] { StoreNumber(id); }, plat::kEnChange);
  OnCommand(
      kSpecialAccount, [this] { StoreCustomer(); }, plat::kEnChange);
  OnCommand(
      kFileName, [this] { OnFileNameKillFocus(); }, plat::kEnKillFocus);
  OnCommand(
      kBenchmark, [this] { OnBenchmarkKillFocus(); }, plat::kEnKillFocus);
}

// Delegates with no cells, so a stored template never gets a benchmark column. The empty template
// made there is replaced by the copy.
CBasketCreateModify::CBasketCreateModify(plat::WindowServices &services, BasketTemplateEditorView &view,
                                         const BasketTemplate &stored)
    : CBasketCreateModify(services, view, nullptr) {
  m_modify = true;
  m_template = std::make_shared<BasketTemplate>(stored);
}

bool CBasketCreateModify::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // The order must match kWeightings: the selected index is used directly to look up the
  // weighting.
  for (const char *entry : {"Portfolio", "CAP Weighted", "Price Weighted", "Equal $ Weighted"})
    s.AddString(kBasketType, entry);
  for (const char *currency : {"AUD", "CAD", "CHF", "CNY", "EUR", "GBP", "JPY", "MXN", "RUB", "USD", "ZAR"})
    s.AddString(kCurrency, currency);
  if (m_modify) {
    s.SetText(kDescription, m_template->m_description);
    s.SetText(kSpecialAccount, m_template->m_customer);
    s.SetText(kUnderlying, m_template->m_underlying);
    // A stored currency missing from the list selects nothing here, and OnSave then leaves the
    // template's currency as it was.
    for (int i = 0, n = s.GetCount(kCurrency); i < n; ++i)
      if (s.GetItemText(kCurrency, i) == m_template->m_currency)
        s.SetCurSel(kCurrency, i);
    s.SetCurSel(kBasketType, WeightingIndex(m_template->m_weighting));
    s.SetText(kFileName, m_template->m_name);
    // The name is fixed in modify mode, because Save writes back to the template's own file.
    s.Enable(kFileName, false);
  } else {
    s.SetCurSel(kBasketType, 0);
    s.Enable(kFileName, true);
    s.SetFocus(kFileName);
  }
  // Needs the selection made above, since it takes the weighting from the list and overwrites the
  // template's with it. It also fills and enables the number edits.
  OnBasketTypeChange();

  m_list.SetParent(GetSafeHwnd());
  m_list.InsertColumn(kQuantityColumn, "Quantity", plat::kHdfCenter, 80);
  m_list.InsertColumn(kSymbolColumn, "Symbol", plat::kHdfCenter, HasBenchmarkColumn() ? 80 : 160);
  // One entry for each column, in column order, so the third is added only together with the
  // benchmark column.
  std::vector<uint8_t> types = {2, 1};
  if (HasBenchmarkColumn()) {
    m_list.InsertColumn(kBenchmarkColumn, "Benchmark", plat::kHdfCenter, 80);
    types.push_back(5);
  }
  m_list.SetColumnTypes(types);
  m_list.EnableFullRowSelect(0);
  s.AttachList(kList, &m_list);
  s.Show(kBenchmarkLabel, HasBenchmarkColumn());
  s.Show(kBenchmark, HasBenchmarkColumn());

  // Both branches end in FillList, which needs the columns inserted above.
  if (m_cells)
    LoadImportedCells();
  else
    FillList();
  m_quantity.m_nMode = 3;
  m_quantity.m_dStep = 1;
  m_quantity.m_nDecimals = 6;
  m_quantity.SetValue(0);
  // With no setting stored the default 1 shows the lines. OnShowUnderlying reads this check box,
  // so it must be set first.
  s.SetCheck(kShowUnderlying, dov::GetIniInt(basketedit::kSection, basketedit::kShowUnderlyingKey, 1) != 0 ? 1 : 0);
  OnShowUnderlying();
  // The focus was given above unless a stored portfolio template opened.
  return m_modify && m_template->m_weighting == kWeightingNone;
}

double CBasketCreateModify::EditNumber(int id) const { return DecimalOf(Surface().GetText(id)); }

// A number is stored only if the current weighting uses it. Text left in a disabled edit after a
// type change therefore cannot reach the template: with cap weighting a divisor text is ignored.
void CBasketCreateModify::StoreNumber(int id) {
  const int32_t weighting = m_template->m_weighting;
  if (id == kDivisor && (weighting == kPriceWeighted || weighting == kEqualDollarWeighted))
    m_template->m_divisor = EditNumber(id);
  else if (id == kBaseShares && weighting == kPriceWeighted)
    m_template->m_baseShares = EditNumber(id);
  else if (id == kDeltas && (weighting == kCapWeighted || weighting == kEqualDollarWeighted))
    m_template->m_delta = EditNumber(id);
}

void CBasketCreateModify::StoreCustomer() {
  std::string text = Surface().GetText(kSpecialAccount);
  // The cut comes before the trim, so leading blanks use up part of the 14 characters.
  text = TrimEntry(text.substr(0, std::min(text.size(), kCustomerLength)));
  m_template->m_customer = text;
}

// The conditions mirror those in StoreNumber. Change both together, or an edit would be enabled
// whose text is not stored.
void CBasketCreateModify::ShowWeightingEdits(int32_t weighting) {
  plat::ControlSurface &s = Surface();
  const bool divisor = weighting == kPriceWeighted || weighting == kEqualDollarWeighted;
  const bool baseShares = weighting == kPriceWeighted;
  const bool deltas = weighting == kCapWeighted || weighting == kEqualDollarWeighted;
  const bool underlying = weighting != kWeightingNone;
  for (const auto &[label, edit, on] : {std::tuple{int(kDivisorLabel), int(kDivisor), divisor},
                                        std::tuple{int(kBaseSharesLabel), int(kBaseShares), baseShares},
                                        std::tuple{int(kDeltasLabel), int(kDeltas), deltas},
                                        std::tuple{int(kUnderlyingLabel), int(kUnderlying), underlying}}) {
    s.Enable(label, on);
    s.Enable(edit, on);
  }
}

void CBasketCreateModify::OnBasketTypeChange() {
  plat::ControlSurface &s = Surface();
  // A selection of -1 is clamped to 0 and so treated as "Portfolio".
  const int index = std::clamp(s.GetCurSel(kBasketType), 0, 3);
  BasketTemplate &t = *m_template;
  // Must be set before the edits are filled, because StoreNumber decides by this weighting whether
  // to keep a value.
  t.m_weighting = kWeightings[index];
  ShowWeightingEdits(t.m_weighting);
  // Each text set is stored through the edit's own rule, as typing would.
  const auto set = [&](int id, double value) {
    s.SetText(id, FixedText(value));
    StoreNumber(id);
  };
  switch (t.m_weighting) {
  case kCapWeighted:
    s.SetFocus(kDeltas);
    set(kDeltas, t.m_delta);
    break;
  case kPriceWeighted:
    s.SetFocus(kDivisor);
    set(kDivisor, t.m_divisor);
    // Without base shares of its own, the template takes the quantity of its first line: with 250
    // there, the edit shows "250.000000" and 250 is stored as the base shares. With no lines the
    // edit is left alone.
    if (t.m_baseShares != 0)
      set(kBaseShares, t.m_baseShares);
    else if (!t.m_items.empty())
      set(kBaseShares, t.m_items.front().quantity);
    break;
  case kEqualDollarWeighted:
    s.SetFocus(kDeltas);
    set(kDivisor, t.m_divisor);
    set(kDeltas, t.m_delta);
    break;
  default:
    break;
  }
}

void CBasketCreateModify::FillList() {
  m_list.DeleteAllItems();
  // Row numbers mean nothing after the rebuild, so the trader has to select again before Delete or
  // Modify.
  m_selected = -1;
  for (size_t line = 0; line < m_template->m_items.size(); ++line) {
    const BasketTemplateItem &item = m_template->m_items[line];
    // Looked up by symbol, so lines sharing a symbol show the same benchmark; a symbol without an
    // entry shows 0.
    const auto benchmark = m_benchmarks.find(item.symbol);
    const int row = m_list.InsertItem(m_list.GetItemCount(), dov::FormatPriceText(item.quantity));
    // The row carries its line, so a sorted list or a file holding a symbol
    // twice still deletes the line the trader chose.
    m_list.SetItemData(row, static_cast<uint32_t>(line));
    m_list.SetItemText(row, kSymbolColumn, item.symbol);
    if (HasBenchmarkColumn())
      m_list.SetItemText(row, kBenchmarkColumn,
                         dov::FormatPriceText(benchmark == m_benchmarks.end() ? 0 : benchmark->second));
  }
}

// The benchmark is stored before the refill, because FillList reads it from the map.
void CBasketCreateModify::ShowLine(const std::string &symbol, double benchmark) {
  m_benchmarks[symbol] = benchmark;
  FillList();
}

void CBasketCreateModify::LoadImportedCells() {
  for (const BasketBenchmarkRow &row : ReadBasketEditorCells(*m_cells)) {
    // A repeated symbol replaces the earlier row and is not summed: 100 and then 50 of one symbol
    // leaves 50, with the later benchmark. The const_cast is there because FindItem gives a const
    // item, while the template is the dialog's own to change.
    if (BasketTemplateItem *found = const_cast<BasketTemplateItem *>(m_template->FindItem(row.symbol)))
      found->quantity = row.quantity;
    else
      m_template->AddItem(row.symbol, row.quantity);
    m_benchmarks[row.symbol] = row.benchmark;
  }
  FillList();
  Surface().Enable(kFileName, true);
  Surface().SetFocus(kFileName);
}

// A focus of 0 means the focus is left where it is. Otherwise it moves only once the box has been
// answered.
void CBasketCreateModify::Refuse(const std::string &text, int focus, uint32_t kind) {
  MessageBox(text, kBoxCaption, kind);
  if (focus != 0)
    Surface().SetFocus(focus);
}

// True means refused with the box already shown, so the caller just returns.
bool CBasketCreateModify::RefuseSymbol(const std::string &symbol, int focus) {
  const std::optional<std::string> refusal = BasketEditorSymbolRefusal(symbol);
  if (!refusal)
    return false;
  Refuse(*refusal, focus, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  return true;
}

void CBasketCreateModify::OnAdd() {
  plat::ControlSurface &s = Surface();
  std::string symbol = s.GetText(kSymbol);
  // The cut at 31 lies above the symbol limit, so an overlong entry still reaches the length
  // refusal and is not shortened into a different valid symbol.
  symbol = TrimBoth(symbol.substr(0, std::min(symbol.size(), kEditReadLength)));
  std::string benchmarkText = s.GetText(kBenchmark);
  const double benchmark =
      HasBenchmarkColumn()
          ? DecimalOf(TrimEntry(benchmarkText.substr(0, std::min(benchmarkText.size(), kEditReadLength))))
          : 0;
  const double quantity = m_quantity.GetValue();
  const uint32_t error = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  // Written as a negation so that NaN is refused too, which "quantity <= 0" would let through.
  if (!(quantity > 0)) {
    Refuse(basketedit::kBadQuantity, kQuantity, error);
    return;
  }
  if (symbol.empty()) {
    Refuse(basketedit::kMissingSymbol, kSymbol, error);
    return;
  }
  if (RefuseSymbol(symbol, kSymbol))
    return;
  // An exact match, capitals included. A symbol already in the basket gets the new quantity in
  // place of the old one, not added to it: 100 and then 40 leaves 40.
  auto found = std::find_if(m_template->m_items.begin(), m_template->m_items.end(),
                            [&](const BasketTemplateItem &item) { return item.symbol == symbol; });
  if (found != m_template->m_items.end())
    found->quantity = quantity;
  else
    m_template->AddItem(symbol, quantity);
  // Also overwrites the symbol's earlier benchmark, with 0 when the field was blank.
  ShowLine(symbol, benchmark);
  m_quantity.SetValue(0);
  s.SetText(kSymbol, "");
  s.SetText(kBenchmark, "");
  s.SetFocus(kQuantity);
}

void CBasketCreateModify::OnDelete() {
  if (m_selected < 0) {
    Refuse(basketedit::kSelectToDelete, 0, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // The row's data is its index in m_items. The row number itself would be wrong once the list is
  // sorted.
  const size_t line = m_list.GetItemData(m_selected);
  // The benchmark entry stays in the map: another line may share the symbol, and adding the symbol
  // again overwrites it. The refill then gives the remaining rows their new line indexes.
  if (line < m_template->m_items.size())
    m_template->m_items.erase(m_template->m_items.begin() + static_cast<std::ptrdiff_t>(line));
  FillList();
}

// Only copies the row into the entry fields; the template changes when Add is pressed. With the
// symbol unchanged Add updates the line, with a new symbol it adds another one.
void CBasketCreateModify::OnModify() {
  if (m_selected < 0) {
    Refuse(basketedit::kSelectToModify, 0, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  m_quantity.SetValue(DecimalOf(m_list.GetItemText(m_selected, kQuantityColumn)));
  Surface().SetText(kSymbol, m_list.GetItemText(m_selected, kSymbolColumn));
  if (HasBenchmarkColumn())
    Surface().SetText(kBenchmark, m_list.GetItemText(m_selected, kBenchmarkColumn));
}

// Presses other than the left button keep the current selection.
void CBasketCreateModify::Rows::OnRowPress(int row, bool left, unsigned) {
  if (left)
    m_owner.SelectRow(row);
}

void CBasketCreateModify::Rows::OnRowDoubleClick(int row, int, bool) {
  // OnModify works on the selected row, so the selection has to come first.
  m_owner.SelectRow(row);
  m_owner.OnModify();
}

bool CBasketCreateModify::HasQuantityAndSymbol() {
  return m_quantity.GetValue() > 0 && !TrimBoth(Surface().GetText(kSymbol)).empty();
}

// Enter walks through the entry fields: quantity, symbol, then benchmark if there is that column,
// and at the last one it adds the line. It moves on only when the field holds a usable value.
// Other keys go to the base class.
bool CBasketCreateModify::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown || message.virtual_key != plat::kVkReturn)
    return CDialogModel::PreTranslateMessage(message);
  plat::ControlSurface &s = Surface();
  const auto addAndReturn = [&] {
    OnAdd();
    // OnAdd can leave the focus on the symbol after a refusal, so it is moved to the quantity here
    // in either case.
    s.SetFocus(kQuantity);
  };
  switch (message.control_id) {
  case kQuantity:
    if (m_quantity.GetValue() > 0)
      s.SetFocus(kSymbol);
    break;
  case kSymbol:
    if (TrimBoth(s.GetText(kSymbol)).empty())
      break;
    if (HasBenchmarkColumn())
      s.SetFocus(kBenchmark);
    else if (m_quantity.GetValue() > 0)
      addAndReturn();
    break;
  case kBenchmark:
  case kAdd:
    if (HasQuantityAndSymbol())
      addAndReturn();
    break;
  case kSave:
    OnSave();
    break;
  case kModify:
    OnModify();
    break;
  case kDelete:
    OnDelete();
    break;
  case plat::kIdCancel:
    OnCancel();
    break;
  default:
    break;
  }
  // The dialog's default button is never pressed by Enter.
  return true;
}

// An early check for a dot only, made when the field is left; OnSave tests the whole name again.
void CBasketCreateModify::OnFileNameKillFocus() {
  if (m_modify)
    return;
  const std::string name = Surface().GetText(kFileName);
  if (name.find('.') != std::string::npos)
    Refuse(basketedit::kNameWithDot, kFileName, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CBasketCreateModify::OnBenchmarkKillFocus() {
  std::string text = Surface().GetText(kBenchmark);
  // A blank field is allowed and counts as 0 in OnAdd. Signs and exponents are refused: "-5" or
  // "1e3" clears the field and brings the focus back.
  text = TrimEntry(text.substr(0, std::min(text.size(), kBenchmarkCheckLength)));
  if (text.empty() || std::all_of(text.begin(), text.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }))
    return;
  MessageBox(basketedit::kBenchmarkNumbers, kBoxCaption, plat::kMbOk);
  Surface().SetText(kBenchmark, "");
  Surface().SetFocus(kBenchmark);
}

std::optional<std::string> CBasketCreateModify::CheckedPath(const std::string &fileName) {
  namespace fs = std::filesystem;
  std::string folderText = m_view.BasketFilesFolder();
  // Where '\\' is no path separator, a folder set with backslashes would otherwise be taken as one
  // single name.
  std::replace(folderText.begin(), folderText.end(), '\\', '/');
  std::error_code error;
  // weakly_canonical accepts a path whose last parts do not exist yet, as a new file's does not.
  // An empty folder setting means the current directory.
  const fs::path folder = fs::weakly_canonical(fs::path(folderText.empty() ? "." : folderText), error);
  fs::path resolved;
  if (!error)
    resolved = fs::weakly_canonical(folder / fileName, error);
  // A dangling link is not resolved above (its target does not exist yet),
  // yet writing the file would create that target.
  std::error_code missing; // no file of the name yet is no error
  if (!error && fs::is_symlink(fs::symlink_status(folder / fileName, missing))) {
    // The target of a relative link counts from the folder that holds the link, hence folder /
    // target.
    const fs::path target = fs::read_symlink(folder / fileName, error);
    if (!error)
      resolved = fs::weakly_canonical(target.is_absolute() ? target : folder / target, error);
  }
  // A name is one file name, and a link of that name must not lead out of
  // the folder either.
  if (error || !IsWithin(folder, resolved) || resolved.parent_path() != folder) {
    // Reached on a path error as well. With the folder "/b", "../x.BSK" resolves to "/x.BSK" and
    // fails the prefix test, while "sub/x.BSK" lies inside but fails the parent test.
    BugOutLog(1, kBasketEditSource, __LINE__, "CBasketCreateModify::OnSave() '%s' refused: not inside '%s'",
              fileName.c_str(), folderText.c_str());
    Refuse(basketedit::kCannotSave, 0, plat::kMbOk);
    return std::nullopt;
  }
  return (folder / fileName).string();
}

void CBasketCreateModify::OnSave() {
  if (m_saving)
    return;
  const HeldFlag held(m_saving);
  plat::ControlSurface &s = Surface();
  const uint32_t error = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  std::string name = TrimBoth(s.GetText(kFileName));
  if (name.empty()) {
    Refuse(basketedit::kNameBlank, kFileName, error);
    return;
  }
  // The search is case-sensitive: "tech" becomes "tech.BSK", but "tech.bsk" becomes "tech.bsk.BSK"
  // and is then answered with the dot message for a new template.
  if (name.find(kSuffix) == std::string::npos)
    name += kSuffix;
  if (!m_modify && !IsBasketTemplateName(name)) {
    // Tells which message fits by checking whether the first dot is the one of the four-character
    // suffix. In "v1.2.BSK" it is at 2, not at 8 - 4 = 4, so the dot is the complaint. In "my
    // basket.BSK" it is at 9 = 13 - 4, so some other character is.
    const bool dot = name.find('.') != name.size() - 4;
    Refuse(dot ? basketedit::kNameWithDot : basketedit::kNameCharacters, kFileName, error);
    return;
  }
  std::string description = TrimBoth(s.GetText(kDescription));
  // The name already carries its suffix here, so a blank description becomes for example
  // "tech.BSK".
  if (description.empty())
    description = name;
  const std::string underlying = TrimBoth(s.GetText(kUnderlying));
  if (!underlying.empty() && RefuseSymbol(underlying, kUnderlying))
    return;
  // A stored template is written back to the file it was read from, in the
  // case the file has on disk.
  const std::string fileName =
      m_modify && !m_template->m_path.empty() ? std::filesystem::path(m_template->m_path).filename().string() : name;
  const std::optional<std::string> path = CheckedPath(fileName);
  if (!path)
    return;
  // The store is searched by name in capitals, and a new template takes this form as its name. The
  // file keeps the case as typed.
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The store and the disk are both asked, as a file may exist without being in the store. Modify
  // mode skips the question, since replacing its own file is the purpose.
  if (!m_modify && (m_view.FindTemplate(upper) || plat::FileExists(*path)) &&
      MessageBox(fmt::sprintf(basketedit::kReplaceFormat, name), kBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) !=
          plat::kIdYes) {
    s.SetFocus(kFileName);
    return;
  }
  // The edits go into a copy first: a file that cannot be written leaves
  // the template as the dialog shows it.
  BasketTemplate saved = *m_template;
  saved.m_description = description;
  saved.m_underlying = underlying;
  const int currency = s.GetCurSel(kCurrency);
  if (currency >= 0)
    saved.m_currency = s.GetItemText(kCurrency, currency);
  // Any result other than 0 is a failure. The dialog then stays open with m_template unchanged, so
  // the trader can try again.
  if (saved.Save(*path) != 0) {
    Refuse(basketedit::kCannotSave, 0, plat::kMbOk);
    return;
  }
  saved.m_path = *path;
  if (!m_modify)
    saved.m_name = upper;
  *m_template = std::move(saved);
  // Comes after the assignment because the view is handed m_template, which must already hold the
  // saved values and path. The dialog closes with OK even when no basket is made.
  if (m_cells)
    MakeBenchmarkedBasket();
  EndDialog(plat::kIdOk);
}

// The rows are read from the list, since that is where quantity, symbol and benchmark stand
// together. The numbers are therefore those shown, read back from their text.
void CBasketCreateModify::MakeBenchmarkedBasket() {
  std::vector<BasketBenchmarkRow> rows;
  bool any = false;
  for (int row = 0, n = m_list.GetItemCount(); row < n; ++row) {
    const double benchmark = DecimalOf(m_list.GetItemText(row, kBenchmarkColumn));
    any = any || benchmark > 0;
    rows.push_back({.symbol = m_list.GetItemText(row, kSymbolColumn),
                    .quantity = DecimalOf(m_list.GetItemText(row, kQuantityColumn)),
                    .benchmark = benchmark});
  }
  // One benchmark above 0 is enough to make the basket, and the rows without one are then passed
  // along with 0. With none at all, only the template is saved.
  if (!any)
    return;
  const std::optional<BenchmarkedBasket> made = m_view.MakeBenchmarkedBasket(m_template, rows);
  if (made)
    MessageBox(fmt::sprintf(basketedit::kCreatedFormat, made->name, made->description, made->basketId), kBoxCaption,
               plat::kMbOk);
}

void CBasketCreateModify::OnShowUnderlying() {
  plat::ControlSurface &s = Surface();
  const bool shown = s.GetCheck(kShowUnderlying) != 0;
  s.SetText(kShowUnderlying, std::string(shown ? "Hide" : "Show") + " Underlying Symbols");
  for (const int id : {int(kLineGroup), int(kList), int(kQuantityLabel), int(kQuantity), int(kSymbolLabel),
                       int(kSymbol), int(kAdd), int(kDelete), int(kModify)})
    s.Show(id, shown);
  // Without the column the benchmark controls stay hidden, as OnInitDialog left them.
  if (HasBenchmarkColumn()) {
    s.Show(kBenchmarkLabel, shown);
    s.Show(kBenchmark, shown);
  }
  const plat::Rect window = s.GetWindowRect();
  // The height of the title bar and borders, being the window less its client area. With a window
  // of 400, a client height of 370 and an upper frame of 200 the folded dialog is 30 + 200 + 6 =
  // 236 high; a line group of 150 makes it 386.
  const int caption = std::max(0, window.Height() - s.GetClientSize().cy);
  int height = caption + s.GetControlRect(kUpperFrame).Height() + 6;
  if (shown)
    height += s.GetControlRect(kLineGroup).Height();
  s.MoveWindow({window.left, window.top, window.right, window.top + height});
  dov::WriteIniInt(basketedit::kSection, basketedit::kShowUnderlyingKey, shown ? 1 : 0);
}

void CBasketCreateModify::OnAdjustFillCost() {
  // A copy is edited, so the template changes only when the dialog is confirmed, and the file only
  // at Save.
  std::vector<FillAdjustment> adjustments = m_template->m_fillAdjustments;
  if (m_view.EditFillAdjustments(adjustments))
    m_template->m_fillAdjustments = std::move(adjustments);
}

void CBasketCreateModify::OnCancel() {
  // The edits were made on the dialog's own template: dropping it undoes
  // them all, and the store's template was never touched.
  CDialogModel::OnCancel();
}

namespace {

WindowAnswer<std::shared_ptr<BasketTemplate>> RunBasketTemplateEditor(WindowContext &context,
                                                                      const BasketTemplateEditRequest &request) {
  // Find's result is used without a null test. This relies on the registration below, which names
  // this view as needed by the window kind.
  BasketTemplateEditorView &view = *context.Find<BasketTemplateEditorView>();
  const BasketTemplateEditRequest *input = &request;
  std::unique_ptr<CBasketCreateModify> dialog;
  // A stored template takes precedence over cells. In the other case the dialog keeps a pointer
  // into the request, which lasts as long as the dialog because DoModal returns before this
  // function does.
  if (input && input->stored)
    dialog = std::make_unique<CBasketCreateModify>(context.services, view, *input->stored);
  else
    dialog = std::make_unique<CBasketCreateModify>(context.services, view, input ? &input->cells : nullptr);
  WindowAnswer<std::shared_ptr<BasketTemplate>> result{.opened = true, .code = dialog->DoModal(context.owner)};
  if (result.code == plat::kIdOk)
    result.output = dialog->Edited();
  return result;
}

} // namespace

// With no lines the constructor drops the empty array, so the same call also opens a blank new
// template.
std::shared_ptr<BasketTemplate> BasketTemplateEditorOpener::EditNewTemplate(const BasketImportArray &lines) const {
  return Run({.stored = nullptr, .cells = lines});
}

std::shared_ptr<BasketTemplate> BasketTemplateEditorOpener::EditTemplate(const BasketTemplate &basketTemplate) const {
  // The request holds a copy and the dialog makes another, so the caller's template is untouched
  // whatever the trader does.
  return Run({.stored = std::make_shared<const BasketTemplate>(basketTemplate), .cells = {}});
}

std::shared_ptr<BasketTemplate> BasketTemplateEditorOpener::Run(BasketTemplateEditRequest request) const {
  const WindowAnswer<std::shared_ptr<BasketTemplate>> result = m_windows.Open(kBasketTemplateEditorKind, request);
  // Both a missing editor and a cancel give null to the caller; only the missing editor is logged.
  if (!result.opened) {
    BugOutLog(1, kBasketEditSource, __LINE__, "CBasketCreateModify: the station has no basket template editor");
    return nullptr;
  }
  return result.code == plat::kIdOk ? result.output : nullptr;
}

void RegisterBasketTemplateEditor(WindowKinds &kinds) {
  kinds.Add(kBasketTemplateEditorKind,
            {.open = &RunBasketTemplateEditor, .needs = NeedsViews<BasketTemplateEditorView>()});
}

} // namespace qel

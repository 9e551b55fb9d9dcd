/*
 * Runs a modal dialog that builds an order list in memory and hands it to the station's collection
 * on save. OnAdd checks the entry fields and passes them to AddRow, which writes both the list
 * item and the visible row; import rows reach AddRow directly, without those checks. m_rowItems
 * links the two sides through an id kept in each row's item data, so code that drops a row or the
 * list must keep that map in step. OnSave runs the account, branch and dollar checks before it
 * writes the file, files the list and makes it current. Outside callers come in through
 * LiztCreateOpener, which reaches RunLiztCreate by window kind.
 */
#include "app/tools/windows/LiztCreate.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <set>

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/Validators.h"
#include "app/foundation/windows/HeldFlag.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/PriceText.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kLiztCreateSource = "LiztDisplay";
constexpr size_t kLiztCreateSymbolRead = 30;
constexpr uint32_t kLiztCreateErrorBox = plat::kMbOk | plat::kMbIconError;

struct LiztCreateSide {
  int radio;
  char code;
  const char *word;
};
// The words must stay distinct and in upper case: OnModify recovers the side from the word shown
// in the row, and LiztSideOfWord compares these entries with upper-cased text.
constexpr LiztCreateSide kLiztCreateSides[] = {
    {CLiztCreate::kBuy, 'B', "BUY"},
    {CLiztCreate::kBuyToCover, 'C', "BUY TO COVER"},
    {CLiztCreate::kSell, 'S', "SL"},
    {CLiztCreate::kSellShort, 'H', "SSHRT"},
    {CLiztCreate::kShortExempt, 'X', "SSHRT EXEMPT"},
};

std::string LiztCreateTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to cut from, so it ends here. Otherwise " AB " gives first 1
  // and last 2, and so a length of 2.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string LiztCreateUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The leading number of a normal price text ("10.5 CLO" is 10.5); 0 for an
// empty text or one without a number.
double LiztCreatePriceNumber(const std::string &text) {
  if (text.empty())
    return 0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, "list limit", dov::ReadMode::kPrefix);
  return read ? *read : 0;
}

// Amounts are compared as whole cents so that floating-point noise cannot push a list over its
// limit: 1000000.004 and 1000000 both become 100000000.
int64_t LiztCreateCents(double amount) { return std::llround(amount * 100); }

} // namespace

std::string LiztSideWord(char side) {
  for (const LiztCreateSide &entry : kLiztCreateSides)
    if (entry.code == side)
      return entry.word;
  return {};
}

// The two aliases are not in the table, so they are tested first. They do not survive a round
// trip: "buy minus" gives 'B', and LiztSideWord turns 'B' into "BUY".
char LiztSideOfWord(const std::string &word) {
  const std::string upper = LiztCreateUpper(word);
  if (upper == "BUY MINUS")
    return 'B';
  if (upper == "SL PLUS")
    return 'S';
  for (const LiztCreateSide &entry : kLiztCreateSides)
    if (upper == entry.word)
      return entry.code;
  return 0;
}

double LiztValuationPrice(const Security *security) {
  if (!security)
    return 0;
  const double last = security->GetLastTrade();
  // A last trade of zero, below zero or NaN fails the comparison and gives way to the stored
  // price. A final result of 0 means "no price", which CheckDollarLimit counts as an unpriced
  // item.
  const double price = last > 0 ? last : security->GetStoredPrice();
  return std::isfinite(price) && price > 0 ? price : 0;
}

// The view is kept by reference and must outlive the dialog. RowList only stores the reference to
// this object during construction, so passing it before the dialog is fully built does no harm.
CLiztCreate::CLiztCreate(plat::WindowServices &services, LiztCreateView &view, std::vector<ListImportRow> rows)
    : CDialogModel(services, Template()), m_view(view), m_import(std::move(rows)), m_rows(services, *this) {
  m_priceField.onSetFocus = [this] { OnSetFocusPrice(); };
  m_priceField.onKillFocus = [this] { OnKillFocusPrice(); };
  m_clOrdIdField.onSetFocus = [this] { OnSetFocusClOrdId(); };
  m_clOrdIdField.onKillFocus = [this] { OnKillFocusClOrdId(); };
  m_symbolField.onKillFocus = [this] { OnKillFocusSymbol(); };
  m_priceField.Attach(*this, kPrice);
  m_clOrdIdField.Attach(*this, kClOrdId);
  m_symbolField.Attach(*this, kSymbol);
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kSave, [this] { OnSave(); });
  OnCommand(kStock, [this] { OnStock(); });
  OnCommand(kOption, [this] { OnOption(); });
}

// Defined here, where Lizt is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete the list.
CLiztCreate::~CLiztCreate() = default;

bool CLiztCreate::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  for (const std::string &account : m_view.TraderAccounts())
    s.AddString(kAccount, account);
  LiztCollection *lizts = m_view.Lizts();
  // The list has to exist before any row is shown, since AddRow writes into it. A station without
  // a collection still gets a list to edit, but OnSave will refuse it.
  m_list = std::make_unique<Lizt>(lizts, lizts ? &lizts->Station() : nullptr);
  m_list->m_Branch = m_view.GetBranch();
  m_list->m_StationID = m_view.StationId();
  s.SetText(kAccount, m_view.DefaultCustomer());
  s.SetText(kFileName, m_list->m_ListName);
  s.SetText(kBranch, m_list->m_Branch);
  s.Enable(kBranch, m_view.CanTradeAccount(""));
  s.SetCheck(kStock, plat::kBstChecked);
  s.SetText(kPrice, liztcreate::kNone);
  s.SetText(kClOrdId, liztcreate::kNone);

  m_rows.SetParent(GetSafeHwnd());
  // The order must match the Column enum, because AddRow and OnModify address the cells by those
  // numbers.
  const std::pair<const char *, int> columns[] = {{"Instr", 50},       {"Qty", 55},     {"Symbol", 100},
                                                  {"Tent. Limit", 63}, {"Clordid", 55}, {"Strategy", 100}};
  for (int column = 0; column < 6; ++column)
    m_rows.InsertColumn(column, columns[column].first, plat::kHdfCenter, columns[column].second);
  m_rows.EnableFullRowSelect(0);
  s.AttachList(kRows, &m_rows);
  if (!m_import.empty())
    ShowImportRows();
  else
    ShowListItems();
  FillStrategyCombo();
  return true;
}

// Rows go in as the import gave them. Two rows for one symbol end as a single row holding the
// later values, because AddRow reuses the item it finds.
void CLiztCreate::ShowImportRows() {
  for (const ListImportRow &row : m_import)
    AddRow(row.side, row.quantity, row.symbol, row.price, row.clOrdId, row.strategy);
}

void CLiztCreate::ShowListItems() {
  for (const auto &[key, item] : m_list->Items()) {
    // A target price of -1 stands for a market order. The text built here is parsed again by
    // AddRow, so "MKT CLO" comes back as price -1 with the on-close flag set.
    std::string price =
        item->m_targetPrice == -1 ? "MKT" : NormalizePriceText(dov::FormatPriceText(item->m_targetPrice), false, false);
    if (item->m_targetOnClose)
      price += " CLO";
    AddRow(item->m_side, item->m_targetQuantity, item->GetSymbol(), price, item->m_ClOrdId, item->m_Strategy);
  }
}

void CLiztCreate::FillStrategyCombo() {
  const std::optional<StrategyTemplateList> templates = m_view.StrategyTemplates();
  if (!templates)
    return;
  plat::ControlSurface &s = Surface();
  // The current choice is read before ResetContent wipes it, so that it can be selected again at
  // the end.
  const std::string shown = s.GetText(kStrategy);
  s.ResetContent(kStrategy);
  // The blank entry goes in first so that index 0 means "no strategy"; the other methods clear the
  // choice by selecting 0.
  s.AddString(kStrategy, "");
  const std::string branch = m_view.LogonBranch();
  std::set<std::string> listed;
  for (const StrategyTemplateEntry &entry : templates->templates) {
    if (templates->hideAwayBranchStrategies && StrategyAuthorBranch(entry.authoredBy) != branch)
      continue;
    // The set lets each name through once: templates named A, A and B give the entries blank, A
    // and B.
    if (listed.insert(entry.name).second)
      s.AddString(kStrategy, entry.name);
  }
  if (shown.empty() || s.SelectString(kStrategy, shown) < 0)
    s.SetCurSel(kStrategy, 0);
}

// A focus of 0 leaves the focus where it is. The void result lets callers refuse and leave in one
// return statement.
void CLiztCreate::Refuse(const std::string &text, int focus) {
  MessageBox(text, liztcreate::kBoxCaption, kLiztCreateErrorBox);
  if (focus != 0)
    Surface().SetFocus(focus);
}

std::string CLiztCreate::FieldText(int id) const {
  const std::string text = LiztCreateTrim(Surface().GetText(id));
  return text == liztcreate::kNone ? std::string() : text;
}

// The raw text is tested, so blanks and the "<NONE>" placeholder both count as text.
// PreTranslateMessage depends on this for the price field.
bool CLiztCreate::HasText(int id) const { return !Surface().GetText(id).empty(); }

char CLiztCreate::CheckedSide() const {
  for (const LiztCreateSide &entry : kLiztCreateSides)
    if (Surface().GetCheck(entry.radio) == plat::kBstChecked)
      return entry.code;
  return 0;
}

// The fields are checked one at a time and the first failure returns before AddRow, so a refused
// entry leaves the list unchanged and the typed values in place for correction.
void CLiztCreate::OnAdd() {
  plat::ControlSurface &s = Surface();
  const char side = CheckedSide();
  if (side == 0)
    return Refuse(liztcreate::kMissingInstruction, 0);

  const std::string quantityText = LiztCreateTrim(s.GetText(kQuantity));
  const dov::NumberOr<double> quantity = dov::ReadPrice(quantityText, "list quantity");
  // Accepted quantities are above 0 and at most 2147483647. An empty field or a 0, which is what
  // ResetEntry leaves behind, is refused without a log line; unreadable text and too large a
  // number are logged as well.
  if (!quantity || *quantity <= 0 || *quantity > INT32_MAX) {
    if (!quantity && !quantityText.empty())
      BugOutLog(1, kLiztCreateSource, __LINE__, "CLiztCreate::OnAdd() %s", quantity.error().Describe().c_str());
    else if (quantity && *quantity > INT32_MAX)
      BugOutLog(1, kLiztCreateSource, __LINE__, "CLiztCreate::OnAdd() quantity '%s' refused: out of range",
                quantityText.c_str());
    return Refuse(basketedit::kBadQuantity, kQuantity);
  }

  const std::string typed = s.GetText(kSymbol);
  // The cut to 30 characters comes before the trim, so leading blanks use up part of the 30.
  const std::string symbol = LiztCreateTrim(typed.substr(0, std::min(typed.size(), kLiztCreateSymbolRead)));
  if (symbol.empty())
    return Refuse(basketedit::kMissingSymbol, kSymbol);
  // Option symbols skip the basket editor's symbol check and are tested only for characters that
  // would upset the list file.
  if (!IsOptionSymbol(symbol.c_str())) {
    if (const std::optional<std::string> refusal = BasketEditorSymbolRefusal(symbol))
      return Refuse(*refusal, kSymbol);
  } else if (std::any_of(symbol.begin(), symbol.end(),
                         [](char c) { return c == ';' || std::iscntrl(static_cast<unsigned char>(c)); })) {
    // The list file separates its fields with ';': such a symbol would shift
    // every field after it when the list is read back.
    return Refuse(basketedit::kInvalidSymbol, kSymbol);
  }

  // An empty price is allowed and means no tentative limit. Text that was typed but normalizes to
  // nothing is refused instead, so a mistyped limit is not silently dropped.
  std::string price = FieldText(kPrice);
  if (!price.empty()) {
    price = NormalizePriceText(price, false, false);
    if (price.empty())
      return Refuse(liztcreate::kInvalidPrice, kPrice);
  }

  const std::string clOrdId = FieldText(kClOrdId);
  if (!clOrdId.empty())
    if (const std::optional<std::string> refusal = ClOrdIdRefusal(clOrdId))
      return Refuse(*refusal, kClOrdId);

  const std::string strategy = LiztCreateTrim(s.GetText(kStrategy));
  AddRow(side, *quantity, symbol, price, clOrdId, strategy);
  ResetEntry();
}

// Clears the entry for the next row, and also unlocks the symbol and strategy boxes that OnOption
// disables. With no side checked, the next OnAdd is refused until the trader picks one.
void CLiztCreate::ResetEntry() {
  plat::ControlSurface &s = Surface();
  for (const LiztCreateSide &entry : kLiztCreateSides)
    s.SetCheck(entry.radio, plat::kBstUnchecked);
  s.SetText(kQuantity, "0");
  s.SetCheck(kStock, plat::kBstChecked);
  s.SetCheck(kOption, plat::kBstUnchecked);
  s.SetText(kQuantityLabel, "Shares");
  s.SetText(kSymbol, "");
  s.Enable(kSymbol, true);
  s.SetText(kPrice, liztcreate::kNone);
  s.SetText(kClOrdId, liztcreate::kNone);
  s.Enable(kStrategy, true);
  s.SetCurSel(kStrategy, 0);
  s.SetFocus(kBuy);
}

// Adds or overwrites: a symbol already in the list keeps its item and row and takes the new
// values. OnModify relies on this, since it only loads the entry fields and a later Add writes
// them back. If the symbol is changed in between, the Add makes or updates another item and the
// original row stays.
void CLiztCreate::AddRow(char side, double quantity, const std::string &symbol, const std::string &priceText,
                         const std::string &clOrdId, const std::string &strategy) {
  LiztItem *item = m_list->FindItem(symbol);
  if (!item)
    item = m_list->AddItem(symbol, 0);
  if (!item)
    return;
  item->m_side = side;
  item->m_targetQuantity = quantity;
  // "MKT" is looked for before any number is read. "10.5 CLO" gives 10.5 with the on-close flag,
  // "MKT" gives -1, and an empty text gives 0.
  item->m_targetPrice = priceText.find("MKT") != std::string::npos ? -1 : LiztCreatePriceNumber(priceText);
  item->m_targetOnClose = priceText.find("CLO") != std::string::npos;
  item->m_ClOrdId = clOrdId;
  item->m_Strategy = strategy;
  // The bench price is set only while it is still 0, so a later change of limit does not move it:
  // adding at 10.5 and again at 11 leaves the target at 11 and the bench at 10.5. Without a
  // positive limit the previous close is used, and when that is unusable the 0 stays and the next
  // add tries again.
  if (item->m_benchPrice == 0) {
    if (item->m_targetPrice > 0) {
      item->m_benchPrice = item->m_targetPrice;
    } else {
      Securities *securities = m_view.GetSecurities();
      Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
      if (security && !item->m_security)
        item->m_security = security;
      const double close = security ? security->GetPreviousClose() : 0;
      item->m_benchPrice = std::isfinite(close) && close > 0 ? close : 0;
    }
  }

  int row = -1;
  // The row is found through its item data and not by a remembered index, because a deletion
  // shifts the rows below it.
  for (int i = 0, n = m_rows.GetItemCount(); i < n && row < 0; ++i) {
    const auto found = m_rowItems.find(m_rows.GetItemData(i));
    if (found != m_rowItems.end() && found->second == item)
      row = i;
  }
  if (row < 0) {
    row = m_rows.InsertItem(m_rows.GetItemCount(), "");
    m_rows.SetItemData(row, m_nextRowId);
    // Ids only count up and are not reused after a delete, so an old id cannot come to name a
    // different item.
    m_rowItems[m_nextRowId++] = item;
  }
  m_rows.SetItemText(row, kInstrColumn, LiztSideWord(side));
  m_rows.SetItemText(row, kQtyColumn, dov::FormatPriceText(quantity));
  m_rows.SetItemText(row, kSymbolColumn, item->GetSecuritySymbol());
  m_rows.SetItemText(row, kLimitColumn, priceText);
  m_rows.SetItemText(row, kClOrdIdColumn, clOrdId);
  m_rows.SetItemText(row, kStrategyColumn, strategy);
}

void CLiztCreate::OnDelete() {
  if (m_selected < 0)
    return Refuse(liztcreate::kSelectToDelete, 0);
  const uint32_t id = m_rows.GetItemData(m_selected);
  if (const auto found = m_rowItems.find(id); found != m_rowItems.end()) {
    // The symbol is read through the map entry, so the item is removed from the list before that
    // entry is erased. Leaving the entry behind would keep a pointer to an item the list no longer
    // holds.
    m_list->RemoveItem(found->second->GetSymbol());
    m_rowItems.erase(found);
  }
  m_rows.DeleteItem(m_selected);
  // The old index would now point at the following row, so a second Delete must start from a new
  // selection.
  m_selected = -1;
}

// Copies the selected row into the entry fields and changes neither the list nor the row; the
// values take effect when they are added again.
void CLiztCreate::OnModify() {
  if (m_selected < 0)
    return Refuse(liztcreate::kSelectToModify, 0);
  plat::ControlSurface &s = Surface();
  const char side = LiztSideOfWord(m_rows.GetItemText(m_selected, kInstrColumn));
  for (const LiztCreateSide &entry : kLiztCreateSides)
    s.SetCheck(entry.radio, entry.code == side ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetText(kQuantity, m_rows.GetItemText(m_selected, kQtyColumn));
  s.SetText(kSymbol, m_rows.GetItemText(m_selected, kSymbolColumn));
  for (const auto &[id, column] : {std::pair{int(kPrice), int(kLimitColumn)}, {int(kClOrdId), int(kClOrdIdColumn)}}) {
    const std::string text = m_rows.GetItemText(m_selected, column);
    // The placeholder is kept out of a field that already has the focus: it is dropped only when
    // focus arrives, so it would otherwise stay in the way of typing.
    s.SetText(id, text.empty() && s.GetFocus() != id ? liztcreate::kNone : text);
  }
  const std::string strategy = m_rows.GetItemText(m_selected, kStrategyColumn);
  if (strategy.empty() || s.SelectString(kStrategy, strategy) < 0)
    s.SetCurSel(kStrategy, 0);
}

void CLiztCreate::RowList::OnRowPress(int row, bool left, unsigned) {
  if (left)
    m_owner.SelectRow(row);
}

void CLiztCreate::RowList::OnRowDoubleClick(int row, int, bool) {
  // Selects the row itself, so that OnModify works on the row that was double-clicked whatever was
  // selected before.
  m_owner.SelectRow(row);
  m_owner.OnModify();
}

// Makes Enter walk through the entry: a side button leads to the quantity, the quantity to the
// symbol, and the symbol adds the row. On the Delete, Modify and Save buttons it runs that
// button's action. Other keys go to the base class.
bool CLiztCreate::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown || message.virtual_key != plat::kVkReturn)
    return CDialogModel::PreTranslateMessage(message);
  plat::ControlSurface &s = Surface();
  const int focus = message.control_id;
  const bool entered = HasText(kQuantity) && HasText(kSymbol);
  if (std::any_of(std::begin(kLiztCreateSides), std::end(kLiztCreateSides),
                  [focus](const LiztCreateSide &entry) { return entry.radio == focus; })) {
    s.SetFocus(kQuantity);
  } else if (focus == kQuantity) {
    if (HasText(kQuantity))
      s.SetFocus(kSymbol);
  } else if (focus == kSymbol || focus == kAdd) {
    if (entered)
      OnAdd();
  } else if (focus == kPrice || focus == kClOrdId) {
    // Focus removes the placeholder from the price field, so Enter in an empty price does nothing.
    // From the client order id field the price still shows "<NONE>", which counts as text, and the
    // row is added.
    if (entered && HasText(kPrice))
      OnAdd();
  } else if (focus == kDelete) {
    OnDelete();
  } else if (focus == kModify) {
    OnModify();
  } else if (focus == kSave) {
    OnSave();
  }
  // Enter never closes the editor.
  return true;
}

// Only an exact "<NONE>" is cleared, so a value typed earlier survives when the field gets the
// focus again.
void CLiztCreate::DropPlaceholder(int id) {
  if (Surface().GetText(id) == liztcreate::kNone)
    Surface().SetText(id, "");
}

void CLiztCreate::RestorePlaceholder(int id) {
  if (LiztCreateTrim(Surface().GetText(id)).empty())
    Surface().SetText(id, liztcreate::kNone);
}

void CLiztCreate::OnKillFocusSymbol() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = LiztCreateTrim(s.GetText(kSymbol));
  if (symbol != s.GetText(kSymbol))
    s.SetText(kSymbol, symbol);
  if (symbol.empty())
    return;
  // Looking the symbol up subscribes its quotes before the list is valued.
  if (Securities *securities = m_view.GetSecurities())
    securities->FindOrAdd(symbol, "QEL", 0, false);
}

void CLiztCreate::OnStock() {
  plat::ControlSurface &s = Surface();
  s.SetText(kQuantityLabel, "Shares");
  s.Enable(kSymbol, true);
  s.SetFocus(kSymbol);
  // Selecting the whole text lets the next typed symbol replace the old one.
  s.SetSel(kSymbol, 0, -1);
  s.SetCurSel(kStrategy, 0);
  s.Enable(kStrategy, true);
}

void CLiztCreate::OnOption() {
  plat::ControlSurface &s = Surface();
  s.SetText(kQuantityLabel, "Contracts");
  s.SetCurSel(kStrategy, 0);
  // Strategies are switched off for options before the symbol entry opens; OnStock or ResetEntry
  // switches them on again.
  s.Enable(kStrategy, false);
  std::optional<std::string> option = m_view.EnterOptionSymbol(GetSafeHwnd());
  if (option && !option->empty()) {
    // Spaces in the returned symbol become underscores, so "AB C" is entered as "AB_C". The field
    // is then locked, so the trader changes the option by choosing it again and not by typing.
    std::replace(option->begin(), option->end(), ' ', '_');
    s.SetText(kSymbol, *option);
    s.Enable(kSymbol, false);
    return;
  }
  s.SetCheck(kStock, plat::kBstChecked);
  s.SetCheck(kOption, plat::kBstUnchecked);
  s.SetText(kSymbol, "");
  s.Enable(kSymbol, true);
  s.SetFocus(kSymbol);
}

// Adds up quantity times price times dollar rate over all items whatever their side, so sells use
// up the limit just as buys do. For example, 100 at 50 with a rate of 1.25 adds 6250. Items still
// lacking a security get one here, and that link stays on the item after the check.
bool CLiztCreate::CheckDollarLimit() {
  Securities *securities = m_view.GetSecurities();
  double value = 0;
  int unpriced = 0;
  for (const auto &[key, item] : m_list->Items()) {
    if (!item->m_security && securities)
      item->m_security = securities->FindOrAdd(item->GetSecuritySymbol(), "QEL", 0, false);
    // The limit is in dollars: each item's value in its own currency is
    // converted; one whose currency has no rate cannot be valued.
    const double price = LiztValuationPrice(item->m_security);
    const std::string currency = item->m_security ? item->m_security->GetCurrency() : std::string();
    // A blank currency counts as dollars. An item without a security also gets rate 1, but its
    // price is 0, so it is still counted as unpriced.
    const double rate = currency.empty() || currency == "USD" ? 1 : m_view.RateToUsd(currency);
    if (price > 0 && std::isfinite(rate) && rate > 0)
      value += item->m_targetQuantity * price * rate;
    else if (item->m_targetQuantity > 0)
      ++unpriced;
  }
  const LiztDollarLimit limit = m_view.DollarLimit();
  std::string first;
  std::string question;
  std::string refusal;
  // A value equal to the limit passes, and a negative limit acts as 0. This test comes before the
  // unpriced one, so a list that fails both reports only its money value.
  if (LiztCreateCents(value) > LiztCreateCents(std::max(0.0, limit.limit))) {
    const std::string money = dov::FormatMoney2(value, false);
    question = fmt::sprintf(liztcreate::kAboveLimitAskFormat, money);
    refusal = fmt::sprintf(liztcreate::kAboveLimitRefusedFormat, money);
  } else if (unpriced > 0) {
    // An item without a price would pass the limit unseen: the trader is
    // told, and DisallowAboveLimit refuses such a list.
    first = fmt::sprintf(liztcreate::kUnpricedFormat, unpriced);
    question = first + liztcreate::kUnpricedAskTail;
    refusal = first + liztcreate::kUnpricedRefusedTail;
  } else {
    return true;
  }
  const std::string &text = limit.disallowAboveLimit ? refusal : question;
  BugOutLog(4, kLiztCreateSource, __LINE__, "CLiztCreate::OnSave() %s", text.c_str());
  if (limit.disallowAboveLimit) {
    MessageBox(text, liztcreate::kBoxCaption, kLiztCreateErrorBox);
    return false;
  }
  // Anything but Yes stops the save and leaves the editor open with its rows.
  return MessageBox(text, liztcreate::kBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

// Each check that fails returns with the dialog open and the list intact, so the trader can
// correct it and save again. The order matters: the file is written before the list is filed, and
// the dialog ends with OK only after the list is current.
void CLiztCreate::OnSave() {
  if (m_saving || !m_list)
    return;
  const HeldFlag held(m_saving);
  plat::ControlSurface &s = Surface();

  const std::string customer = LiztCreateTrim(s.GetText(kAccount));
  if (const std::optional<std::string> refusal = CustomerRefusal(customer, false))
    return Refuse(*refusal, kAccount);
  const std::string branch = LiztCreateTrim(s.GetText(kBranch));
  if (branch.empty())
    return Refuse(liztcreate::kMissingBranch, kBranch);
  if (const std::optional<std::string> refusal = BranchRefusal(branch, false))
    return Refuse(*refusal, kBranch);
  m_list->m_Customer = customer;
  m_list->m_Branch = branch;

  if (!CheckDollarLimit())
    return;

  LiztCollection *lizts = m_view.Lizts();
  if (!lizts || m_list->Save(lizts->Folder()) != 0) {
    if (!lizts)
      BugOutLog(1, kLiztCreateSource, __LINE__, "CLiztCreate::OnSave() the station has no order lists");
    return Refuse(liztcreate::kCannotSave, 0);
  }
  s.SetText(kFileName, m_list->m_ListName);
  MessageBox(fmt::sprintf(liztcreate::kCreatedFormat, m_list->m_ListName), liztcreate::kBoxCaption,
             plat::kMbOk | plat::kMbIconInformation);

  const std::string description = LiztCreateTrim(s.GetText(kDescription));
  // The description is set after the first write, so only the second Save below can carry it into
  // the file. A blank description falls back to the list's name.
  m_list->m_Description = description.empty() ? m_list->m_ListName : description;
  // Add runs only when the collection has no list of this name. From here on the code works
  // through the filed pointer, because m_list is empty once the collection has taken it over.
  Lizt *filed = lizts->FindByName(m_list->m_ListName);
  if (!filed)
    filed = lizts->Add(m_list);
  if (!filed) {
    BugOutLog(1, kLiztCreateSource, __LINE__, "CLiztCreate::OnSave() list '%s' could not be filed",
              m_list->m_ListName.c_str());
    return Refuse(liztcreate::kCannotSave, 0);
  }
  filed->m_IOriginatedThisList = true;
  m_saved = filed;
  // A second write that fails leaves the first one's file, as it was shown.
  static_cast<void>(filed->Save(lizts->Folder()));
  m_view.MakeCurrentList(filed->m_Branch, filed->m_StationID, filed->m_ListID);
  // The map's raw pointers lead to items that now live in the filed list, so they are dropped
  // before the dialog ends.
  m_rowItems.clear();
  EndDialog(plat::kIdOk);
}

void CLiztCreate::OnCancel() {
  // The map goes first: its pointers refer to items of the list that the next step destroys.
  m_rowItems.clear();
  m_list.reset();
  CDialogModel::OnCancel();
}

namespace {

WindowAnswer<> RunLiztCreate(WindowContext &context, const LiztCreateRequest &request) {
  // The lookup result is used without a test, so the context must hold a LiztCreateView; the
  // registration below names that view as a need of this kind.
  LiztCreateView &view = *context.Find<LiztCreateView>();
  CLiztCreate dialog(context.services, view, request.rows);
  return WindowAnswer<>{.opened = true, .code = dialog.DoModal(context.owner), .output = {}};
}

} // namespace

bool LiztCreateOpener::CreateList(const std::vector<ListImportRow> &rows) const {
  if (!m_open)
    return false;
  const LiztCreateRequest request{rows};
  WindowAnswer<> result;
  // The request and the result are locals, so the opener must run the window to its end and fill
  // in the answer before it returns. An answer left unopened is logged, while a cancelled editor
  // just gives false.
  m_open(WindowCall(kLiztCreateKind, request, result));
  if (!result.opened)
    BugOutLog(1, kLiztCreateSource, __LINE__, "CLiztCreate: the station has no list editor");
  return result.opened && result.code == plat::kIdOk;
}

void RegisterLiztCreateWindow(WindowKinds &kinds) {
  kinds.Add(kLiztCreateKind, {.open = &RunLiztCreate, .needs = NeedsViews<LiztCreateView>()});
}

} // namespace qel

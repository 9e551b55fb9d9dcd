#pragma once
// " Create List ": the modal editor in which the trader builds a new order
// list, one row per symbol with a side, a quantity, an optional tentative
// limit, client order id and strategy, then the list's account, branch and
// description. It opens empty (the list manager's "Create New") or with the
// rows of an import for review. Save checks the account and the branch, the
// list's money value against the trader's list dollar limit, writes the
// list's file, files the list in the day's lists and makes it the current
// list; only then does the editor end with OK. Any other ending drops the
// list it was building.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/tools/windows/ListImportRow.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Lizt;
class LiztCollection;
class LiztItem;
class Securities;
class Security;
class WindowKinds;

// The trader's list dollar limit ("Basket" "BasketDollarLimit", a negative
// value read as 0) and whether a list above it is refused outright
// ("Basket" "DisallowAboveLimit").
struct LiztDollarLimit {
  double limit = 1000000;
  bool disallowAboveLimit = false;
};

// The station as the list editor reads and changes it; the frame answers it
// from the document.
class LiztCreateView {
public:
  virtual ~LiztCreateView() = default;
  // The trader's accounts, for the Account box.
  virtual std::vector<std::string> TraderAccounts() = 0;
  // "Input" "DefaultCustomer".
  virtual std::string DefaultCustomer() = 0;
  // The current branch (the first of the trader's branches, else the logon
  // branch) and the workstation's station id.
  virtual std::string GetBranch() = 0;
  virtual std::string StationId() = 0;
  // The logon branch, which hides other branches' strategy templates.
  virtual std::string LogonBranch() = 0;
  // With an empty account: whether the trader may trade every account or
  // holds a permitted-account list.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // Nullopt while the document has no strategy template manager.
  virtual std::optional<StrategyTemplateList> StrategyTemplates() = 0;
  // Null while the document has none.
  virtual Securities *GetSecurities() = 0;
  virtual LiztCollection *Lizts() = 0;
  virtual LiztDollarLimit DollarLimit() = 0;
  // Dollars for one unit of the currency (a GBX price counts in pence of
  // GBP); 0 when no rate is known.
  virtual double RateToUsd(const std::string &currency) = 0;
  // The list becomes the document's current list.
  virtual void MakeCurrentList(const std::string &branch, const std::string &station, const std::string &listId) = 0;
  // The option symbol entry in its open/close mode over the window; the
  // symbol as it returns it, or nullopt when not confirmed.
  virtual std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) = 0;
};

namespace liztcreate {
inline constexpr const char *kNone = "<NONE>";
inline constexpr const char *kMissingInstruction = "Missing Instruction";
inline constexpr const char *kSelectToDelete = "Please select an item from the list to delete.";
inline constexpr const char *kSelectToModify = "Please select an item from the list to modify.";
inline constexpr const char *kInvalidPrice = "Invalid Price.";
inline constexpr const char *kMissingBranch = "Missing Branch.";
inline constexpr const char *kCannotSave = "Cannot save List File.";
inline constexpr const char *kCreatedFormat = "List '%s' created.";
inline constexpr const char *kAboveLimitRefusedFormat =
    "Your list order for $%s exceeds your dollar limit.  List not sent.";
inline constexpr const char *kAboveLimitAskFormat =
    "Your list order for $%s exceeds your dollar limit.\nDo you still want to send it?";
inline constexpr const char *kUnpricedFormat =
    "Prices are unknown for %d items of this list; its dollar value cannot be checked against your limit.";
inline constexpr const char *kUnpricedAskTail = "\nDo you still want to send it?";
inline constexpr const char *kUnpricedRefusedTail = "  List not sent.";
inline constexpr const char *kBoxCaption = "QEL";
} // namespace liztcreate

// The side word a list editor row shows for a side letter ("BUY", "SL"...),
// empty for none; and the letter of a row's word ("BUY MINUS" and "SL PLUS"
// too, any case), 0 for another text.
std::string LiztSideWord(char side);
char LiztSideOfWord(const std::string &word);

// The price the list windows value a security at: its last trade, else its
// stored price; 0 without a security.
double LiztValuationPrice(const Security *security);

class CLiztCreate : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 188,
    kFileName = 1281,
    kDescription = 1711,
    kBranch = 1133,
    kAccount = 1249,
    kBuy = 1566,
    kBuyToCover = 2003,
    kSell = 1567,
    kSellShort = 1639,
    kShortExempt = 1577,
    kStock = 3822,
    kOption = 3823,
    kQuantityLabel = 3380,
    kQuantity = 1000,
    kSymbol = 1001,
    kPrice = 1003,
    kClOrdId = 1046,
    kStrategy = 1251,
    kAdd = 1318,
    kDelete = 1320,
    kModify = 1365,
    kSave = 1599,
    kRows = 1287,
  };
  enum Column : int { kInstrColumn, kQtyColumn, kSymbolColumn, kLimitColumn, kClOrdIdColumn, kStrategyColumn };
  static constexpr const char *kCaption = " Create List ";

  // rows: an import's rows to review; empty for a new list.
  CLiztCreate(plat::WindowServices &services, LiztCreateView &view, std::vector<ListImportRow> rows = {});
  ~CLiztCreate() override;
  static const plat::DialogTemplate &Template();

  CListCtrlEx &Rows() { return m_rows; }
  // The list being built; null once the collection holds it (or after an
  // ending without a save).
  Lizt *Building() const { return m_list.get(); }
  // The list a save filed (held by the collection); null before one.
  Lizt *Saved() const { return m_saved; }
  // The row the trader selected; -1 for none.
  void SelectRow(int row) { m_selected = row >= 0 && row < m_rows.GetItemCount() ? row : -1; }

  void OnAdd();
  void OnDelete();
  void OnModify();
  void OnSave();
  void OnStock();
  void OnOption();
  void OnSetFocusPrice() { DropPlaceholder(kPrice); }
  void OnKillFocusPrice() { RestorePlaceholder(kPrice); }
  void OnSetFocusClOrdId() { DropPlaceholder(kClOrdId); }
  void OnKillFocusClOrdId() { RestorePlaceholder(kClOrdId); }
  void OnKillFocusSymbol();

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  class RowList : public CListCtrlEx {
  public:
    RowList(plat::WindowServices &services, CLiztCreate &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CLiztCreate &m_owner;
  };
  // A field that hears its own focus changes.
  class FocusField : public plat::CControlModel {
  public:
    std::function<void()> onSetFocus;
    std::function<void()> onKillFocus;
    void OnSetFocus() override {
      if (onSetFocus)
        onSetFocus();
    }
    void OnKillFocus() override {
      if (onKillFocus)
        onKillFocus();
    }
  };

  void AddRow(char side, double quantity, const std::string &symbol, const std::string &priceText,
              const std::string &clOrdId, const std::string &strategy);
  void ShowListItems();
  void ShowImportRows();
  void FillStrategyCombo();
  void ResetEntry();
  void DropPlaceholder(int id);
  void RestorePlaceholder(int id);
  // The field's text trimmed, "<NONE>" read as empty.
  std::string FieldText(int id) const;
  char CheckedSide() const;
  bool HasText(int id) const;
  // Save's money check; false when the save stops.
  bool CheckDollarLimit();
  void Refuse(const std::string &text, int focus);

  LiztCreateView &m_view;
  std::vector<ListImportRow> m_import;
  std::unique_ptr<Lizt> m_list;
  RowList m_rows;
  FocusField m_priceField;
  FocusField m_clOrdIdField;
  FocusField m_symbolField;
  // Each row's item data names its list item here.
  std::map<uint32_t, LiztItem *> m_rowItems;
  uint32_t m_nextRowId = 1;
  int m_selected = -1;
  // Save runs its boxes inside the click: a second Save is refused.
  bool m_saving = false;
  Lizt *m_saved = nullptr;
};

// The kind "LiztCreate", modal: the request's input is a LiztCreateRequest
// (or none for a new list); the result code is OK only after a save.
struct LiztCreateRequest {
  std::vector<ListImportRow> rows;
};
inline constexpr WindowKind<LiztCreateRequest> kLiztCreateKind{"LiztCreate"};
void RegisterLiztCreateWindow(WindowKinds &kinds);

// The list editor as the list manager and the List Analysis window open it,
// by kind through the station's window port.
class LiztCreateOpener {
public:
  // Opens the list editor's kind through the station's window port.
  using Open = std::function<void(const WindowCall &call)>;
  explicit LiztCreateOpener(Open open) : m_open(std::move(open)) {}

  // True only after a successful save: the list is then filed and is the
  // document's current list.
  bool CreateList(const std::vector<ListImportRow> &rows = {}) const;

private:
  Open m_open;
};

} // namespace qel

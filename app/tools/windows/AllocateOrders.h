#pragma once
// "Allocate Orders": the day's finished orders of one symbol and side that
// belong to no allocation yet; the trader selects the orders to allocate and
// adds customer shares one by one, by percentage or by number of shares,
// each with a commission basis, an optional net-price confirmation, a note
// and optional trailers ("Allocation Trailer"). On OK the opener reads the
// orders (by key: a parent order stands for its executed child orders) and
// one customer line per share:
//   account ('_' written '*'), " [", amount, "]$", commission, "(", rep, ")",
//   basis, then "_" and the items joined by ';', or "_NOEX".
// Totals are kept in whole hundredths of a percent or whole shares, so 60
// and 40 percent make exactly 100.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/foundation/windows/DovScrollDialog.h"
#include "app/tools/windows/AllocateOrdersViews.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The candidate orders, several of which may be selected.
class AllocateOrderRows : public CListCtrlEx {
public:
  explicit AllocateOrderRows(plat::WindowServices &services) : CListCtrlEx(services) {}
  // Rows in list order.
  std::vector<int> SelectedRows() const { return {m_selected.begin(), m_selected.end()}; }
  bool IsSelected(int row) const { return m_selected.count(row) != 0; }
  // Changes the selection as the user would, then reports it.
  void SetSelected(int row, bool on);
  void SelectAll();
  // Quietly: the caller tells itself.
  void ClearSelection();

  std::function<void()> onSelectionChanged;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void DeleteAllItems() override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  std::set<int> m_selected;
  int m_anchor = -1;
};

// The customer shares added; a double click removes one.
class AllocationShareRows : public CListCtrlEx {
public:
  explicit AllocationShareRows(plat::WindowServices &services) : CListCtrlEx(services) {}
  std::function<void(int)> onDoubleClick;
  void OnRowDoubleClick(int row, int, bool) override {
    if (onDoubleClick)
      onDoubleClick(row);
  }
};

class CAllocationTrailer : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 305,
    kNotHeld = 2665,
    kRule10b18 = 2666,
    kSolicited = 2668,
    kDiscretionary = 2669,
    kProspectus = 2670,
    kSection144 = 2671,
    kMarketMaker = 1669,
    kRisklessPrincipal = 1670,
    kPrincipal = 3024,
    kVersusPurchase = 2672,
    kPurchaseDate = 2673,
  };
  static constexpr const char *kTooManyText = "A maximum of 8 allocation trailers may be applied.";

  explicit CAllocationTrailer(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  // "O-" and the codes, and/or "V-" and the purchase date; empty after
  // Cancel.
  std::string m_strTrailer;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

class CAllocateOrders : public CDovScrollDialog {
public:
  enum : int {
    kIdd = 121,
    kOrderList = 1256,
    kSelectAll = 1229,
    kOrdersText = 1166,
    kSharesText = 1169,
    kInstrText = 1710,
    kAveragePrice = 1171,
    kPercentage = 1173,
    kFixedShares = 1167,
    kAllocatedLabel = 1750,
    kAllocated = 1175,
    kLeftLabel = 1751,
    kLeft = 1192,
    kAmountLabel = 1746,
    kAmount = 1183,
    kUse = 2659,
    kAccountLabel = 2607,
    kAccount = 1181,
    kAccountList = 1164,
    kSubAccounts = 2608,
    kRep = 1236,
    kDescrLabel = 1269,
    kDescr = 1270,
    kNote = 3876,
    kAddTrailer = 2664,
    kStepOut = 2606,
    kBasisTable = 1265,
    kBasisCents = 1263,
    kBasisTotal = 1262,
    kCommission = 1258,
    kPassthru = 3874,
    kNetConfirm = 3873,
    kNetPrice = 3200,
    kCommissionNote = 3202,
    kAddCustomer = 1189,
    kCustomerList = 1743,
  };
  // The order list's columns.
  enum OrderColumn : int { kDest, kBranchColumn, kSeq, kSymbolColumn, kQuan, kQuanDone, kPriceDone, kAcct, kMmid };
  // The customer list's columns.
  enum ShareColumn : int { kShareAccount, kShareAmount, kShareComm, kShareType, kShareRep, kShareTrailer, kShareExtra };

  static constexpr const char *kNoOrdersText = "There are no orders which match your allocation requirements";
  static constexpr const char *kCompleteText = "This allocation is complete.";
  static constexpr const char *kCommissionNoteText =
      "Cents/Share will apply ticket charges and minimums to the commission if the account is profiled to do "
      "so.\r\nIf a total amount is entered, that exact amount will be charged.";

  // The net-confirmation choices in list order, with the code each adds.
  using NetConfirmChoice = NetPriceConfirmChoice;
  static const std::vector<NetConfirmChoice> &NetConfirmChoices() { return NetPriceConfirmChoices(); }

  CAllocateOrders(plat::WindowServices &services, AllocateOrdersView &view);
  static const plat::DialogTemplate &Template();

  // Set by the opener.
  std::string m_strSymbol;
  std::string m_strBranch;
  char m_chSide = 'B';

  // Handed back on OK.
  std::vector<std::string> m_orderKeys;
  std::vector<std::string> m_customerLines;
  bool m_bPercent = false;
  // 100 in percent mode, the selected shares in shares mode.
  double AllocatedTotal() const;

  // The amounts in the units the dialog counts in: hundredths of a percent
  // or shares.
  int64_t AllocatedUnits() const { return m_allocated; }
  int64_t SelectedShares() const { return m_selectedShares; }
  AllocateOrderRows &OrderRows() { return m_orderRows; }
  AllocationShareRows &ShareRows() { return m_shareRows; }
  // The listed orders, in row order.
  const std::vector<AllocationOrderFacts> &ListedOrders() const { return m_listed; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  void OnOrderSelectionChanged();
  void ClearOrderSelection();
  void OnMethodChanged();
  void OnAccountListSelect();
  void OnSubAccountSelect();
  void OnUseRemainder();
  void OnStepOut();
  void OnAddTrailer();
  void OnCommissionBasisChanged();
  void OnNetConfirmChanged();
  void ComputeNetPriceCommission();
  void OnAddCustomer();
  void OnRemoveCustomer(int row);
  void RefreshAmounts();
  void ShowSelection();
  void FillOrderList();
  void FillAccountLists(const std::string &defaultAccount);
  void ResetEntryFields();
  std::string UnitsText(int64_t units) const;
  std::string BasisWord() const;
  int64_t Target() const { return m_bPercent ? 10000 : m_selectedShares; }
  // A refusal box: the system-modal error box.
  void Refuse(const std::string &text);

  AllocateOrdersView &m_view;
  AllocateOrdersSettings m_settings;
  AllocateOrderRows m_orderRows;
  AllocationShareRows m_shareRows;
  CFloatEdit m_netPrice;
  std::vector<AllocationOrderFacts> m_listed;
  // The customer line of each customer row.
  std::vector<std::string> m_rowLines;
  bool m_bCustomersAdded = false;
  int64_t m_allocated = 0;
  int64_t m_selectedShares = 0;
  int m_selectedCount = 0;
  bool m_streetMixing = true;
  std::string m_strTrailer;
  bool m_bNetConfirm = false;
  double m_averagePrice = 0;
};

} // namespace qel

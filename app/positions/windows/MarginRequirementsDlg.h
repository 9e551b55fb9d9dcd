#pragma once
// A customer's margin requirements as the client credit engine computes them:
// per underlying the stock quantity, the Reg T and the NYSE (minimum)
// requirement, the option count and the price. The window hands the engine
// the account's positions, asks it for the report and the per-symbol
// summary, and shows them; a double click shows the strategies the
// optimiser paired a symbol's positions into. The report can be viewed in a
// window of its own ("Reg-T Report") or saved as "regt_<account>_<time>.txt"
// in the working folder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/positions/windows/PLListLook.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace dov {
class CreditCheckAccount;
class MarginStrategyEntry;
struct MarginSummary;
} // namespace dov

namespace qel {

// One position of the account as the engine's records take it.
struct MarginPositionLine {
  std::string quoteSymbol; // the stock, or an option's underlying
  bool option = false;
  int32_t quantity = 0; // start of day plus today
  double price = 0;     // a stock's current price; an option's margin price
  // An option's: its descriptive text ("ROOT CALL DDMMMYY STRIKE"), its
  // deliverable (the root's value, 1 without one) and contract multipliers,
  // and the underlying's last price.
  std::string description = {};
  double deliverable = 1;
  double multiplier = 100;
  double underlyingLast = 0;
  bool operator==(const MarginPositionLine &) const = default;
};

// What the margin windows read of the station.
class MarginRequirementsView {
public:
  virtual ~MarginRequirementsView() = default;
  virtual bool HasCreditProcessor() = 0;
  // The engine's state of the account; null without the processor's client
  // engine or when the engine does not know the account.
  virtual dov::CreditCheckAccount *FindCreditAccount(const std::string &account) = 0;
  // The account's positions in their order; none when the account has no
  // positions record.
  virtual std::optional<std::vector<MarginPositionLine>> PositionLines(const std::string &account) = 0;
  // "RegtReportExt" of "PLWindow", trimmed; empty when none is set.
  virtual std::string RegtReportExt() = 0;
  virtual void WriteRegtReportExt(const std::string &format) = 0;
  virtual std::string WorkingFolder() = 0;
  // Writes the text as it is; false when the file could not be written.
  virtual bool SaveTextFile(const std::string &path, const std::string &text) = 0;
  virtual PLListLook ListLook() = 0;
};

// "Reg-T Report": one report text in a read-only edit.
class CLpModelDialog : public CSizingDialog {
public:
  enum : int { kIdd = 447, kText = 3825, kOk = 3398 };
  explicit CLpModelDialog(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();
  // Every "\n" shows as a line end.
  void SetText(const std::string &text);
};

// "Margin Requirement Details": the strategies of one underlying.
class CMarginRequirementDetailsDlg : public CSizingDialog {
public:
  enum : int { kIdd = 450, kList = 3859 };
  static constexpr const char *kLayout = "MarginRequirementDetails";
  static constexpr const char *kNoStockText = "No Stock in Strategy";

  CMarginRequirementDetailsDlg(plat::WindowServices &services, MarginRequirementsView &view);
  static const plat::DialogTemplate &Template();

  void ShowSymbol(const std::string &account, const std::string &symbol);
  // A strategy whose cost is 0 gets no row.
  void AddStrategyRow(const dov::MarginStrategyEntry &strategy);
  // The picture of the strategy's kind (bitmap 451); without the legs'
  // sides, a kind that has a short and a long picture takes it from the
  // strategy's stock.
  static int GetStrategyImage(const dov::MarginStrategyEntry &strategy);
  void ClearRows() { m_list.DeleteAllItems(); }
  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override { ShowWindow(plat::kSwHide); }

private:
  MarginRequirementsView &m_view;
  CListCtrlEx m_list;
  std::string m_account;
  std::string m_symbol;
};

class CMarginRequirementsDlg : public CSizingDialog {
public:
  enum : int { kIdd = 449, kList = 3858, kViewReport = 3827, kSaveReport = 3828, kRefresh = 3830 };
  static constexpr const char *kLayout = "MarginRequirements";
  static constexpr const char *kTitleSuffix = " - Margin Requirements (double-click symbol to see detail)";
  static constexpr const char *kDefaultReportExt = "%Y%m%d-%H%M%S";

  CMarginRequirementsDlg(plat::WindowServices &services, MarginRequirementsView &view);
  ~CMarginRequirementsDlg() override;
  static const plat::DialogTemplate &Template();

  // The account's total minimum margin requirement (0 when it cannot be
  // computed); the rows follow the engine's summary.
  double Calculate(const std::string &account);
  int UpdateSymbolRow(const std::string &symbol, const dov::MarginSummary &row);
  // The engine's position source while a report is built: the account's
  // positions into its records.
  bool FillPositions(dov::CreditCheckAccount &account);
  void OnViewReport();
  void OnSaveReport();
  void OnRefresh() { Calculate(m_account); }
  // Empties the list and the details window's list.
  void ClearRows();
  void OnDblClkList(int row);
  // "regt_<account>_<time>.txt": every character outside [A-Za-z0-9_-] of
  // the account and of the formatted time becomes '_'.
  static std::string ReportFileName(const std::string &account, const std::string &formattedTime);

  CListCtrlEx &List() { return m_list; }
  const std::string &ReportText() const { return m_report; }
  CMarginRequirementDetailsDlg *Details() { return m_details.get(); }

protected:
  bool OnInitDialog() override;
  void OnCancel() override { ShowWindow(plat::kSwHide); }

private:
  class SymbolList final : public CListCtrlEx {
  public:
    SymbolList(plat::WindowServices &services, CMarginRequirementsDlg &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnRowDoubleClick(int row, int /*column*/, bool /*on_expander*/) override { m_owner.OnDblClkList(row); }

  private:
    CMarginRequirementsDlg &m_owner;
  };

  class PositionSource;

  MarginRequirementsView &m_view;
  SymbolList m_list;
  std::unique_ptr<PositionSource> m_source;
  std::unique_ptr<CMarginRequirementDetailsDlg> m_details;
  std::vector<std::unique_ptr<CLpModelDialog>> m_reports;
  std::string m_report;
  std::string m_account;
};

} // namespace qel

#include "tools/window-gallery/PLDialogPages.h"

#include <string>

#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "app/positions/windows/OptionExerciseDlg.h"
#include "app/positions/windows/OptionExerciseViews.h"

namespace qel::gallery {

namespace {

// The gallery sends nothing: every order is refused and no id is used.
class StandInOptionExerciseView final : public OptionExerciseView {
public:
  std::string GetBranch() override { return "NY"; }
  std::string StationId() override { return "ST01"; }
  std::string TraderId() override { return "JS"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  bool NoOptionsTrader() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  bool ConfirmOrderTransmit() override { return true; }
  std::string SupportPhone() override { return {}; }
  // The same customer is returned for any account; fields not named here keep their defaults.
  ExerciseCustomer FindOrAddKtwCustomer(const std::string &) override { return {.deliverTo = "DOV", .capacity = 'A'}; }
  // A fixed clock keeps the page the same on any day: the position's option expires on 16 January
  // 2026, eleven days after this date.
  plat::SystemTime NewYorkNow() override { return {.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 10}; }
  std::string UnderlyingSymbol(const std::string &, const std::string &) override { return "IBM"; }
  // With the page's 150 call this leaves 155 - 150 = 5 in the money.
  double CurrentPrice(const std::string &) override { return 155; }
  double RootStockValue(const std::string &, const std::string &) override { return 0; }
  // Goes with the empty AddExerciseId below: no id is remembered, so none is ever reported as
  // used.
  bool IsExerciseIdUsed(const std::string &) override { return false; }
  void AddExerciseId(const std::string &) override {}
  bool SendNewOrder(NewOrderRequest &) override { return false; }
  void SendNotice(const ExerciseNotice &) override {}
};

class StandInMoneyBalancesView final : public MoneyBalancesView {
public:
  std::string BaseCurrency() override { return "USD"; }
  // A rate of 1 leaves amounts unchanged, whichever currencies are asked for.
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool IsFxTradeAvailable() override { return false; }
  std::string LastCurrencyPair() override { return "EUR/USD"; }
  // The currency comes first, so EUR gives EUR/USD, the same form as LastCurrencyPair.
  std::string MakeUsdPairSymbol(const std::string &currency) override { return currency + "/USD"; }
  void OpenFxTrade(const std::string &, const std::string &) override {}
  PLListLook ListLook() override { return {}; }
};

StandInMoneyBalancesView &BalancesView() {
  static StandInMoneyBalancesView view;
  return view;
}

// No credit engine: the margin windows show their empty lists.
class StandInMarginRequirementsView final : public MarginRequirementsView {
public:
  // Agrees with the null account and the missing position lines below; a change to one of the
  // three should keep them consistent.
  bool HasCreditProcessor() override { return false; }
  dov::CreditCheckAccount *FindCreditAccount(const std::string &) override { return nullptr; }
  // No value at all, which a caller can tell apart from an account with an empty list of
  // positions.
  std::optional<std::vector<MarginPositionLine>> PositionLines(const std::string &) override { return std::nullopt; }
  std::string RegtReportExt() override { return {}; }
  // The text is dropped, so RegtReportExt goes on returning an empty string after a write.
  void WriteRegtReportExt(const std::string &) override {}
  std::string WorkingFolder() override { return "."; }
  // Reports failure without touching the disk, so the working folder above receives no file from
  // here.
  bool SaveTextFile(const std::string &, const std::string &) override { return false; }
  PLListLook ListLook() override { return {}; }
};

StandInMarginRequirementsView &MarginView() {
  static StandInMarginRequirementsView view;
  return view;
}

StandInOptionExerciseView &ExerciseView() {
  static StandInOptionExerciseView view;
  return view;
}

} // namespace

std::vector<Entry> PLDialogEntries() {
  return {
      {"option-exercise", COptionExerciseDlg::kIdd, "COptionExerciseDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Exercises 25 calls struck at 150. The symbol must stay in line with the view's
         // underlying, price and clock, which do not look at what they are asked about.
         return new COptionExerciseDlg(s, RolesOf(ExerciseView()), "ACCT1", "IBM_CALL_16JAN26_150", 25);
       }},
      {"cash-balances", CMoneyBalancesDlg::kIdd, "CMoneyBalancesDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CMoneyBalancesDlg(s, BalancesView(), "USD"); }},
      {"margin-requirements", CMarginRequirementsDlg::kIdd, "CMarginRequirementsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CMarginRequirementsDlg(s, MarginView()); }},
      {"margin-requirement-details", CMarginRequirementDetailsDlg::kIdd, "CMarginRequirementDetailsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CMarginRequirementDetailsDlg(s, MarginView());
       }},
      {"regt-report", CLpModelDialog::kIdd, "CLpModelDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CLpModelDialog(s); }},
  };
}

} // namespace qel::gallery

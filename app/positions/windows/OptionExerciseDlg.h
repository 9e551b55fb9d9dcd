#pragma once
// "Option Exercise": the trader exercises long option contracts of a
// customer position. The dialog checks the quantity, the branch and the
// cut-off and, for most branches, that the option is in the money; then it
// sends a stock order for the underlying shares and a closing option order,
// both priced and routed "EXCZ" and carrying one exercise id of the day.
#include <cstdint>
#include <string>

#include "app/positions/windows/OptionExerciseViews.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class NewOrderRequest;

class COptionExerciseDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 332,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kSeries = 2033,
    kAccount = 1535,
    kBranchLabel = 1130,
    kBranch = 1133,
    kExercise = 2999,
  };
  static constexpr const char *kTitle = "Option Exercise";
  static constexpr const char *kSettingsSection = "OptionExercise";
  static constexpr const char *kTooManyText = "Quantity exceeds max contracts available for exercise.";
  static constexpr const char *kTooLargeText = "Quantity is too large to exercise.  Exercise NOT SENT.";
  static constexpr const char *kNoBranchText = "No Branch.";
  static constexpr const char *kBranchLengthText = "Maximum Branch length exceeded.";
  static constexpr const char *kBadBranchText =
      "Invalid Branch is entered.  Branch may only contain letters and numbers.";
  static constexpr const char *kNoIdText = "No exercise id is available today.  Exercise NOT SENT.";
  static constexpr const char *kNoInstructionText = "Cannot get instruction for stock order.";
  static constexpr const char *kNoUnderlyingText = "Cannot get underlying symbol for stock order.";
  static constexpr const char *kNoSeriesText = "Cannot get the option series for option order.  Exercise NOT SENT.";
  static constexpr const char *kOutOfTheMoneyText = "Option is out-of-the-money, please call KTW to exercise.";
  static constexpr const char *kStockSendText = "Error sending Stock Order of Option Exercise.";
  static constexpr const char *kOptionSendText = "Error sending Option Order of Option Exercise.";

  COptionExerciseDlg(plat::WindowServices &services, OptionExerciseRoles roles, std::string account,
                     std::string optionSymbol, int32_t maxContracts);
  static const plat::DialogTemplate &Template();

  // Validates and fills both cleared requests; false (the user told) when
  // the exercise cannot go on.
  bool BuildExerciseOrders(NewOrderRequest &stockOrder, NewOrderRequest &optionOrder);
  // The next free exercise id of the day; empty when none is left.
  std::string MakeExerciseID();
  // "No exercises permitted through QEL after cutoff. Please call ..."
  std::string CutoffText();
  // True when the cut-off refuses an exercise of an option expiring on the
  // given date (a day of 0: the month's standard expiry) at New York time now.
  static bool IsPastCutoff(const plat::SystemTime &newYorkNow, int expiryYear, int expiryMonth, int expiryDay);

  const std::string &ExerciseId() const { return m_exerciseId; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnExercise(); }

private:
  void OnExercise();
  bool ReadBranch(std::string &branch);
  bool InTheMoney(const NewOrderRequest &optionOrder, const std::string &underlying);
  void FillCommon(NewOrderRequest &request, const std::string &branch);
  int Box(const std::string &text, uint32_t kind);

  OptionExerciseRoles m_roles;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  std::string m_strBranch;
  std::string m_strCustomer;
  std::string m_strOptionSymbol;
  int32_t m_nMaxContracts = 0;
  std::string m_exerciseId;
  bool m_branchShown = false;
};

} // namespace qel

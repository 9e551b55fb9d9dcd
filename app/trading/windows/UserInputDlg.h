#pragma once
// The three small questions any window asks when it needs one value: a line
// of input (text, a whole number or a decimal with a spin, or a message with
// OK), one choice from a drop-down list, and an ordered selection of texts
// picked from a list of what is available.
#include <functional>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CUserInputDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 141, kEdit = 1565, kSpin = 3065, kPrompt = 1563, kDontShow = 2457 };
  enum Mode : int { kText = 0, kWholeNumber = 1, kDecimal = 2, kMessageOnly = 3 };
  static constexpr int kMaxInput = 64;

  CUserInputDlg(plat::WindowServices &services, std::string title, std::string prompt, std::string initial,
                bool mixedCase = false, int mode = kText, bool allowNegative = false, bool showCheck = false,
                int buttons = 1);
  // The edit forces upper case; the mixed-case form keeps what is typed.
  static const plat::DialogTemplate &Template();
  static const plat::DialogTemplate &MixedCaseTemplate();

  std::string m_strInput;
  bool m_bDontShowAgain = false;
  double m_dMaxValue = 0; // 0: no upper bound
  int m_nStep = 1;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  // One press of the spin; a negative delta steps up.
  void OnDeltaposSpin(int delta);

  std::string m_title;
  std::string m_prompt;
  int m_mode;
  bool m_allowNegative;
  bool m_showCheck;
  int m_buttons;
};

class CUserInputDropdownDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 340, kCombo = 3108, kPrompt = 1563 };

  CUserInputDropdownDlg(plat::WindowServices &services, std::string title, std::string prompt,
                        std::vector<std::string> items, std::string initial, bool readOnly = false);
  static const plat::DialogTemplate &Template();

  std::string m_strSelection;
  bool m_bMixedCase = false;
  bool m_bSorted = false;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void FillList();
  void SelectOrInsertText();

  std::string m_title;
  std::string m_prompt;
  std::vector<std::string> m_items;
  std::string m_initial;
  bool m_readOnly;
};

// The picker's moves on the texts of its two lists, given the indices the
// user chose (ascending). "Tree" never leaves the right list.
namespace selector {
inline constexpr const char *kFixedItem = "Tree";
// Moves the chosen items of `from` to the end of `to`, keeping their order;
// `keepFixed` leaves "Tree" where it is.
void MoveChosen(std::vector<std::string> &from, std::vector<std::string> &to, const std::vector<int> &chosen,
                bool keepFixed);
// "^" and the down button on the right list; the chosen indices follow their
// items and are returned.
std::vector<int> MoveUp(std::vector<std::string> &items, const std::vector<int> &chosen);
std::vector<int> MoveDown(std::vector<std::string> &items, const std::vector<int> &chosen);
} // namespace selector

class CSelectorDialog : public CSizingDialog {
public:
  enum : int {
    kIdd = 338,
    kAvailableLabel = 3118,
    kAvailable = 3099,
    kUp = 3100,
    kDown = 3101,
    kRemoveAll = 3102,
    kRemove = 1261,
    kAdd = 1318,
    kAddAll = 2550,
    kSelectedLabel = 3117,
    kSelected = 3098,
    kDownIcon = 339,
  };

  CSelectorDialog(plat::WindowServices &services, std::vector<std::string> available, std::vector<std::string> selected,
                  std::string availableLabel = {}, std::string selectedLabel = {});
  static const plat::DialogTemplate &Template();

  std::vector<std::string> GetSelectedItems() const { return m_selectedResult; }
  std::string GetSelectionText() const;
  std::vector<std::string> GetAvailableItems() const { return m_availableResult; }
  std::string GetAvailableText() const;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  // A list's double click, told by its control.
  class ListClicks : public plat::CControlModel {
  public:
    explicit ListClicks(std::function<void()> onDoubleClick) : m_onDoubleClick(std::move(onDoubleClick)) {}
    bool OnLButtonDblClk() override {
      m_onDoubleClick();
      return true;
    }

  private:
    std::function<void()> m_onDoubleClick;
  };

  std::vector<std::string> Items(int list) const;
  std::vector<int> Chosen(int list) const;
  void Fill(int list, const std::vector<std::string> &items);
  void Move(int from, int to, bool all);
  void Reorder(bool up);

  std::vector<std::string> m_available;
  std::vector<std::string> m_selected;
  std::vector<std::string> m_selectedResult;
  std::vector<std::string> m_availableResult;
  std::string m_availableLabel;
  std::string m_selectedLabel;
  ListClicks m_availableClicks;
  ListClicks m_selectedClicks;
};

} // namespace qel

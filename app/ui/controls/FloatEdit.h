#pragma once
// The edit for every number a user types: quantities, share counts, rates,
// amounts and many prices. It keeps a number, shows it with a fixed count of
// decimals and thousands separators, and edits the text like a calculator
// register: the integer part grows and shrinks around the caret and is
// regrouped at every keystroke, the fraction has a fixed width and is
// overwritten in place. A character that cannot belong to a number moves the
// focus on to the next field and is typed there.
//
// The separators are the system locale's (WindowServices::locale()); parsing
// never goes through the C library's locale. Bad text never throws: a text
// that is no number reads as 0.
#include <cstdint>
#include <string>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class CFloatEdit : public plat::CControlModel {
public:
  // Reads "TabByDefault" of "Rir" and the locale's separators.
  explicit CFloatEdit(plat::WindowServices &services);

  // Stores the number and shows it formatted, the caret at the start; the
  // value afterwards is the shown number (cut to the decimals).
  void SetValue(double value);
  // The number the text shows now, also after someone set the text directly.
  double GetValue();
  // The value through FormatPriceText, without separators.
  std::string GetValueText() const;

  // The shown text of a number (FormatValue), regrouping, and the number of a
  // text, with this edit's separators and decimals.
  std::string FormatValue(double value) const;
  std::string Regroup(const std::string &text) const;
  double ParseText(const std::string &text) const;

  // Whether a value cannot be shown (this edit's numbers stay below 10^15,
  // the width of its 15-digit form); a key that would make one beeps.
  virtual bool ExceedsLimit(double value) const;
  // SetValue unless the value exceeds the limit, which beeps instead.
  bool SetValueChecked(double value);

  // ---- Fields the owners set after construction.
  int32_t m_bTabByDefault = 1;
  double m_dValue = 0;
  int32_t m_bGrouping = 1;
  char m_cThousandSep = ',';
  char m_cDecimalPoint = '.';
  int32_t m_nDecimals = 0;
  int32_t m_bAllowNegative = 1;
  // The control id stray characters go to; 0: the dialog's next tab stop.
  int m_pNextCtrl = 0;

  // ---- Control model.
  bool OnChar(uint32_t ch, uint32_t key_data) override;
  bool PreTranslateKey(const plat::ControlKey &key) override;
  // A right press never reaches the edit, nor does its menu.
  bool OnRButtonDown() override { return true; }
  bool OnContextMenu() override { return true; }

protected:
  void Beep();
  plat::WindowServices &m_services;

private:
  // The text and selection being edited, written to the control once a key
  // is done.
  struct Work {
    std::string text;
    int start = 0;
    int end = 0;
  };

  void ReadLocaleSeparators();
  bool HandleChar(uint32_t ch, uint32_t key_data);
  bool Load();
  void Store();
  std::string StripSeparators(const std::string &text) const;
  void SplitNumber(const std::string &text, std::string &integer, std::string &fraction) const;
  std::string TrimLeadingSeparator(std::string text) const;
  bool IsInIntegerPart(const std::string &text, int pos) const;
  bool IsSeparatorAt(const std::string &text, int pos) const;
  // Regroups the working text and keeps the caret's distance from its end.
  void RegroupKeepingCaret(int caret);
  void SetTextAndParse(const std::string &text, int start, int end);
  void SetValueWork(double value);
  void DeleteSelection();
  void ApplySign(uint32_t ch);
  void InsertDigit(uint32_t ch);
  void DeleteForward();
  void DeleteBackward();
  void EnterDecimalPoint();

  Work m_work;
};

// A window's text as a number: the number it starts with, 0 when none.
double GetWindowDouble(plat::ControlSurface &surface, int id);
// The number through FormatPriceText as the window's text.
void SetWindowDouble(plat::ControlSurface &surface, int id, double value);

} // namespace qel

#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/ControlSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kSource = "CFloatEdit";
// MessageBeep's default sound.
constexpr uint32_t kDefaultBeep = 0;
// The 15 significant digits of the edit's number form.
constexpr int kDigits = 15;

int Length(const std::string &text) { return static_cast<int>(text.size()); }

// The number at the start of a normalised text ("-1234.5"), 0 when there is
// none; a number the reader refuses for more than being absent is traced.
double ReadLeadingNumber(const std::string &text, const char *field) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, field, dov::ReadMode::kPrefix);
  if (read.ok())
    return *read;
  const dov::NumberFault fault = read.error().fault;
  if (fault != dov::NumberFault::kEmpty && fault != dov::NumberFault::kNotANumber)
    BugOutLog(2, kSource, __LINE__, "%s", read.error().Describe().c_str());
  return 0;
}

} // namespace

CFloatEdit::CFloatEdit(plat::WindowServices &services) : m_services(services) {
  m_bTabByDefault = ReadSetting(kTabByDefaultRow);
  ReadLocaleSeparators();
}

void CFloatEdit::ReadLocaleSeparators() {
  // The service gives one character each, a thousands separator that equals
  // the decimal point already replaced.
  const plat::LocaleFormats formats = m_services.locale();
  m_cDecimalPoint = formats.decimal;
  m_cThousandSep = formats.thousands;
}

void CFloatEdit::Beep() { m_services.sound().MessageBeep(kDefaultBeep); }

bool CFloatEdit::ExceedsLimit(double value) const { return !(std::fabs(value) < 1e15); }

bool CFloatEdit::SetValueChecked(double value) {
  if (ExceedsLimit(value)) {
    Beep();
    return false;
  }
  SetValue(value);
  return true;
}

// ---- Texts.

std::string CFloatEdit::FormatValue(double value) const {
  if (!std::isfinite(value))
    value = 0;
  const bool negative = std::signbit(value);
  const double x = std::fabs(value);
  const size_t decimals = static_cast<size_t>(std::max(0, m_nDecimals));
  std::string integer;
  std::string fraction;
  // The 15 significant digits and the place of the point among them, as the
  // C library's fixed-digit conversion gives them.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.14e", x);
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, kDigits - 1);
  const int point = x == 0 ? 0 : static_cast<int>(std::strtol(buffer + kDigits + 2, nullptr, 10)) + 1;
  if (point <= kDigits) {
    if (point > 0)
      integer = digits.substr(0, point);
    const std::string after = point < 0 ? std::string(-point, '0') + digits : digits.substr(point);
    fraction = after.substr(0, decimals);
  } else {
    // 10^15 and more do not fit the 15 digits: the number is shown whole.
    std::snprintf(buffer, sizeof buffer, "%.20f", x);
    const std::string whole = buffer;
    const size_t dot = whole.find('.');
    integer = whole.substr(0, dot);
    fraction = whole.substr(dot + 1, decimals);
  }
  // The fraction keeps its width also where the digits ran out.
  fraction.resize(decimals, '0');
  std::string text = integer;
  if (decimals > 0) {
    text += m_cDecimalPoint;
    text += fraction;
  }
  text = Regroup(text);
  if (negative)
    text.insert(0, 1, '-');
  return text;
}

std::string CFloatEdit::StripSeparators(const std::string &text) const {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != m_cThousandSep)
      out += c;
  return out;
}

void CFloatEdit::SplitNumber(const std::string &text, std::string &integer, std::string &fraction) const {
  const size_t point = text.find(m_cDecimalPoint);
  if (point == std::string::npos) {
    integer = text;
    fraction.clear();
    return;
  }
  integer = text.substr(0, point);
  fraction = text.substr(point + 1);
}

std::string CFloatEdit::TrimLeadingSeparator(std::string text) const {
  if (!text.empty() && text[0] == m_cThousandSep)
    text.erase(0, 1);
  else if (text.size() > 1 && text[0] == '-' && text[1] == m_cThousandSep)
    text.erase(1, 1);
  return text;
}

std::string CFloatEdit::Regroup(const std::string &text) const {
  std::string stripped = StripSeparators(text);
  if (m_bGrouping == 0)
    return stripped;
  std::string integer;
  std::string fraction;
  SplitNumber(stripped, integer, fraction);
  std::string grouped;
  grouped.reserve(integer.size() * 4 / 3 + fraction.size() + 3);
  int count = 0;
  for (size_t i = integer.size(); i-- > 0;) {
    grouped += integer[i];
    if (++count % 3 == 0)
      grouped += m_cThousandSep;
  }
  std::reverse(grouped.begin(), grouped.end());
  if (m_nDecimals > 0) {
    grouped += m_cDecimalPoint;
    grouped += fraction;
  }
  return TrimLeadingSeparator(std::move(grouped));
}

double CFloatEdit::ParseText(const std::string &text) const {
  std::string integer;
  std::string fraction;
  const std::string stripped = StripSeparators(text);
  SplitNumber(stripped, integer, fraction);
  if (stripped.find(m_cDecimalPoint) != std::string::npos) {
    integer += '.';
    integer += fraction;
  }
  return ReadLeadingNumber(integer, "numeric edit");
}

bool CFloatEdit::IsInIntegerPart(const std::string &text, int pos) const {
  const size_t point = text.find(m_cDecimalPoint);
  return point == std::string::npos || pos <= static_cast<int>(point);
}

bool CFloatEdit::IsSeparatorAt(const std::string &text, int pos) const {
  return pos >= 0 && pos < Length(text) && text[pos] == m_cThousandSep;
}

// ---- The value.

void CFloatEdit::SetTextAndParse(const std::string &text, int start, int end) {
  m_dValue = ParseText(text);
  m_work.text = text;
  const int length = Length(text);
  m_work.end = std::clamp(end, 0, length);
  m_work.start = start == -1 ? m_work.end : std::clamp(start, 0, length);
}

void CFloatEdit::SetValueWork(double value) { SetTextAndParse(FormatValue(value), 0, 0); }

void CFloatEdit::SetValue(double value) {
  SetValueWork(value);
  if (IsAttached() && Window()->HasSurface())
    Store();
}

double CFloatEdit::GetValue() {
  if (IsAttached() && Window()->HasSurface())
    m_dValue = ParseText(GetWindowText());
  return m_dValue;
}

std::string CFloatEdit::GetValueText() const { return dov::FormatPriceText(m_dValue); }

bool CFloatEdit::Load() {
  if (!IsAttached() || !Window()->HasSurface())
    return false;
  m_work.text = GetWindowText();
  const plat::Selection sel = GetSel();
  m_work.start = std::clamp(sel.start, 0, Length(m_work.text));
  m_work.end = std::clamp(sel.end, m_work.start, Length(m_work.text));
  return true;
}

void CFloatEdit::Store() {
  SetWindowText(m_work.text);
  SetSel(m_work.start, m_work.end);
}

// ---- Keys.

void CFloatEdit::RegroupKeepingCaret(int caret) {
  const int from_end = Length(m_work.text) - caret;
  m_work.text = Regroup(m_work.text);
  m_work.start = m_work.end = std::clamp(Length(m_work.text) - from_end, 0, Length(m_work.text));
}

void CFloatEdit::DeleteSelection() {
  const int start = m_work.start;
  if (m_work.start != m_work.end) {
    m_work.text.erase(start, m_work.end - start);
    m_work.end = start;
  }
  if (m_bAllowNegative != 0 && m_work.text == "-")
    return;
  SetTextAndParse(m_work.text, start, start);
  SetValueWork(m_dValue);
  m_work.start = m_work.end = std::min(start, Length(m_work.text));
}

void CFloatEdit::ApplySign(uint32_t ch) {
  std::string text = m_work.text;
  int caret = m_work.start;
  if (!text.empty() && text[0] == '-') {
    text.erase(0, 1);
    caret = std::max(0, caret - 1);
  } else if (ch == '-') {
    text.insert(0, 1, '-');
    ++caret;
  }
  SetTextAndParse(text, caret, caret);
}

void CFloatEdit::InsertDigit(uint32_t ch) {
  int caret = m_work.start;
  if (IsInIntegerPart(m_work.text, caret)) {
    m_work.text.insert(static_cast<size_t>(caret), 1, static_cast<char>(ch));
    RegroupKeepingCaret(caret + 1);
    caret = m_work.start;
  } else if (caret < Length(m_work.text)) {
    m_work.text[caret] = static_cast<char>(ch);
    ++caret;
  }
  if (IsSeparatorAt(m_work.text, caret))
    ++caret;
  SetTextAndParse(m_work.text, caret, caret);
}

void CFloatEdit::DeleteForward() {
  std::string &text = m_work.text;
  int caret = m_work.start;
  if (caret < Length(text) && text[caret] == m_cDecimalPoint)
    ++caret; // the point itself is never deleted
  if (IsInIntegerPart(text, caret)) {
    if (caret < Length(text)) {
      text.erase(caret, IsSeparatorAt(text, caret) ? 2 : 1);
      RegroupKeepingCaret(caret);
      caret = m_work.start;
    }
  } else if (caret < Length(text)) {
    // The fraction keeps its width.
    text.erase(caret, 1);
    text += '0';
  }
  SetTextAndParse(text, caret, caret);
}

void CFloatEdit::DeleteBackward() {
  std::string &text = m_work.text;
  int caret = m_work.start;
  if (caret > 0 && text[caret - 1] == m_cDecimalPoint)
    --caret; // Backspace right after the point takes the last integer digit
  if (IsInIntegerPart(text, caret)) {
    if (caret > 0) {
      const int from = IsSeparatorAt(text, caret - 1) ? std::max(0, caret - 2) : caret - 1;
      text.erase(from, caret - from);
      RegroupKeepingCaret(from);
      caret = m_work.start;
    }
  } else {
    text.erase(caret - 1, 1);
    text += '0';
    --caret;
  }
  SetTextAndParse(text, caret, caret);
}

void CFloatEdit::EnterDecimalPoint() {
  std::string text = m_work.text;
  const int caret = m_work.start;
  if (IsInIntegerPart(text, caret)) {
    const size_t point = text.find(m_cDecimalPoint);
    text.erase(caret, (point == std::string::npos ? text.size() : point) - caret);
  }
  text = Regroup(text);
  const size_t point = text.find(m_cDecimalPoint);
  const int at = point == std::string::npos ? Length(text) : static_cast<int>(point) + 1;
  SetTextAndParse(text, at, at);
}

bool CFloatEdit::HandleChar(uint32_t ch, uint32_t key_data) {
  if (!Load())
    return true;
  const double before = m_dValue;
  const bool selected = m_work.start != m_work.end;
  if (ch == '+' || (ch == '-' && m_bAllowNegative != 0)) {
    DeleteSelection();
    ApplySign(ch);
  } else if (ch >= '0' && ch <= '9') {
    DeleteSelection();
    InsertDigit(ch);
  } else if (ch == 0x08) {
    if (selected)
      DeleteSelection();
    else
      DeleteBackward();
  } else if (ch == static_cast<unsigned char>(m_cDecimalPoint)) {
    DeleteSelection();
    EnterDecimalPoint();
  } else if (ch < 0x20) {
    // A Ctrl letter is no typing: it never moves on to the next field. Ctrl+A
    // (its character, once the window's hot keys let it pass) selects the
    // number, so that what is typed next replaces it.
    if (ch == 0x01)
      SetSel(0, -1);
    return true;
  } else {
    // A stray character: typed into the next field, never here.
    const int target = m_pNextCtrl != 0 ? m_pNextCtrl : Window()->GetNextTabStop(GetDlgCtrlID());
    if (m_bTabByDefault == 1 && target != 0)
      ForwardChar(target, ch, key_data);
    return true;
  }
  if (ExceedsLimit(m_dValue)) {
    m_dValue = before;
    Beep();
    return true;
  }
  Store();
  return true;
}

bool CFloatEdit::OnChar(uint32_t ch, uint32_t key_data) { return HandleChar(ch, key_data); }

bool CFloatEdit::PreTranslateKey(const plat::ControlKey &key) {
  if (key.virtual_key == plat::kVkInsert)
    return true; // there is no overtype mode
  if (key.virtual_key != plat::kVkDelete)
    return false;
  if (!Load())
    return true;
  const double before = m_dValue;
  if (m_work.start != m_work.end)
    DeleteSelection();
  else
    DeleteForward();
  if (ExceedsLimit(m_dValue)) {
    m_dValue = before;
    Beep();
    return true;
  }
  Store();
  return true;
}

// ---- Any window's text as a number.

double GetWindowDouble(plat::ControlSurface &surface, int id) {
  return ReadLeadingNumber(surface.GetText(id), "window number");
}

void SetWindowDouble(plat::ControlSurface &surface, int id, double value) {
  surface.SetText(id, dov::FormatPriceText(value));
}

} // namespace qel

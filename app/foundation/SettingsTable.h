#pragma once
// A settings table: one row per key with its section, type, default,
// correction and write-back, read once into the settings value of whoever
// owns the rows. The document and the send path each keep their own rows;
// this is the reading they share.
//
// Reading rules, the same for every row: a missing key takes the default; a
// value that is no number (for a number row) takes the default as well; out
// of bounds, the row's correction applies. The write-back puts the value into
// the file at once so that the file always lists every key the station uses:
// kValue writes the integer as read (after its correction), kFlag the flag as
// 0 or 1, kText the text after its correction, kNone nothing.
//
// A row may carry bounds (min, max) for its number: a value outside them, or
// one that is no number while the file holds something, is refused with a log
// line; the row takes its default and the file keeps what it holds for the
// user to mend. Nothing is clamped.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace qel {

enum class SettingType : uint8_t {
  kFlag,        // true when not 0
  kFlagIsOne,   // true only for exactly 1
  kInt,         // 32-bit integer
  kInt64Text,   // 64-bit integer kept as text
  kDecimalText, // decimal number kept as text
  kText,
  kLongText, // text read whole, however long (a list that grows with the trader's use)
};

enum class WriteBack : uint8_t { kNone, kValue, kFlag, kText };

// A row's value while it is read: the number (integers and flags as read),
// the decimal and the text; a correction may change any of them (a decimal
// row may use one value and write back another text).
struct SettingValue {
  int64_t number = 0;
  double decimal = 0;
  std::string text;
  // The text in the file was no number of the row's type; the default is in
  // number, decimal and text.
  bool unreadable = false;
  // Set by a correction: the file keeps what it holds for the user to mend.
  bool keepFile = false;
  // The text the file held for the key ("" when it held none), as it was
  // before an unreadable value gave way to the default.
  std::string held;
};

template <class Settings>
using SettingTargetOf = std::variant<std::monostate, bool Settings::*, int32_t Settings::*, int64_t Settings::*,
                                     double Settings::*, std::string Settings::*>;

template <class Settings> struct SettingRowOf {
  const char *section;
  const char *key;
  SettingType type;
  // The default as the file would hold it.
  const char *defaultText;
  WriteBack back;
  SettingTargetOf<Settings> target;
  // Bounds and normalisation, which may look at rows read before; null for
  // none.
  void (*correct)(SettingValue &, const Settings &) = nullptr;
  // A default taken from a value read before this row; null for defaultText.
  std::string (*defaultFrom)(const Settings &) = nullptr;
  // The bounds of a number row, both inclusive; the full range for none.
  int64_t min = std::numeric_limits<int64_t>::min();
  int64_t max = std::numeric_limits<int64_t>::max();

  bool Bounded() const {
    return min != std::numeric_limits<int64_t>::min() || max != std::numeric_limits<int64_t>::max();
  }
};

// Integer text as the settings hold it: blanks, a sign and digits, anything
// after ignored. False when there are no digits or the value overflows.
bool ParseSettingInteger(const std::string &text, int64_t &out);
bool ParseSettingDecimal(const std::string &text, double &out);

// The file's text of one key read by the row's type, before its correction.
SettingValue ReadSettingValue(const char *section, const char *key, SettingType type, const std::string &fallback);
// The write-back of a row's value after its correction.
void WriteSettingValue(const char *section, const char *key, SettingType type, WriteBack back,
                       const SettingValue &value);
bool WriteSettingInt(const char *section, const char *key, int value);
bool WriteSettingText(const char *section, const char *key, const std::string &text);
std::string DecimalSettingText(double value);

template <class Settings>
void StoreSettingValue(const SettingRowOf<Settings> &row, const SettingValue &v, Settings &s) {
  struct Visitor {
    const SettingRowOf<Settings> &row;
    const SettingValue &v;
    Settings &s;
    void operator()(std::monostate) const {}
    void operator()(bool Settings::*m) const {
      switch (row.type) {
      case SettingType::kFlagIsOne:
        s.*m = v.number == 1;
        break;
      case SettingType::kInt:
        s.*m = v.number > 0;
        break;
      default:
        s.*m = v.number != 0;
        break;
      }
    }
    void operator()(int32_t Settings::*m) const {
      s.*m = row.type == SettingType::kDecimalText ? static_cast<int32_t>(v.decimal) : static_cast<int32_t>(v.number);
    }
    void operator()(int64_t Settings::*m) const { s.*m = v.number; }
    void operator()(double Settings::*m) const { s.*m = v.decimal; }
    void operator()(std::string Settings::*m) const { s.*m = v.text; }
  };
  std::visit(Visitor{row, v, s}, row.target);
}

// Refuses a bounded row's value outside its bounds (or no number at all):
// logs the key and what it held, and puts the default in its place.
void RefuseOutOfBounds(const char *section, const char *key, SettingType type, const std::string &fallback, int64_t min,
                       int64_t max, SettingValue &value);

// One row's value as read, refused out of its bounds and corrected.
template <class Settings>
SettingValue ReadCorrectedSetting(const SettingRowOf<Settings> &row, const Settings &settings) {
  const std::string fallback = row.defaultFrom ? row.defaultFrom(settings) : std::string(row.defaultText);
  SettingValue v = ReadSettingValue(row.section, row.key, row.type, fallback);
  if (row.Bounded())
    RefuseOutOfBounds(row.section, row.key, row.type, fallback, row.min, row.max, v);
  if (row.correct)
    row.correct(v, settings);
  return v;
}

// Reads one row into the settings, writing it back as the row says.
template <class Settings> void ReadSettingRow(const SettingRowOf<Settings> &row, Settings &settings) {
  const SettingValue v = ReadCorrectedSetting(row, settings);
  StoreSettingValue(row, v, settings);
  WriteSettingValue(row.section, row.key, row.type, row.back, v);
}

template <class Settings> void ReadSettingRows(std::span<const SettingRowOf<Settings>> rows, Settings &settings) {
  for (const SettingRowOf<Settings> &row : rows)
    ReadSettingRow(row, settings);
}

// Rows first..last (1-based, inclusive) of a table.
template <class Settings>
void ReadSettingRows(std::span<const SettingRowOf<Settings>> rows, int first, int last, Settings &settings) {
  for (int n = first; n <= last && n >= 1 && static_cast<size_t>(n) <= rows.size(); ++n)
    ReadSettingRow(rows[static_cast<size_t>(n) - 1], settings);
}

// Writes a row's stored value back as its type would (kNone rows too: for
// the rows written at a later step or changed while the program runs).
template <class Settings> void WriteSettingRow(const SettingRowOf<Settings> &row, const Settings &settings) {
  struct Visitor {
    const SettingRowOf<Settings> &row;
    const Settings &s;
    void operator()(std::monostate) const {}
    void operator()(bool Settings::*m) const { WriteSettingInt(row.section, row.key, s.*m ? 1 : 0); }
    void operator()(int32_t Settings::*m) const { WriteSettingInt(row.section, row.key, s.*m); }
    void operator()(int64_t Settings::*m) const { WriteSettingText(row.section, row.key, std::to_string(s.*m)); }
    void operator()(double Settings::*m) const { WriteSettingText(row.section, row.key, DecimalSettingText(s.*m)); }
    void operator()(std::string Settings::*m) const { WriteSettingText(row.section, row.key, s.*m); }
  };
  std::visit(Visitor{row, settings}, row.target);
}

// --- rows of one value ---
// A key its owner reads or writes alone: a list a builder reads at start-up,
// a key named at run time (a route's own timeout, a numbered slot), a value
// the program writes when the user changes it. The owner keeps the row
// (section, key, default, bounds, write-back); a row whose key is named at
// run time gives "" as its key and the reader names it.
struct TextSetting {
  std::string value;
};
struct NumberSetting {
  int32_t value = 0;
};
using TextSettingRow = SettingRowOf<TextSetting>;
using NumberSettingRow = SettingRowOf<NumberSetting>;

// A text row, and a number row with its bounds.
constexpr TextSettingRow TextRow(const char *section, const char *key, const char *defaultText = "",
                                 WriteBack back = WriteBack::kNone) {
  return {section, key, SettingType::kText, defaultText, back, &TextSetting::value};
}
constexpr NumberSettingRow NumberRow(const char *section, const char *key, const char *defaultText, int64_t min,
                                     int64_t max, WriteBack back = WriteBack::kNone) {
  return {section, key, SettingType::kInt, defaultText, back, &NumberSetting::value, nullptr, nullptr, min, max};
}
constexpr TextSettingRow LongTextRow(const char *section, const char *key, const char *defaultText = "") {
  return {section, key, SettingType::kLongText, defaultText, WriteBack::kNone, &TextSetting::value};
}
// A flag: the number as the file holds it (on when not 0); a kFlag
// write-back writes it as 0 or 1.
constexpr NumberSettingRow FlagRow(const char *section, const char *key, const char *defaultText,
                                   WriteBack back = WriteBack::kNone) {
  return {section, key, SettingType::kFlag, defaultText, back, &NumberSetting::value};
}

std::string ReadSetting(const TextSettingRow &row);
int32_t ReadSetting(const NumberSettingRow &row);
// The same with the key named here, and for a number the default given here
// in place of the row's.
std::string ReadSetting(const TextSettingRow &row, const std::string &key);
int32_t ReadSetting(const NumberSettingRow &row, const std::string &key);
int32_t ReadSetting(const NumberSettingRow &row, const std::string &key, int32_t fallback);
std::string ReadSetting(const TextSettingRow &row, const std::string &key, const std::string &fallback);
// The row's number, or nullopt when the file holds a value the row refuses
// (logged; the file keeps it, and nothing is written back): for the callers
// that act differently on a value that is wrong than on one that is missing.
std::optional<int32_t> ReadCheckedSetting(const NumberSettingRow &row);
// A row whose section is named at run time (a numbered window's section).
std::string ReadSettingIn(const TextSettingRow &row, const std::string &section);
int32_t ReadSettingIn(const NumberSettingRow &row, const std::string &section);
bool WriteSettingIn(const NumberSettingRow &row, const std::string &section, int32_t value);
bool WriteSettingIn(const TextSettingRow &row, const std::string &section, const std::string &key,
                    const std::string &value);
// Writes the value to the row's key (or the key named here); false when the
// file refused it.
bool WriteSetting(const TextSettingRow &row, const std::string &value);
bool WriteSetting(const NumberSettingRow &row, int32_t value);
bool WriteSetting(const TextSettingRow &row, const std::string &key, const std::string &value);
bool WriteSetting(const NumberSettingRow &row, const std::string &key, int32_t value);
// Takes the row's key out of the file.
void EraseSetting(const TextSettingRow &row);

} // namespace qel

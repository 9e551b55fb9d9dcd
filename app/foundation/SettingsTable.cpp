/*
 * Reads settings rows from the ini file, checks them and writes them back. ReadSettingValue parses
 * the text by type or puts the default in, RefuseOutOfBounds may then reject it, and
 * WriteSettingValue stores the result unless keepFile is set. The overloads that take a key,
 * section or default at run time copy the row, swap that part in and join the same path. Rows hold
 * plain char pointers, so the strings behind a copy must outlive the read.
 */
#include "app/foundation/SettingsTable.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

// Works by exclusion, so a new SettingType counts as an integer until it is named here. Decimals
// are left out because they are parsed on a branch of their own.
bool IsNumberType(SettingType type) {
  return type != SettingType::kText && type != SettingType::kLongText && type != SettingType::kDecimalText;
}

} // namespace

bool ParseSettingInteger(const std::string &text, int64_t &out) {
  const char *p = text.c_str();
  while (*p == ' ' || *p == '\t')
    ++p;
  // strtoll gives 0 for text without digits, which would pass for a real zero, so a digit is
  // required first. "12abc" gives 12, "- 5" gives false.
  if (!(std::isdigit(static_cast<unsigned char>(*p)) ||
        ((*p == '-' || *p == '+') && std::isdigit(static_cast<unsigned char>(p[1])))))
    return false;
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would make a good value
  // fail.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(p, &end, 10);
  if (errno == ERANGE)
    return false;
  out = value;
  return true;
}

// A decimal row is a price or a share of one: "inf", an exponent or a
// second point is no such number.
bool ParseSettingDecimal(const std::string &text, double &out) {
  // A failed read leaves out untouched. The callers in this file start it at 0, so a default that
  // does not parse ends as 0.
  const dov::NumberOr<double> read = dov::ReadPrice(text, "setting");
  if (!read)
    return false;
  out = *read;
  return true;
}

SettingValue ReadSettingValue(const char *section, const char *key, SettingType type, const std::string &fallback) {
  SettingValue v;
  v.text = type == SettingType::kLongText ? dov::GetIniStringWhole(section, key, fallback)
                                          : dov::GetIniString(section, key, fallback);
  // Read again with an empty default, to tell a missing key from one whose text equals the
  // default.
  v.held = dov::GetIniString(section, key, "");
  if (IsNumberType(type)) {
    int64_t number = 0;
    // All integer types but kInt64Text must fit 32 bits: 2147483648 parses, but a later cast would
    // make it -2147483648.
    if (!ParseSettingInteger(v.text, number) ||
        (type != SettingType::kInt64Text &&
         (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()))) {
      // With no text in the file it is the default that did not parse. That is not logged, yet
      // unreadable is still set, so callers test held as well.
      if (!v.held.empty())
        BugOutLog(1, "SettingsTable", __LINE__, "[%s] %s=\"%s\" is no number: %s used", section, key, v.text.c_str(),
                  fallback.c_str());
      v.unreadable = true;
      v.text = fallback;
      ParseSettingInteger(fallback, number);
    }
    v.number = number;
  } else if (type == SettingType::kDecimalText) {
    double decimal = 0;
    if (!ParseSettingDecimal(v.text, decimal)) {
      BugOutLog(1, "SettingsTable", __LINE__, "[%s] %s=\"%s\" is no number: %s used", section, key, v.text.c_str(),
                fallback.c_str());
      v.unreadable = true;
      v.text = fallback;
      ParseSettingDecimal(fallback, decimal);
    }
    v.decimal = decimal;
  }
  return v;
}

void WriteSettingValue(const char *section, const char *key, SettingType type, WriteBack back,
                       const SettingValue &value) {
  // Writing the default here would wipe out the very text that keepFile preserves.
  if (value.keepFile)
    return;
  switch (back) {
  case WriteBack::kNone:
    break;
  case WriteBack::kValue:
    dov::WriteIniInt(section, key, static_cast<int>(value.number));
    break;
  case WriteBack::kFlag: {
    // The two flag types part here: a 2 in the file is written back as 0 for kFlagIsOne and as 1
    // for kFlag.
    const bool on = type == SettingType::kFlagIsOne ? value.number == 1 : value.number != 0;
    dov::WriteIniInt(section, key, on ? 1 : 0);
    break;
  }
  case WriteBack::kText:
    dov::WriteIniString(section, key, value.text);
    break;
  }
}

bool WriteSettingInt(const char *section, const char *key, int value) { return dov::WriteIniInt(section, key, value); }

bool WriteSettingText(const char *section, const char *key, const std::string &text) {
  return dov::WriteIniString(section, key, text);
}

void RefuseOutOfBounds(const char *section, const char *key, SettingType type, const std::string &fallback, int64_t min,
                       int64_t max, SettingValue &value) {
  if (value.held.empty() || !(IsNumberType(type) || type == SettingType::kDecimalText))
    return; // no value yet: the default, as every row takes it
  if (value.unreadable) {
    // No number at all: the reader has logged it and put the default in.
    value.keepFile = true;
    return;
  }
  // The file's text, whole, by the range-checked readers: "12abc" is no
  // number, and one past the bounds is refused, not clamped.
  std::string why;
  // For "12abc" value already holds 12 from the lenient parse. This pass judges held instead, and
  // a reason left in why replaces that number with the default below.
  if (type == SettingType::kDecimalText) {
    const dov::NumberOr<double> read = dov::ReadPrice(value.held, key);
    if (!read)
      why = read.error().Describe();
    else if (*read < static_cast<double>(min) || *read > static_cast<double>(max))
      why = fmt::sprintf("%s=\"%s\" refused: outside %lld..%lld", key, value.held, static_cast<long long>(min),
                         static_cast<long long>(max));
  } else {
    const dov::NumberOr<int64_t> read = dov::ReadInt64InRange(value.held, key, min, max);
    if (!read)
      why = read.error().Describe();
  }
  if (why.empty())
    return;
  BugOutLog(1, "SettingsTable", __LINE__, "[%s] %s: %s used", section, why.c_str(), fallback.c_str());
  value.text = fallback;
  int64_t number = 0;
  double decimal = 0;
  // Both forms of the default are set whatever the row's type; one that does not parse stays 0.
  ParseSettingInteger(fallback, number);
  ParseSettingDecimal(fallback, decimal);
  value.number = number;
  value.decimal = decimal;
  // unreadable makes ReadCheckedSetting return nullopt, while keepFile stops the write-back.
  value.unreadable = true;
  value.keepFile = true;
}

namespace {

// The copy points into key, so it may be used only while that string lives.
TextSettingRow Named(const TextSettingRow &row, const std::string &key) {
  TextSettingRow named = row;
  named.key = key.c_str();
  return named;
}

// The number a one-number row stores: StoreSettingValue's 32-bit rule, taken
// without the visitor, whose branches for members the struct lacks g++ sees
// as writes past its one int.
int32_t StoredNumber(const NumberSettingRow &row, const SettingValue &v) {
  if (!std::holds_alternative<int32_t NumberSetting::*>(row.target))
    return 0;
  // The cast drops the fraction toward zero: 2.9 is returned as 2.
  return row.type == SettingType::kDecimalText ? static_cast<int32_t>(v.decimal) : static_cast<int32_t>(v.number);
}

NumberSettingRow Named(const NumberSettingRow &row, const std::string &key) {
  NumberSettingRow named = row;
  named.key = key.c_str();
  return named;
}

} // namespace

std::string ReadSetting(const TextSettingRow &row) {
  TextSetting s;
  // Takes the shared path, so reading a row also writes it back when its WriteBack says so.
  ReadSettingRow(row, s);
  return s.value;
}

int32_t ReadSetting(const NumberSettingRow &row) {
  // No earlier rows exist here, so a correct or defaultFrom function on the row sees a value of 0.
  const SettingValue v = ReadCorrectedSetting(row, NumberSetting{});
  WriteSettingValue(row.section, row.key, row.type, row.back, v);
  return StoredNumber(row, v);
}

std::optional<int32_t> ReadCheckedSetting(const NumberSettingRow &row) {
  const std::string fallback = row.defaultText;
  SettingValue v = ReadSettingValue(row.section, row.key, row.type, fallback);
  // Called even for a row without bounds, unlike in ReadCorrectedSetting: "12abc" is refused here,
  // while ReadSetting takes 12 from an unbounded row.
  RefuseOutOfBounds(row.section, row.key, row.type, fallback, row.min, row.max, v);
  // A missing key does not count as refused: the caller gets the default, or 0 if that does not
  // parse.
  if (v.unreadable && !v.held.empty())
    return std::nullopt;
  WriteSettingValue(row.section, row.key, row.type, row.back, v);
  return StoredNumber(row, v);
}

std::string ReadSetting(const TextSettingRow &row, const std::string &key) { return ReadSetting(Named(row, key)); }

int32_t ReadSetting(const NumberSettingRow &row, const std::string &key) { return ReadSetting(Named(row, key)); }

// The fallback is not held to the row's bounds: with no text in the file, RefuseOutOfBounds
// returns before comparing.
int32_t ReadSetting(const NumberSettingRow &row, const std::string &key, int32_t fallback) {
  // Must live until ReadSetting returns, since the row keeps only a pointer to it.
  const std::string text = std::to_string(fallback);
  NumberSettingRow named = Named(row, key);
  named.defaultText = text.c_str();
  return ReadSetting(named);
}

std::string ReadSettingIn(const TextSettingRow &row, const std::string &section) {
  TextSettingRow named = row;
  named.section = section.c_str();
  return ReadSetting(named);
}

int32_t ReadSettingIn(const NumberSettingRow &row, const std::string &section) {
  NumberSettingRow named = row;
  named.section = section.c_str();
  return ReadSetting(named);
}

// Writes the value as given. Bounds and corrections apply on reading, so a value out of bounds is
// refused at the next read; the same holds for WriteSetting.
bool WriteSettingIn(const NumberSettingRow &row, const std::string &section, int32_t value) {
  return WriteSettingInt(section.c_str(), row.key, value);
}

// The row only selects this overload; section and key both come from the caller.
bool WriteSettingIn(const TextSettingRow &, const std::string &section, const std::string &key,
                    const std::string &value) {
  return WriteSettingText(section.c_str(), key.c_str(), value);
}

std::string ReadSetting(const TextSettingRow &row, const std::string &key, const std::string &fallback) {
  TextSettingRow named = Named(row, key);
  named.defaultText = fallback.c_str();
  return ReadSetting(named);
}

bool WriteSetting(const TextSettingRow &row, const std::string &value) {
  return WriteSettingText(row.section, row.key, value);
}

bool WriteSetting(const NumberSettingRow &row, int32_t value) { return WriteSettingInt(row.section, row.key, value); }

bool WriteSetting(const TextSettingRow &row, const std::string &key, const std::string &value) {
  return WriteSettingText(row.section, key.c_str(), value);
}

bool WriteSetting(const NumberSettingRow &row, const std::string &key, int32_t value) {
  return WriteSettingInt(row.section, key.c_str(), value);
}

void EraseSetting(const TextSettingRow &row) {
  // A null value deletes the key, where an empty string would leave it in the file with nothing
  // after it.
  plat::WritePrivateProfileString(row.section, row.key, nullptr, dov::GetIniPath());
}

std::string DecimalSettingText(double value) { return fmt::sprintf("%g", value); }

} // namespace qel

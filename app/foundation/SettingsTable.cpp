#include "app/foundation/SettingsTable.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

bool IsNumberType(SettingType type) { return type != SettingType::kText && type != SettingType::kDecimalText; }

} // namespace

bool ParseSettingInteger(const std::string &text, int64_t &out) {
  const char *p = text.c_str();
  while (*p == ' ' || *p == '\t')
    ++p;
  if (!(std::isdigit(static_cast<unsigned char>(*p)) ||
        ((*p == '-' || *p == '+') && std::isdigit(static_cast<unsigned char>(p[1])))))
    return false;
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
  const dov::NumberOr<double> read = dov::ReadPrice(text, "setting");
  if (!read)
    return false;
  out = *read;
  return true;
}

SettingValue ReadSettingValue(const char *section, const char *key, SettingType type, const std::string &fallback) {
  SettingValue v;
  v.text = dov::GetIniString(section, key, fallback);
  v.held = dov::GetIniString(section, key, "");
  if (IsNumberType(type)) {
    int64_t number = 0;
    if (!ParseSettingInteger(v.text, number) ||
        (type != SettingType::kInt64Text &&
         (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()))) {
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
  if (value.keepFile)
    return;
  switch (back) {
  case WriteBack::kNone:
    break;
  case WriteBack::kValue:
    dov::WriteIniInt(section, key, static_cast<int>(value.number));
    break;
  case WriteBack::kFlag: {
    const bool on = type == SettingType::kFlagIsOne ? value.number == 1 : value.number != 0;
    dov::WriteIniInt(section, key, on ? 1 : 0);
    break;
  }
  case WriteBack::kText:
    dov::WriteIniString(section, key, value.text);
    break;
  }
}

void WriteSettingInt(const char *section, const char *key, int value) { dov::WriteIniInt(section, key, value); }

void WriteSettingText(const char *section, const char *key, const std::string &text) {
  dov::WriteIniString(section, key, text);
}

std::string DecimalSettingText(double value) { return fmt::sprintf("%g", value); }

} // namespace qel

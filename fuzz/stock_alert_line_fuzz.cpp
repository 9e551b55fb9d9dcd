// A price alert's settings line, and a settings section of such lines, of
// any bytes read without harm: a refused line leaves the alert as it was; a
// line read keeps a comment of at most 62 characters without blanks, and
// what it writes back reads again to the same line; every alert a section
// gives has a symbol of 1 to 63 characters.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace stock_alert_line_fuzz {
namespace {

class SectionOfInput final : public qel::StockAlertStore {
public:
  explicit SectionOfInput(std::string lines) : m_lines(std::move(lines)) {}
  std::string ReadSection() override { return m_lines; }
  bool WriteLine(const std::string &, const std::string &) override { return true; }
  bool ClearSection() override { return true; }

private:
  std::string m_lines;
};

class NoQuotes final : public qel::StockAlertHost {
public:
  qel::Security *FindOrAddSecurity(const std::string &) override { return nullptr; }
  bool IsStartupMode() override { return false; }
};

void CheckComment(const std::string &comment) {
  if (comment.size() > qel::StockAlert::kMaxStoredComment)
    __builtin_trap();
  for (char c : comment)
    if (std::isspace(static_cast<unsigned char>(c)))
      __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string input(reinterpret_cast<const char *>(data), size);

  qel::StockAlert alert("IBM");
  alert.comment = "before";
  const qel::StockAlert before = alert;
  if (!alert.LoadString(input)) {
    if (!(alert == before))
      __builtin_trap();
  } else {
    CheckComment(alert.comment);
    const std::string written = alert.FormatString();
    qel::StockAlert again("IBM");
    if (!again.LoadString(written) || again.FormatString() != written)
      __builtin_trap();
  }

  // The same bytes as a section, one entry a line.
  std::string section = input;
  for (char &c : section)
    if (c == '\n')
      c = '\0';
  NoQuotes host;
  SectionOfInput store(section);
  qel::StockAlertManager manager(host, store);
  for (const auto &[symbol, read] : manager.Alerts()) {
    if (symbol.empty() || symbol.size() > 63 || read->symbol != symbol)
      __builtin_trap();
    CheckComment(read->comment);
  }
  return 0;
}

} // namespace stock_alert_line_fuzz

QEL_FUZZ_ENTRY(stock_alert_line_fuzz)

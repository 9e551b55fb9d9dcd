// A worksheet row of any bytes, as the pair import joins it, is checked
// without harm: a skipped row leaves everything as it was; a refused row adds
// one details line and stores nothing; a taken row is stored under the next
// free key, its stored line fits and reads back into the same line, and its
// description is no other template's.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/tools/pairs/ArbImportExport.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace pair_import_line_fuzz {
namespace {

bool SameNoCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string line(reinterpret_cast<const char *>(data), size);
  qel::FakePairHost host;
  host.customers["ACC1"] = {.account = "ACC1", .firm = "DOV", .accountIdCode = 'A'};
  host.customers["NOCODE"] = {.account = "NOCODE", .firm = "DOV"};
  host.destinations["MAST"] = "MASTER01";
  qel::ArbTemplateCollection templates(host);
  templates.Add(std::make_unique<qel::ArbTemplate>("Window0"))->m_description = "TECH";

  std::string details = "before\r\n";
  bool skip = false;
  qel::ArbTemplate *made = qel::ValidateImportLine(templates, line, details, skip);
  const bool stored = templates.Templates().size() == 2;
  if (skip) {
    if (made || stored || details != "before\r\n" || !host.settings.writes.empty())
      __builtin_trap();
    return 0;
  }
  if (!made) {
    if (stored || details.size() <= 8 || details.substr(details.size() - 2) != "\r\n" || !host.settings.writes.empty())
      __builtin_trap();
    return 0;
  }
  if (!stored || templates.Find("Window1") != made || details != "before\r\n" ||
      SameNoCase(made->m_description, "TECH"))
    __builtin_trap();
  const std::string stored_line = made->Format();
  if (!made->CheckStorable().empty() || stored_line.size() > qel::kArbTemplateLineMax ||
      host.settings.writes.size() != 1 || host.settings.writes[0].second != stored_line)
    __builtin_trap();
  qel::ArbTemplate again("Window1");
  if (again.Parse(stored_line.c_str()) != 0 || again.Format() != stored_line)
    __builtin_trap();
  return 0;
}

} // namespace pair_import_line_fuzz

QEL_FUZZ_ENTRY(pair_import_line_fuzz)

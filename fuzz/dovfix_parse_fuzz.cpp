// Router messages are parsed as they come; no text may take the station
// down. Every kind parses the input in both forms, and what it parsed is
// written again; a message written, read and written again must not change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevFix.h"

#include "fuzz/FuzzTarget.h"

namespace dovfix_parse_fuzz {
namespace {

void CheckStable(const std::string &written, bool raw) {
  if (written.empty())
    return;
  dov::CDovFix again;
  again.Parse(written, raw);
  std::string rewritten;
  again.Format(rewritten, raw);
  if (rewritten != written)
    __builtin_trap();
}

template <typename Message> void Exercise(std::string_view text, bool raw) {
  Message msg;
  msg.Parse(text, raw);
  std::string out;
  msg.Format(out, raw);
  std::string other;
  msg.Format(other, !raw);
  msg.GetField(dov::tag::kClOrdID);
  msg.GetField(dov::tag::kCustomerExtra);
  msg.GetField(dov::tag::kTransactTime);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  for (bool raw : {false, true}) {
    dov::CDovFix plain;
    plain.Parse(text, raw);
    std::string out;
    plain.Format(out, raw);
    CheckStable(out, raw);

    dov::CZovevFIX order;
    order.ParseOrder(text, raw);
    dov::ZovevOrder record;
    order.ToZovevOrder(record);
    order.ToOrderText();
    order.Format(out, raw);

    Exercise<dov::CReportFIX>(text, raw);
    Exercise<dov::CAdminFIX>(text, raw);
    Exercise<dov::CRejectFIX>(text, raw);

    dov::CAdminFIX admin;
    admin.Parse(text, raw);
    admin.ToAdminText();
    dov::CReportFIX report;
    report.Parse(text, raw);
    dov::ZovevReport report_record;
    report.SaveToReport(report_record);
  }
  return 0;
}

} // namespace dovfix_parse_fuzz

QEL_FUZZ_ENTRY(dovfix_parse_fuzz)

#pragma once
// Execution reports (fills) of the order dialect.
#include <string>
#include <string_view>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace dov {

// Bits of tag 10043 in a report (the report record's flag bit in brackets):
// 0x1 (23), 0x2 "NAMES LATER" (22), 0x4 (13), 0x8 done: no leaves (12),
// 0x10 (9), 0x20 (10), 0x40 (11), 0x80 (21), 0x100 "NYSE" (19), 0x200 "PRIME" (20).
class CReportFIX : public CDovFixExt {
public:
  // Parses, then writes OrdType back as its first character (additively
  // into the price type) and Price and StopPx back with six decimals.
  int Parse(std::string_view text, bool raw) override;
  int ParseFrom(const CDovFix &parsed) override;
  // ParseFrom for a report read into its record once and then dropped: the
  // price type is taken as ParseFrom takes it, but Price and StopPx stay the
  // texts that came. SaveToReport fills the same record either way (it takes
  // the price type, and of those two texts only whether they read); the
  // message's own texts of the two tags are not ParseFrom's.
  int ParseForRecord(const CDovFix &parsed);
  // MsgType "8"; LeavesQty "0" when absent; 10043 bit 0x8 and OrdStatus and
  // ExecType "2" when nothing is left, else "1".
  int Format(std::string &out, bool raw) override;

  // -1 when the build buffer cannot be had.
  int LoadFromReport(const ZovevReport &record);
  // Fields not carried by the dialect keep what they held.
  int SaveToReport(ZovevReport &record);

private:
  // What Parse does after reading the text.
  void NormaliseParsed();
  // Its price type, without the prices written back.
  void TakeParsedPriceType();
};

// Shared by the report and admin loaders: TransactTime of a record's YYMMDD
// (or eight-digit) date and HHMMSS time.
std::string FormatRecordTransactTime(long date, long time);

} // namespace dov

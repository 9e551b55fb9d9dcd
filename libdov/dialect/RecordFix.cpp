// What the report and admin kinds load from and save to their text records
// alike.
#include <string>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/BugOut.h"

namespace dov {

void CDovFixExt::LoadRecordHead(const std::string &report_id, uint32_t flags,
                                std::span<const dialect::ExecInstLetter> letters) {
  SetField(tag::kReportId, report_id);
  SetExecInstFlags(flags, letters);
}

// When off, both tags are left untouched, so a loader can call this once for calls with '1' and
// once for puts with '0'.
void CDovFixExt::LoadRecordOption(bool on, char put_or_call) {
  if (!on)
    return;
  SetField(tag::kPutOrCall, std::string(1, put_or_call));
  SetField(tag::kSecurityType, "OPT");
}

void CDovFixExt::LoadRecordPlace(long day, long month, long year, const std::string &destination, bool future) {
  SetRecordMaturity(day, month, year);
  SetField(tag::kDeliverToCompID, destination);
  if (future)
    SetField(tag::kSecurityType, "FUT");
}

// Adds bit 0 to the value already held, so a 2 becomes 3. When off, a mark set earlier is not
// cleared.
void CDovFixExt::LoadRecordPossDupe(bool on) {
  if (on)
    SetIntField(tag::kPossDupFlag, GetFieldInt(tag::kPossDupFlag) | 1);
}

void CDovFixExt::LoadRecordTail(const char *source, const char *loader, const char *kind, const std::string &branch,
                                long sequence, long date, long time, long fill_count, double strike,
                                const std::string &symbol, const std::string &tif) {
  // A date above the bound is only logged; the transact time and the rest of the tail are still
  // set from the record.
  if (date > 1009999)
    BugOutLog(1, source, __LINE__, "%s(): %s contains invalid date format (BrSeq:%s-%li)", loader, kind, branch.c_str(),
              sequence);
  SetField(tag::kTransactTime, FormatRecordTransactTime(date, time));
  SetSequence(sequence);
  SetTag10041(fill_count);
  SetDoubleIfNotZero(tag::kStrikePrice, strike, 4);
  SetSymbol(symbol.c_str());
  SetRecordTif(tif);
}

// Reads back four of the values LoadRecordTail sets. Branch, sequence, date and time are left to
// the caller, and SaveToReport replaces the strike given here with its checked one.
void CDovFixExt::SaveRecordTail(int32_t &fill_count, double &strike, std::string &symbol, std::string &tif) const {
  fill_count = static_cast<int32_t>(GetFieldInt(tag::kFillCount));
  strike = GetFieldDouble(tag::kStrikePrice);
  symbol = dialect::Cut(GetFullSymbol(), 19);
  tif = GetRecordTif();
}

} // namespace dov

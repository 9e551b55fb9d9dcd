/*
 * Holds the tables that tie settings-file keys to members of DocumentSettings, with the small
 * functions those tables call, and the writers that go back from a member to its key. The table
 * reader takes a row, finds its default, lets the row's correction adjust the value, stores it in
 * the member and writes back what the row asks for. Some defaults and corrections look at members
 * filled by earlier rows, so the order inside a table matters and one DocumentSettings must be
 * carried through the whole reading. The write functions look a member up in the same tables,
 * which keeps section and key names in one place. They change the settings file and leave a
 * DocumentSettings already in memory as it was.
 */
#include "app/document/DocumentSettings.h"

#include <cstdint>
#include <limits>

#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "platform/core/Process.h"

namespace qel {

namespace {

// --- corrections ---

void NotNegative(SettingValue &v, const DocumentSettings &) {
  // Flag rows use this too. The correction acts on the number before it becomes a flag, so -3
  // turns into 0 and reads as off; left negative it would count as non-zero and so as on.
  if (v.number < 0)
    v.number = 0;
}

void AtMost5(SettingValue &v, const DocumentSettings &) {
  // Only the upper end is bounded: 9 becomes 5, while 0 or a negative number passes unchanged. The
  // row that uses this writes its value back, so the file ends up with 5 as well.
  if (v.number > 5)
    v.number = 5;
}

void NegativeToZeroText(SettingValue &v, const DocumentSettings &) {
  // Number and text are changed together because the rows using this write back the text. With
  // "-3" in the file the program works with 0 and the file then holds "0.00"; changing the decimal
  // alone would leave "-3" there.
  if (v.decimal < 0) {
    v.decimal = 0;
    v.text = "0.00";
  }
}

// Shared by the percent rows. Both ends of 0..100 are accepted, and anything outside is replaced
// by the fallback, not moved to the nearer end: 150 with a fallback of 1.5 gives 1.5, not 100. The
// caller must pass the same value as number and as text, since one goes to the program and the
// other to the file.
void PercentOr(SettingValue &v, double fallback, const char *text) {
  if (v.decimal < 0 || v.decimal > 100) {
    v.decimal = fallback;
    v.text = text;
  }
}
// A table row holds a plain function with the two-argument signature, so each fallback needs its
// own small wrapper. The number here should stay equal to the default text in the row that names
// it.
void PercentOr1_5(SettingValue &v, const DocumentSettings &) { PercentOr(v, 1.5, "1.5"); }
void PercentOr2(SettingValue &v, const DocumentSettings &) { PercentOr(v, 2, "2"); }

// The limit in force is 0, the file keeps what the user typed.
void NegativeUsedAsZero(SettingValue &v, const DocumentSettings &) {
  // The text is left alone on purpose: the row writes its text back, so "-10" stays "-10" in the
  // file while the program uses 0.
  if (v.decimal < 0)
    v.decimal = 0;
}

// An empty folder is the program's own. A trailing "*.BSK" pattern is cut.
// The case is kept: on this file system a path in other letters names
// another folder.
void FilesFolder(SettingValue &v, const DocumentSettings &) {
  if (v.text.empty()) {
    // For a program at /opt/qel/qel the last slash is at index 8, and taking 9 characters gives
    // "/opt/qel/". The slash is kept. A program name without any slash leaves the folder empty.
    std::string program = plat::GetModuleFileName();
    const size_t slash = program.find_last_of("/\\");
    v.text = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
  }
  const size_t pattern = UpperCopy(v.text).find("*.BSK");
  if (pattern != std::string::npos)
    v.text.erase(pattern);
}

void EmptyToUsd(SettingValue &v, const DocumentSettings &) {
  // The row's default covers a missing key; this covers a key that is there with nothing after it.
  // The row writes its text back, so the file then names the currency.
  if (v.text.empty())
    v.text = "USD";
}

void EmptyToDisplayType(SettingValue &v, const DocumentSettings &) {
  // Must stay the same text as the row's own default, so that a missing key and an empty one give
  // the same display type.
  if (v.text.empty())
    v.text = "Total Pos with Break Down";
}

void TwoToZero(SettingValue &v, const DocumentSettings &) {
  // Only 2 is replaced; 0, 1 and 3 pass as they are. The row writes the number back, so a stored 2
  // is gone from the file after the first read.
  if (v.number == 2)
    v.number = 0;
}

// Empty or out of 80..100 (a text that is no number reads as 0): 80.
void CreditPercent(SettingValue &v, const DocumentSettings &) {
  // A value outside the range goes to 80 from either side, so 101 gives 80 and not 100, while 95
  // is kept. The row has no write-back, and the file keeps its text.
  if (v.decimal < 80 || v.decimal > 100)
    v.decimal = 80;
}

// Not positive, or past the timer's range: the default period.
void UnackedPeriod(SettingValue &v, const DocumentSettings &) {
  // Zero is refused along with the negatives: 0 and -5 both give 30011, while 45000 is used as it
  // stands. The upper test has to come while the value is still the row's number, before it is
  // stored in the member. The fallback equals the row's default.
  if (v.number <= 0 || v.number > INT32_MAX)
    v.number = 30011;
}

void AtMost250(SettingValue &v, const DocumentSettings &) {
  // A value of 300 is used as 250 and also written back as 250. There is no lower bound here.
  if (v.number >= 250)
    v.number = 250;
}

// " ny1 " becomes "NY1". Rows that take their default from a member corrected here receive the
// trimmed, upper-case form, not the text in the file.
void TrimUpper(SettingValue &v, const DocumentSettings &) { v.text = UpperCopy(TrimmedCopy(v.text)); }
void Trim(SettingValue &v, const DocumentSettings &) { v.text = TrimmedCopy(v.text); }

void EmptyToDefaultCustomer(SettingValue &v, const DocumentSettings &s) {
  // Runs after the row's own empty default has been applied, so a missing key and an empty one
  // both end with the default customer. The DefaultCustomer row must therefore be read before the
  // rows that use this, or an empty text would be copied.
  if (v.text.empty())
    v.text = s.defaultCustomer;
}

void GscoToDefault(SettingValue &v, const DocumentSettings &) {
  // The match is exact, letters included, so "gsco" would stay. The rows write their text back,
  // and the old name is replaced in the file.
  if (v.text == "GSCO")
    v.text = "DEFAULT";
}

void AtLeastHalf(SettingValue &v, const DocumentSettings &) {
  // With "0.1" in the file the program uses 0.5 and the file is rewritten to "0.5". The text has
  // to follow the number because the row writes back text.
  if (v.decimal < 0.5) {
    v.decimal = 0.5;
    v.text = "0.5";
  }
}

// The stored value has no effect: a 0 in the file is read, turned into 1 and written back as 1.
void AlwaysOn(SettingValue &v, const DocumentSettings &) { v.number = 1; }

// --- defaults taken from rows read before ---

std::string FromOtcMaxShow(const DocumentSettings &s) { return s.otcMaxShowQuantity; }
// When a row names a function like this one, its result is the default used for a missing key, in
// place of the text in the row. With InternetUser stored as 0, a missing RecvMsgToggle becomes 7
// although the row says "13". InternetUser must have been read first.
std::string RecvMsgToggleDefault(const DocumentSettings &s) { return s.internetUser ? "13" : "7"; }
// The branch has already been through its correction when this is called, so a stored " ny1 "
// gives the view queue "NY1".
std::string FromBranch(const DocumentSettings &s) { return s.branch; }
std::string FromQuoteMachine(const DocumentSettings &s) { return s.quoteMachine; }
std::string FromRtrMachine(const DocumentSettings &s) { return s.rtrMachine; }
std::string FromBackupRtrMachine(const DocumentSettings &s) { return s.backupRtrMachine; }
std::string FromBackupRtrMachine2(const DocumentSettings &s) { return s.backupRtrMachine2; }
// Defaults are handed over as text and parsed like a value from the file, hence the conversion. A
// PortNumber of 3000 makes a missing StockQuotePortNumber 3000, and that row then writes 3000 to
// the file.
std::string FromPointNClickPort(const DocumentSettings &s) { return std::to_string(s.pointNClickPortNumber); }

// The write-back kind decides what the file holds afterwards. A flag row with kValue keeps the
// number, so BoothRouting stored as 5 reads as on and stays 5; with kFlag it is reduced to 0 or 1.
// A kFlagIsOne row takes only 1 as on, so EnablePMA stored as 2 is off and becomes 0.
// OtcMaxShowQuantity has to stay above DefaultMaxShow, which takes its default from it.
const SettingRow kConstructionRows[] = {
    {"PLWindow", "ShowAllocations", SettingType::kFlag, "0", WriteBack::kNone, &DocumentSettings::showAllocations},
    {"Rir", "UseBookQueue", SettingType::kFlag, "0", WriteBack::kFlag, &DocumentSettings::useBookQueue},
    {"OptionPointNClick", "HighFrequencySweep", SettingType::kFlag, "1", WriteBack::kFlag,
     &DocumentSettings::highFrequencySweep},
    {"Rir", "TimeSkew", SettingType::kInt64Text, "-1", WriteBack::kNone, &DocumentSettings::timeSkew},
    {"Input", "RestrictStockTrading", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::restrictStockTrading, NotNegative},
    {"Route", "BoothRouting", SettingType::kFlag, "0", WriteBack::kValue, &DocumentSettings::boothRouting},
    {"Route", "MessageToBooth", SettingType::kFlag, "1", WriteBack::kValue, &DocumentSettings::messageToBooth},
    {"Input", "SuppressSubAccounts", SettingType::kFlag, "1", WriteBack::kValue,
     &DocumentSettings::suppressSubAccounts},
    {"Input", "DoNotAutoAddCustomers", SettingType::kFlag, "0", WriteBack::kValue,
     &DocumentSettings::doNotAutoAddCustomers},
    {"Input", "ShowRejPopUp", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showRejPopUp},
    {"Input", "ShowLocateOnReject", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showLocateOnReject},
    {"Input", "BeepOnReport", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::beepOnReport},
    {"Input", "BeepOnMasterAck", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::beepOnMasterAck},
    {"Input", "RouteAwayByDefault", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::routeAwayByDefault},
    {"Route", "DefaultToBooth", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::defaultToBooth},
    {"Input", "ShowDupPopUp", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showDupPopUp},
    {"Input", "ShowBustedPopUp", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showBustedPopUp},
    {"Input", "ShowExecutedPopup", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::showExecutedPopup},
    {"Input", "ShowMasterExecutedPopup", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::showMasterExecutedPopup},
    {"Input", "ShowReportAlert", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showReportAlert},
    {"Input", "ReportFlash", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::reportFlash},
    {"Input", "ConfirmCancel", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::confirmCancel},
    {"Rir", "ShowShareTotal", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::showShareTotal},
    {"Rir", "ShowOpenShares", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::showOpenShares},
    {"Rir", "AbbreviateInstruction", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::abbreviateInstruction},
    {"Rir", "AutoExpandMasterOrders", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::autoExpandMasterOrders},
    {"PLWindow", "CostOfPositionEnabled", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::costOfPositionEnabled},
    {"Positions", "ShowTradesInCommGroup", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::showTradesInCommGroup},
    {"Rir", "ConfirmOrderWithMsgBox", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::confirmOrderWithMsgBox},
    {"Rir", "ConfirmSweepAndCrossOrder", SettingType::kInt, "1", WriteBack::kValue,
     &DocumentSettings::confirmSweepAndCrossOrder},
    {"Basket", "ConfirmOrderTransmit", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::basketConfirmOrderTransmit},
    {"Basket", "NumberOfPreviousDaysToShow", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::numberOfPreviousDaysToShow},
    {"Input", "QuantityCalc", SettingType::kFlag, "1", WriteBack::kValue, &DocumentSettings::quantityCalc},
    {"Basket", "IndexArb", SettingType::kFlag, "0", WriteBack::kValue, &DocumentSettings::indexArb},
    {"Input", "PriceFilterRange", SettingType::kDecimalText, "0.00", WriteBack::kText,
     &DocumentSettings::priceFilterRange, NegativeToZeroText},
    {"Input", "PriceFilterRangeOther", SettingType::kDecimalText, "0.00", WriteBack::kText,
     &DocumentSettings::priceFilterRangeOther, NegativeToZeroText},
    {"Input", "PriceFilterOn", SettingType::kFlag, "1", WriteBack::kValue, &DocumentSettings::priceFilterOn,
     NotNegative},
    {"Input", "DisallowAbovePriceFilter", SettingType::kFlag, "0", WriteBack::kValue,
     &DocumentSettings::disallowAbovePriceFilter, NotNegative},
    {"Input", "PriceFilterRangePercent", SettingType::kDecimalText, "1.5", WriteBack::kText,
     &DocumentSettings::priceFilterRangePercent, PercentOr1_5},
    {"Input", "PriceFilterRangePercentOther", SettingType::kDecimalText, "2", WriteBack::kText,
     &DocumentSettings::priceFilterRangePercentOther, PercentOr2},
    {"Basket", "BasketDollarLimit", SettingType::kDecimalText, "1000000", WriteBack::kText,
     &DocumentSettings::basketDollarLimit, NegativeUsedAsZero},
    {"Basket", "DisallowAboveLimit", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::basketDisallowAboveLimit},
    {"Basket", "WarnAboveQuantity", SettingType::kInt, "20", WriteBack::kNone,
     &DocumentSettings::basketWarnAboveQuantity},
    {"Basket", "DisallowAboveQuantity", SettingType::kInt, "0", WriteBack::kNone,
     &DocumentSettings::basketDisallowAboveQuantity},
    {"Basket", "DontResetBasketPrice", SettingType::kInt, "0", WriteBack::kNone,
     &DocumentSettings::basketDontResetPrice},
    {"Basket", "FilesDirectory", SettingType::kText, "", WriteBack::kText, &DocumentSettings::filesDirectory,
     FilesFolder},
    {"Input", "AutoMoveToDone", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::autoMoveToDone},
    {"Input", "AutoMoveToCancel", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::autoMoveToCancel},
    {"Currency", "BaseCurrency", SettingType::kText, "USD", WriteBack::kText, &DocumentSettings::baseCurrency,
     EmptyToUsd},
    {"PLWindow", "DefaultDisplayType", SettingType::kText, "Total Pos with Break Down", WriteBack::kText,
     &DocumentSettings::plDefaultDisplayType, EmptyToDisplayType},
    {"PMA", "EnablePMA", SettingType::kFlagIsOne, "1", WriteBack::kFlag, &DocumentSettings::enablePMA},
    {"PMA", "CatchUpTimeout", SettingType::kInt, "1000", WriteBack::kValue, &DocumentSettings::pmaCatchUpTimeout},
    {"PMA", "PrepMinTime", SettingType::kInt, "500", WriteBack::kValue, &DocumentSettings::pmaPrepMinTime},
    {"PMA", "PrepTime", SettingType::kInt, "10", WriteBack::kValue, &DocumentSettings::pmaPrepTime},
    {"PMA", "PrepMaxTime", SettingType::kInt, "60000", WriteBack::kValue, &DocumentSettings::pmaPrepMaxTime},
    {"PMA", "UpdateMinTime", SettingType::kInt, "500", WriteBack::kValue, &DocumentSettings::pmaUpdateMinTime},
    {"PMA", "UpdateTime", SettingType::kInt, "10", WriteBack::kValue, &DocumentSettings::pmaUpdateTime},
    {"PMA", "UpdateMaxTime", SettingType::kInt, "60000", WriteBack::kValue, &DocumentSettings::pmaUpdateMaxTime},
    {"Display", "DisableViewHeaderLClick", SettingType::kFlagIsOne, "0", WriteBack::kFlag,
     &DocumentSettings::disableViewHeaderLClick},
    {"OptionPointNClick", "AbbreviateSeriesName", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::abbreviateSeriesName, TwoToZero},
    {"Input", "BlockWithNoLocateCode", SettingType::kFlagIsOne, "0", WriteBack::kFlag,
     &DocumentSettings::blockWithNoLocateCode},
    {"QelChart", "UseIntegratedCharting", SettingType::kFlagIsOne, "1", WriteBack::kFlag,
     &DocumentSettings::useIntegratedCharting},
    {"Display", "UseUpDownTemp", SettingType::kFlagIsOne, "1", WriteBack::kFlag, &DocumentSettings::useUpDown},
    {"MasterOrder", "AutoCancelOrChange", SettingType::kFlagIsOne, "0", WriteBack::kFlag,
     &DocumentSettings::autoCancelOrChange},
    {"MasterOrder", "BeepOnCancelOrChange", SettingType::kFlagIsOne, "0", WriteBack::kFlag,
     &DocumentSettings::beepOnCancelOrChange},
    {"PointNClick", "OtcMaxShowQuantity", SettingType::kText, "100", WriteBack::kNone,
     &DocumentSettings::otcMaxShowQuantity},
    {"Input", "DefaultMaxShow", SettingType::kText, "100", WriteBack::kText, &DocumentSettings::defaultMaxShow, nullptr,
     FromOtcMaxShow},
    {"Input", "CreditLimitPercent", SettingType::kDecimalText, "80", WriteBack::kNone,
     &DocumentSettings::creditLimitPercent, CreditPercent},
    {"UnackedOrdersTemp", "TimerInterval", SettingType::kInt, "30011", WriteBack::kNone,
     &DocumentSettings::unackedTimerInterval, UnackedPeriod},
};

// Callers read this table by row number, starting at 1: InternetUser is row 9 and RecvMsgToggle
// row 10. Inserting, removing or moving a row shifts every range behind it, so the callers'
// numbers must change too. Order also carries meaning: the branch, customer, machine and port rows
// come before the rows that default to them. DoNotAutoAddCustomers is also a construction row, but
// fills a different member here, so a lookup by member still finds a single row.
const SettingRow kInitRows[] = {
    {"Rir", "StationID", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::stationId},
    {"Basket", "BasketDate", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::basketDate},
    {"Rir", "MachineName", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::machineName},
    {"Rir", "PopUpOrdersAway", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::popUpOrdersAway},
    {"Rir", "ShowMasterOrderPopup", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::showMasterOrderPopup},
    {"Rir", "ShareEnvironment", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::shareEnvironment},
    {"UnackedOrdersTemp", "GeneralTimeout", SettingType::kInt, "120", WriteBack::kValue,
     &DocumentSettings::unackedGeneralTimeout},
    {"Input", "FirmOnHeader", SettingType::kText, "KTW", WriteBack::kText, &DocumentSettings::firmOnHeader},
    {"Router", "InternetUser", SettingType::kFlag, "1", WriteBack::kFlag, &DocumentSettings::internetUser},
    {"Router", "RecvMsgToggle", SettingType::kInt, "13", WriteBack::kValue, &DocumentSettings::recvMsgToggle, AtMost250,
     RecvMsgToggleDefault},
    {"Input", "StockListMax", SettingType::kInt, "10", WriteBack::kValue, &DocumentSettings::stockListMax},
    {"Input", "OptionListMax", SettingType::kInt, "10", WriteBack::kValue, &DocumentSettings::optionListMax},
    {"Input", "CustomerListMax", SettingType::kInt, "500", WriteBack::kValue, &DocumentSettings::customerListMax},
    {"Router", "RTR_MACHINE", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::rtrMachine, TrimUpper},
    {"Router", "BACKUP_RTR_MACHINE", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::backupRtrMachine,
     TrimUpper},
    {"Router", "BACKUP_RTR_MACHINE_2", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::backupRtrMachine2},
    {"Rir", "Branch", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::branch, TrimUpper},
    {"Rir", "QueToView", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::queToView, nullptr, FromBranch},
    {"Rir", "BookQueue", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::bookQueue},
    {"Input", "DefaultCustomer", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::defaultCustomer},
    {"Router", "QUOTE_MACHINE", SettingType::kText, "", WriteBack::kText, &DocumentSettings::quoteMachine},
    {"Router", "QUOTE_MACHINE_BACKUP", SettingType::kText, "", WriteBack::kText, &DocumentSettings::quoteMachineBackup,
     nullptr, FromQuoteMachine},
    {"Router", "QUOTE_MACHINE_BACKUP_2", SettingType::kText, "", WriteBack::kText,
     &DocumentSettings::quoteMachineBackup2, nullptr, FromQuoteMachine},
    {"Rir", "DefaultStockSymbol", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::defaultStockSymbol},
    {"PointNClick", "DefaultOTCQueName", SettingType::kText, "INET", WriteBack::kNone,
     &DocumentSettings::defaultOTCQueName},
    {"Router", "PRIMARY_CREDITLIMIT_MACHINE", SettingType::kText, "", WriteBack::kText,
     &DocumentSettings::primaryCreditLimitMachine, nullptr, FromRtrMachine},
    {"Router", "BACKUP_CREDITLIMIT_MACHINE", SettingType::kText, "", WriteBack::kText,
     &DocumentSettings::backupCreditLimitMachine, nullptr, FromBackupRtrMachine},
    {"Router", "TERTIARY_CREDITLIMIT_MACHINE", SettingType::kText, "", WriteBack::kText,
     &DocumentSettings::tertiaryCreditLimitMachine, nullptr, FromBackupRtrMachine2},
    {"Router", "OrderRtrPortNumber", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::orderRtrPortNumber},
    {"PointNClick", "PortNumber", SettingType::kInt, "2456", WriteBack::kNone,
     &DocumentSettings::pointNClickPortNumber},
    {"Router", "StockQuotePortNumber", SettingType::kInt, "2456", WriteBack::kValue,
     &DocumentSettings::stockQuotePortNumber, nullptr, FromPointNClickPort},
    {"Router", "OptionQuotePortNumber", SettingType::kInt, "2460", WriteBack::kValue,
     &DocumentSettings::optionQuotePortNumber},
    {"Router", "TimeAndSalesPortNumber", SettingType::kInt, "2756", WriteBack::kValue,
     &DocumentSettings::timeAndSalesPortNumber},
    {"QelChartsDlg", "Expire", SettingType::kInt, "5", WriteBack::kNone, &DocumentSettings::chartsExpire},
    {"Rir", "Firm", SettingType::kText, "DOV", WriteBack::kNone, &DocumentSettings::firm, Trim},
    {"Input", "DefaultOptionCustomer", SettingType::kText, "", WriteBack::kNone,
     &DocumentSettings::defaultOptionCustomer, EmptyToDefaultCustomer},
    {"Input", "DefaultFXCustomer", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::defaultFxCustomer,
     EmptyToDefaultCustomer},
    {"Input", "5LetterExtraCustDescription", SettingType::kText, "Extra", WriteBack::kText,
     &DocumentSettings::extraCustDescription},
    {"Rir", "ShowCustomerPopup", SettingType::kText, "", WriteBack::kText, &DocumentSettings::showCustomerPopup},
    {"Rir", "PrivateLabel", SettingType::kText, "", WriteBack::kText, &DocumentSettings::privateLabel},
    {"Input", "DoNotAutoAddCustomers", SettingType::kInt, "0", WriteBack::kValue,
     &DocumentSettings::initDoNotAutoAddCustomers},
    {"Output", "OtcMarketOnOpenDest", SettingType::kText, "DEFAULT", WriteBack::kText,
     &DocumentSettings::otcMarketOnOpenDest, GscoToDefault},
    {"Output", "OtcMarketOnCloseDest", SettingType::kText, "DEFAULT", WriteBack::kText,
     &DocumentSettings::otcMarketOnCloseDest, GscoToDefault},
    {"CustomerPL", "MRUSize", SettingType::kInt, "10", WriteBack::kValue, &DocumentSettings::customerPlMruSize},
    {"Display", "RefreshRateInSeconds", SettingType::kDecimalText, "0.5", WriteBack::kText,
     &DocumentSettings::refreshRateInSeconds, AtLeastHalf},
    {"Rir", "InsertPrinterTickets", SettingType::kFlag, "1", WriteBack::kFlag, &DocumentSettings::insertPrinterTickets},
    {"StrategyManager", "CurrentStrategyReference", SettingType::kInt, "0", WriteBack::kNone,
     &DocumentSettings::currentStrategyReference},
    {"Router", "AsyncMsgProcessing", SettingType::kFlag, "0", WriteBack::kFlag, &DocumentSettings::asyncMsgProcessing},
    {"FxTrade", "FxExchange", SettingType::kInt, "0", WriteBack::kValue, &DocumentSettings::fxExchange},
    {"FxTrade", "ForeignExchangePair", SettingType::kInt, "2", WriteBack::kValue,
     &DocumentSettings::foreignExchangePair},
    {"OSI", "UseNewFormatTemp", SettingType::kFlagIsOne, "0", WriteBack::kFlag, &DocumentSettings::useNewOptionFormat},
    {"Debug", "CustPosNotifications", SettingType::kFlag, "1", WriteBack::kFlag,
     &DocumentSettings::custPosNotifications, AlwaysOn},
    {"Spread", "ChangePriceFromZero", SettingType::kFlagIsOne, "0", WriteBack::kFlag,
     &DocumentSettings::changePriceFromZero},
    {"Input", "TransmitOrderFallback", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::transmitOrderFallback},
    {"Rir", "ShowForeignNoticesPopUp", SettingType::kFlag, "0", WriteBack::kFlag,
     &DocumentSettings::showForeignNoticesPopUp},
};

// No row here has a correction or takes its default from another member, so these rows do not
// depend on each other's order.
const SettingRow kCollectionRows[] = {
    {"ArbOrder", "NoOrdersOnCrossedQuote", SettingType::kInt, "1", WriteBack::kNone,
     &DocumentSettings::noOrdersOnCrossedQuote},
    {"ArbOrder", "NoOrdersOutsideOfMarketHours", SettingType::kInt, "1", WriteBack::kNone,
     &DocumentSettings::noOrdersOutsideOfMarketHours},
    {"StreamingQuoteTemplate", "HeartbeatInterval", SettingType::kInt, "1", WriteBack::kValue,
     &DocumentSettings::sqHeartbeatInterval},
    {"StreamingQuoteTemplate", "TempSQInterval2", SettingType::kInt, "1000", WriteBack::kValue,
     &DocumentSettings::sqTempInterval},
    {"Rir", "OutQueueTrader", SettingType::kText, "KTW", WriteBack::kText, &DocumentSettings::outQueueTrader},
    {"Rir", "RefusedBranch", SettingType::kText, "DEM", WriteBack::kText, &DocumentSettings::refusedBranch},
    {"OptionPointNClick", "StockRates", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::stockRates},
};

// SkipMessageToday and BookSkipMessageToday are emptied in the file by WriteNewDaySettings, so a
// read made after a new day has been written finds them empty.
const SettingRow kRouterRows[] = {
    {"Router", "FlipTimeOut", SettingType::kInt, "0", WriteBack::kNone, &DocumentSettings::flipTimeOut},
    {"Router", "SendMsgToggle", SettingType::kInt, "1", WriteBack::kValue, &DocumentSettings::sendMsgToggle, AtMost5},
    {"Router", "SkipMessageToday", SettingType::kText, "", WriteBack::kNone, &DocumentSettings::skipMessageToday},
    {"Router", "BookSkipMessageToday", SettingType::kText, "", WriteBack::kNone,
     &DocumentSettings::bookSkipMessageToday},
    {"Router", "HelpDeskPhone", SettingType::kText, "", WriteBack::kText, &DocumentSettings::helpDeskPhone},
};

void PingRouteCountBounds(SettingValue &v, const DocumentSettings &) {
  // The count is brought into 0..kMaxPingRoutes: -4 gives 0 and 5000 gives 1000. The row writes
  // nothing back, so the file keeps the number it held.
  if (v.number < 0)
    v.number = 0;
  if (v.number > kMaxPingRoutes)
    v.number = kMaxPingRoutes;
}

// ReadActPutOutQueue and ReadPingRouteCount take these rows by index, 0 and 1. If the order
// changed, each would fill one member and return another that was never read. Add new rows at the
// end.
const SettingRow kAtUseRows[] = {
    {"Input", "ActPutOutQueue", SettingType::kText, "ACTPU", WriteBack::kNone, &DocumentSettings::actPutOutQueue},
    {"PingRouteConfig", "PingRouteCount", SettingType::kInt, "0", WriteBack::kNone, &DocumentSettings::pingRouteCount,
     PingRouteCountBounds},
};

// What a new trading day resets: the day's basket and list ids, the skip
// lists of faulted messages, the strategy and allocation sequences. Each
// row's default is the value the day starts with.
const TextSettingRow kNewDayTextRows[] = {
    TextRow("Basket", "BasketID", "AA"),           TextRow("Basket", "ListID", "NA"),
    TextRow("Router", "SkipMessage", ""),          TextRow("Router", "SkipMessageToday", ""),
    TextRow("Router", "BookSkipMessageToday", ""),
};
// These rows give each sequence a range from 0 to the largest 32-bit number.
// CurrentStrategyReference also has a row in kInitRows, which is the one that reads it into the
// settings value; the two must name the same section and key.
const NumberSettingRow kNewDayNumberRows[] = {
    NumberRow("StrategyManager", "CurrentStrategyReference", "0", 0, std::numeric_limits<int32_t>::max()),
    NumberRow("Allocation", "AllocSequence", "0", 0, std::numeric_limits<int32_t>::max()),
    NumberRow("Allocation", "AllocSequenceTypeX", "0", 0, std::numeric_limits<int32_t>::max()),
};

// Finds the row that fills a given member, whatever the member's type: SettingTarget wraps the
// different pointer-to-member types so that they can be compared. The tables are searched in order
// and the first match wins, so a member should appear in one row only. The pointer returned leads
// into a constant table and stays valid while the program runs.
template <class Member> const SettingRow *RowOf(Member member) {
  const SettingTarget target(member);
  // kAtUseRows is not among the tables searched, so a member filled only there, such as
  // pingRouteCount, has no row as far as this lookup goes.
  for (std::span<const SettingRow> rows :
       {std::span<const SettingRow>(kConstructionRows), std::span<const SettingRow>(kInitRows),
        std::span<const SettingRow>(kCollectionRows), std::span<const SettingRow>(kRouterRows)}) {
    for (const SettingRow &row : rows) {
      if (row.target == target)
        return &row;
    }
  }
  // Reached for a member that none of the searched tables fills. The callers test for it before
  // they use the section and key.
  return nullptr;
}

} // namespace

// The value goes to the file exactly as given: the row's correction and write-back kind are not
// applied, so the caller passes text that is already in its final form. A DocumentSettings in
// memory has to be updated separately.
bool WriteDocumentSetting(std::string DocumentSettings::*member, const std::string &value) {
  const SettingRow *row = RowOf(member);
  // The null test comes first and stops the evaluation, so a member without a row gives false and
  // nothing is written. False can thus mean either no row or a failed write.
  return row != nullptr && WriteSettingText(row->section, row->key, value);
}

bool WriteDocumentSetting(int32_t DocumentSettings::*member, int32_t value) {
  const SettingRow *row = RowOf(member);
  return row != nullptr && WriteSettingInt(row->section, row->key, value);
}

bool WriteDocumentSetting(bool DocumentSettings::*member, bool value) {
  const SettingRow *row = RowOf(member);
  // Written as 1 or 0 whatever the row's write-back kind. That suits both sorts of flag row, since
  // 1 is also the one value a kFlagIsOne row reads as on.
  return row != nullptr && WriteSettingInt(row->section, row->key, value ? 1 : 0);
}

// Works on the file alone. A DocumentSettings read earlier still carries the old date, skip lists
// and strategy reference until those rows are read again or the caller changes them.
void WriteNewDaySettings(const std::string &today) {
  // The date goes through the lookup because basketDate has a row in kInitRows; the other keys of
  // the day have tables of their own, as some of them, such as BasketID, fill no member in the
  // tables above.
  WriteDocumentSetting(&DocumentSettings::basketDate, today);
  for (const TextSettingRow &row : kNewDayTextRows)
    WriteSetting(row, row.defaultText);
  // The 0 written here matches the default "0" in each of these rows. If a row were given another
  // default, this line would have to follow it.
  for (const NumberSettingRow &row : kNewDayNumberRows)
    WriteSetting(row, 0);
}

// The spans returned by these functions only view the constant tables, so nothing is copied and
// they can be kept as long as the program runs.
std::span<const SettingRow> ConstructionSettingRows() { return kConstructionRows; }
std::span<const SettingRow> InitSettingRows() { return kInitRows; }
std::span<const SettingRow> CollectionSettingRows() { return kCollectionRows; }
std::span<const SettingRow> RouterSettingRows() { return kRouterRows; }
std::span<const SettingRow> AtUseSettingRows() { return kAtUseRows; }

std::string ReadActPutOutQueue() {
  // A fresh value serves as scratch space: the row fills one member, that member is returned and
  // the rest is dropped. The document's own settings are neither used nor changed.
  DocumentSettings settings;
  ReadSettingRow(kAtUseRows[0], settings);
  return settings.actPutOutQueue;
}

// Copies values already read and does not touch the file, so the construction rows must have been
// read into s before. Fields of the result that are not set here keep what TransmissionSettings
// starts with.
TransmissionSettings TransmissionSettingsFrom(const DocumentSettings &s) {
  TransmissionSettings t;
  // The member is a number and becomes a flag here, any non-zero value being on. Its row has
  // already turned negatives into 0, so a stored -3 gives false and a stored 2 gives true.
  t.restrictStockTrading = s.restrictStockTrading != 0;
  t.priceFilterOn = s.priceFilterOn;
  t.priceFilterRange = s.priceFilterRange;
  t.priceFilterRangeOther = s.priceFilterRangeOther;
  t.priceFilterRangePercent = s.priceFilterRangePercent;
  t.priceFilterRangePercentOther = s.priceFilterRangePercentOther;
  t.disallowAbovePriceFilter = s.disallowAbovePriceFilter;
  t.messageToBooth = s.messageToBooth;
  return t;
}

std::string ReadRefreshRateText() {
  // A separate text row for a key that kInitRows also reads as a number. The lower limit of 0.5 is
  // not applied on this path: a "0.1" typed into the file comes back as "0.1" until the
  // initialisation row has corrected it there. The default should stay equal to that row's.
  static constexpr TextSettingRow kRefreshRateTextRow = TextRow("Display", "RefreshRateInSeconds", "0.5");
  return ReadSetting(kRefreshRateTextRow);
}

int32_t ReadPingRouteCount() {
  DocumentSettings settings;
  // The row's correction has run by the time the member is returned, so a caller can loop up to
  // the result without checking it for a negative or huge count.
  ReadSettingRow(kAtUseRows[1], settings);
  return settings.pingRouteCount;
}

} // namespace qel

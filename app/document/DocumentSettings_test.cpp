#include "app/document/DocumentSettings.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <utility>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class DocumentSettingsTest : public ::testing::Test {
protected:
  DocumentSettings ReadConstruction() {
    DocumentSettings s;
    ReadSettingRows(ConstructionSettingRows(), s);
    return s;
  }
  testkit::TempDir m_dir{true};
  plat::ScopedProcessFacts m_facts{plat::ProcessFactsOverride{"/opt/qel/qel", "", "", -1, "", ""}};
};

// An empty file lists every key afterwards, except the rows that write
// nothing, each with its default. The send path's rows are read first, as
// the document builds it before reading its own.
TEST_F(DocumentSettingsTest, EmptyFileGetsEveryWrittenKeyWithItsDefault) {
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 3);
  const SendPathStartSettings sendPath = ReadSendPathStartSettings();
  const DocumentSettings s = ReadConstruction();
  for (const SettingRow &row : ConstructionSettingRows()) {
    const std::string stored = dov::GetIniString(row.section, row.key, "<none>");
    if (row.back == WriteBack::kNone)
      EXPECT_EQ(stored, "<none>") << row.section << "/" << row.key;
    else
      EXPECT_NE(stored, "<none>") << row.section << "/" << row.key;
  }
  EXPECT_TRUE(sendPath.commands.confirmOrderChangeTB);
  EXPECT_EQ(dov::GetIniInt("Rir", "ConfirmOrderChangeTB", -1), 3);
  EXPECT_EQ(sendPath.limits.singleOrderLimit, 10000);
  EXPECT_EQ(s.timeSkew, -1);
  EXPECT_EQ(s.baseCurrency, "USD");
  EXPECT_EQ(s.plDefaultDisplayType, "Total Pos with Break Down");
  EXPECT_EQ(s.filesDirectory, "/opt/qel/");
  EXPECT_EQ(s.defaultMaxShow, "100");
  EXPECT_EQ(s.creditLimitPercent, 80);
  EXPECT_TRUE(s.useIntegratedCharting);
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterRangePercent", ""), "1.5");
}

TEST_F(DocumentSettingsTest, CorrectionsAndWriteBack) {
  dov::WriteIniInt("Input", "SingleOrderLimit", -5);
  dov::WriteIniString("Input", "PriceFilterRangePercent", "150");
  dov::WriteIniString("Input", "PriceFilterRange", "-3");
  dov::WriteIniString("Basket", "BasketDollarLimit", "-10");
  dov::WriteIniInt("OptionPointNClick", "AbbreviateSeriesName", 2);
  dov::WriteIniString("Basket", "FilesDirectory", "/data/baskets/*.bsk");
  dov::WriteIniString("Currency", "BaseCurrency", "");
  dov::WriteIniString("PointNClick", "OtcMaxShowQuantity", "300");
  dov::WriteIniInt("Route", "BoothRouting", 5);
  dov::WriteIniInt("PMA", "EnablePMA", 2); // only 1 is on
  dov::WriteIniString("Rir", "TimeSkew", "123456789012");
  const LimitSettings limits = ReadSendPathStartSettings().limits;
  const DocumentSettings s = ReadConstruction();
  EXPECT_EQ(limits.singleOrderLimit, 0);
  EXPECT_EQ(dov::GetIniInt("Input", "SingleOrderLimit", -1), 0);
  EXPECT_DOUBLE_EQ(s.priceFilterRangePercent, 1.5);
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterRangePercent", ""), "1.5");
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterRange", ""), "0.00");
  EXPECT_DOUBLE_EQ(s.basketDollarLimit, 0);
  EXPECT_EQ(dov::GetIniString("Basket", "BasketDollarLimit", ""), "-10");
  EXPECT_EQ(s.abbreviateSeriesName, 0);
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "AbbreviateSeriesName", -1), 0);
  EXPECT_EQ(s.filesDirectory, "/data/baskets/");
  EXPECT_EQ(dov::GetIniString("Basket", "FilesDirectory", ""), "/data/baskets/");
  EXPECT_EQ(s.baseCurrency, "USD");
  EXPECT_EQ(dov::GetIniString("Currency", "BaseCurrency", ""), "USD");
  EXPECT_EQ(s.defaultMaxShow, "300");
  EXPECT_TRUE(s.boothRouting);
  EXPECT_EQ(dov::GetIniInt("Route", "BoothRouting", -1), 5); // the value as read
  EXPECT_FALSE(s.enablePMA);
  EXPECT_EQ(dov::GetIniInt("PMA", "EnablePMA", -1), 0);
  EXPECT_EQ(s.timeSkew, 123456789012);
}

// The unacknowledged-order watchdog's period: a period that is not a
// positive number, or is past the timer's range, is the default; the file
// keeps what it held.
TEST_F(DocumentSettingsTest, UnackedTimerIntervalFallsBackToItsDefault) {
  const struct {
    const char *stored;
    int32_t period;
  } cases[] = {{nullptr, 30011}, {"45000", 45000}, {"0", 30011}, {"-5", 30011}, {"abc", 30011}, {"4294967296", 30011}};
  // The first case reads an empty file.
  for (const auto &c : cases) {
    if (c.stored)
      dov::WriteIniString("UnackedOrdersTemp", "TimerInterval", c.stored);
    EXPECT_EQ(ReadConstruction().unackedTimerInterval, c.period) << (c.stored ? c.stored : "<none>");
    EXPECT_EQ(dov::GetIniString("UnackedOrdersTemp", "TimerInterval", "<none>"), c.stored ? c.stored : "<none>");
  }
}

// The send path's keys this table reads: a negative number reads as 0 and is
// written back as 0, another number is written as read, a text that is no
// number takes the default; the send path receives the values from this one
// read.
TEST_F(DocumentSettingsTest, SendPathFlagsReadOnceAndHandedOn) {
  struct Row {
    const char *key;
    bool byDefault;
    bool TransmissionSettings::*member;
  } rows[] = {{"RestrictStockTrading", false, &TransmissionSettings::restrictStockTrading},
              {"PriceFilterOn", true, &TransmissionSettings::priceFilterOn},
              {"DisallowAbovePriceFilter", false, &TransmissionSettings::disallowAbovePriceFilter}};
  const struct {
    const char *stored;
    int on; // -1: the default
    const char *written;
  } cases[] = {{"-3", 0, "0"}, {"2", 1, "2"}, {"abc", -1, nullptr}, {"0", 0, "0"}};
  for (const Row &row : rows) {
    for (const auto &c : cases) {
      dov::WriteIniString("Input", row.key, c.stored);
      const TransmissionSettings t = TransmissionSettingsFrom(ReadConstruction());
      EXPECT_EQ(t.*row.member, c.on < 0 ? row.byDefault : c.on == 1) << row.key << " " << c.stored;
      EXPECT_EQ(dov::GetIniString("Input", row.key, ""), c.written ? c.written : (row.byDefault ? "1" : "0"))
          << row.key << " " << c.stored;
    }
  }
  dov::WriteIniString("Input", "PriceFilterRange", "0.25");
  dov::WriteIniString("Input", "PriceFilterRangePercentOther", "150");
  dov::WriteIniInt("Route", "MessageToBooth", 0);
  const TransmissionSettings t = TransmissionSettingsFrom(ReadConstruction());
  EXPECT_DOUBLE_EQ(t.priceFilterRange, 0.25);
  EXPECT_DOUBLE_EQ(t.priceFilterRangeOther, 0);
  EXPECT_DOUBLE_EQ(t.priceFilterRangePercent, 1.5);
  EXPECT_DOUBLE_EQ(t.priceFilterRangePercentOther, 2);
  EXPECT_FALSE(t.messageToBooth);
}

TEST_F(DocumentSettingsTest, CreditPercentOutsideItsRangeIsEighty) {
  for (const char *text : {"79", "101", "text", ""}) {
    dov::WriteIniString("Input", "CreditLimitPercent", text);
    EXPECT_EQ(ReadConstruction().creditLimitPercent, 80) << text;
    EXPECT_EQ(dov::GetIniString("Input", "CreditLimitPercent", ""), text) << "not written back";
  }
  dov::WriteIniString("Input", "CreditLimitPercent", "95");
  EXPECT_EQ(ReadConstruction().creditLimitPercent, 95);
}

// A number row holding no number takes its default rather than 0. The
// dollar limits are the send path's rows: no amount keeps the default and the
// file keeps the text (SendPathSettings_test.cpp).
TEST_F(DocumentSettingsTest, UnreadableNumberTakesTheDefault) {
  dov::WriteIniString("Input", "SingleOrderDollarLimit", "lots");
  dov::WriteIniString("Input", "ShowRejPopUp", "99999999999");
  dov::WriteIniString("Input", "FxDollarLimit", " 42abc");
  const LimitSettings limits = ReadSendPathStartSettings().limits;
  const DocumentSettings s = ReadConstruction();
  EXPECT_EQ(limits.singleOrderDollarLimit, 500000);
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderDollarLimit", ""), "lots");
  EXPECT_EQ(s.showRejPopUp, 1);
  EXPECT_EQ(limits.fxDollarLimit, 1000000);
  EXPECT_EQ(dov::GetIniString("Input", "FxDollarLimit", ""), "42abc"); // as the reader trims it
}

// The send path's keys are its rows' alone: the document's tables do not
// read them again (a second read wrote its own text over the send path's, so
// that "1e9" became a limit of 1 at the next start).
TEST_F(DocumentSettingsTest, SendPathKeysAreNotReadAgain) {
  const std::pair<std::string_view, std::string_view> sendPathKeys[] = {
      {"Input", "SingleOrderLimit"},
      {"Input", "SingleOrderDollarLimit"},
      {"Input", "AssignmentDollarLimit"},
      {"Input", "FxDollarLimit"},
      {"Input", "DisallowAboveLimit"},
      {"Input", "AllowDuplicateCancels"},
      {"Rir", "ConfirmOrderTransmit"},
      {"Rir", "ConfirmOrderChangeTB"},
      {"MasterOrder", "ModifyOverride"},
      {"Input", "DefaultToLocated"},
      {"PointNClick", "QueNameForOTCMarketImprovement"}};
  for (const std::span<const SettingRow> table :
       {ConstructionSettingRows(), InitSettingRows(), CollectionSettingRows(), RouterSettingRows(), AtUseSettingRows()})
    for (const SettingRow &row : table)
      for (const auto &[section, key] : sendPathKeys)
        EXPECT_FALSE(section == row.section && key == row.key) << section << "/" << key;
}

// A decimal row that is no plain number (infinite, an exponent, two points)
// takes its default: an infinite basket limit would let any basket through.
TEST_F(DocumentSettingsTest, DecimalRowThatIsNoPriceTakesTheDefault) {
  for (const char *text : {"inf", "1e400", "1e3", "1.2.3", "0x10", "nan"}) {
    dov::WriteIniString("Basket", "BasketDollarLimit", text);
    EXPECT_DOUBLE_EQ(ReadConstruction().basketDollarLimit, 1000000) << text;
  }
  dov::WriteIniString("Basket", "BasketDollarLimit", " 250000.50 ");
  EXPECT_DOUBLE_EQ(ReadConstruction().basketDollarLimit, 250000.5);
}

TEST_F(DocumentSettingsTest, InitRowsReadInRangesWithDefaultsFromEarlierRows) {
  DocumentSettings s;
  dov::WriteIniInt("Router", "InternetUser", 0);
  dov::WriteIniString("Rir", "Branch", " ny1 ");
  dov::WriteIniString("Router", "QUOTE_MACHINE", "Q1");
  dov::WriteIniInt("PointNClick", "PortNumber", 3000);
  dov::WriteIniString("Output", "OtcMarketOnOpenDest", "GSCO");
  dov::WriteIniString("Display", "RefreshRateInSeconds", "0.1");
  dov::WriteIniString("Input", "DefaultCustomer", "ACC1");
  ReadSettingRows(InitSettingRows(), 9, 55, s);
  EXPECT_EQ(s.recvMsgToggle, 7);
  EXPECT_EQ(dov::GetIniInt("Router", "RecvMsgToggle", -1), 7);
  EXPECT_EQ(s.branch, "NY1");
  EXPECT_EQ(s.queToView, "NY1");
  EXPECT_EQ(s.quoteMachineBackup2, "Q1");
  EXPECT_EQ(s.stockQuotePortNumber, 3000);
  EXPECT_EQ(dov::GetIniInt("Router", "StockQuotePortNumber", -1), 3000);
  EXPECT_EQ(s.otcMarketOnOpenDest, "DEFAULT");
  EXPECT_EQ(dov::GetIniString("Output", "OtcMarketOnOpenDest", ""), "DEFAULT");
  EXPECT_DOUBLE_EQ(s.refreshRateInSeconds, 0.5);
  EXPECT_EQ(dov::GetIniString("Display", "RefreshRateInSeconds", ""), "0.5");
  EXPECT_EQ(s.defaultOptionCustomer, "ACC1");
  EXPECT_EQ(dov::GetIniString("Router", "RTR_MACHINE", "<none>"), "<none>"); // written after its question
  EXPECT_TRUE(s.custPosNotifications);

  dov::WriteIniInt("Router", "RecvMsgToggle", 300);
  ReadSettingRows(InitSettingRows(), 10, 10, s);
  EXPECT_EQ(s.recvMsgToggle, 250);
  EXPECT_EQ(dov::GetIniInt("Router", "RecvMsgToggle", -1), 250);
}

// The values initialisation settles and the program changes are written to
// the keys of the rows that read them; a new day resets the day's keys.
TEST_F(DocumentSettingsTest, WrittenValuesGoToTheirRowsKeys) {
  const struct {
    std::string DocumentSettings::*member;
    const char *section;
    const char *key;
  } texts[] = {
      {&DocumentSettings::stationId, "Rir", "StationID"},
      {&DocumentSettings::machineName, "Rir", "MachineName"},
      {&DocumentSettings::rtrMachine, "Router", "RTR_MACHINE"},
      {&DocumentSettings::backupRtrMachine, "Router", "BACKUP_RTR_MACHINE"},
      {&DocumentSettings::branch, "Rir", "Branch"},
      {&DocumentSettings::firm, "Rir", "Firm"},
      {&DocumentSettings::queToView, "Rir", "QueToView"},
      {&DocumentSettings::defaultCustomer, "Input", "DefaultCustomer"},
      {&DocumentSettings::defaultOptionCustomer, "Input", "DefaultOptionCustomer"},
      {&DocumentSettings::defaultFxCustomer, "Input", "DefaultFXCustomer"},
      {&DocumentSettings::baseCurrency, "Currency", "BaseCurrency"},
  };
  for (const auto &t : texts) {
    EXPECT_TRUE(WriteDocumentSetting(t.member, std::string("V-") + t.key)) << t.key;
    EXPECT_EQ(dov::GetIniString(t.section, t.key, ""), std::string("V-") + t.key);
  }
  EXPECT_TRUE(WriteDocumentSetting(&DocumentSettings::currentStrategyReference, 42));
  EXPECT_EQ(dov::GetIniInt("StrategyManager", "CurrentStrategyReference", -1), 42);
  EXPECT_TRUE(WriteDocumentSetting(&DocumentSettings::highFrequencySweep, false));
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "HighFrequencySweep", -1), 0);

  dov::WriteIniString("Basket", "BasketID", "QZ");
  dov::WriteIniString("Router", "SkipMessageToday", "K1|K2|");
  dov::WriteIniInt("Allocation", "AllocSequence", 17);
  WriteNewDaySettings("12/17/26");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketDate", ""), "12/17/26");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", ""), "AA");
  EXPECT_EQ(dov::GetIniString("Basket", "ListID", ""), "NA");
  EXPECT_EQ(dov::GetIniString("Router", "SkipMessageToday", "<none>"), "");
  EXPECT_EQ(dov::GetIniInt("StrategyManager", "CurrentStrategyReference", -1), 0);
  EXPECT_EQ(dov::GetIniInt("Allocation", "AllocSequence", -1), 0);
  EXPECT_EQ(dov::GetIniInt("Allocation", "AllocSequenceTypeX", -1), 0);
}

} // namespace

} // namespace qel

#include "app/orders/transmission/SendPathSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class SendPathSettingsTest : public ::testing::Test {
protected:
  testkit::StationEnv m_env;
};

// A dollar limit in the file that is no amount keeps its default and the
// file keeps the text for the user to mend.
TEST_F(SendPathSettingsTest, DollarLimitThatIsNoAmountKeepsItsDefault) {
  for (const char *text : {"lots", "-5", "1.5.5", "inf", "1e9"}) {
    dov::WriteIniString("Input", "SingleOrderDollarLimit", text);
    EXPECT_DOUBLE_EQ(ReadSendPathStartSettings().limits.singleOrderDollarLimit, 500000) << text;
    EXPECT_EQ(dov::GetIniString("Input", "SingleOrderDollarLimit", ""), text);
  }
  dov::WriteIniString("Input", "SingleOrderDollarLimit", "250000");
  EXPECT_DOUBLE_EQ(ReadSendPathStartSettings().limits.singleOrderDollarLimit, 250000);
}

// An amount is used as written and written back whole; each limit keeps its
// own default.
TEST_F(SendPathSettingsTest, DollarLimitsUseTheAmountAndWriteItWhole) {
  dov::WriteIniString("Input", "AssignmentDollarLimit", "250000.7");
  dov::WriteIniString("Input", "FxDollarLimit", "12abc");
  const LimitSettings limits = ReadSendPathStartSettings().limits;
  EXPECT_DOUBLE_EQ(limits.assignmentDollarLimit, 250000.7);
  EXPECT_EQ(dov::GetIniString("Input", "AssignmentDollarLimit", ""), "250001");
  EXPECT_DOUBLE_EQ(limits.fxDollarLimit, 1000000);
  EXPECT_EQ(dov::GetIniString("Input", "FxDollarLimit", ""), "12abc");
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderDollarLimit", ""), "500000");
}

// The integer rows: missing takes the default, a negative number reads as 0,
// a text that is no number or lies past a 32-bit integer takes the default;
// the value used is written back (the modify override as the flag the file
// has always held). Each case starts from a file of its own.
TEST(SendPathSettingsRowsTest, IntegerRowsCorrectAndWriteBack) {
  struct Row {
    const char *section;
    const char *key;
    int64_t byDefault;
    std::function<int64_t()> read;
  };
  const Row rows[] = {
      {"Input", "SingleOrderLimit", 10000, [] { return ReadSendPathStartSettings().limits.singleOrderLimit; }},
      {"Input", "DisallowAboveLimit", 0, [] { return int64_t{ReadSendPathStartSettings().limits.disallowAboveLimit}; }},
      {"MasterOrder", "ModifyOverride", 0, [] { return int64_t{ReadSendPathStartSettings().commands.modifyOverride}; }},
      {"Rir", "ConfirmOrderTransmit", 1,
       [] { return int64_t{ReadSendPathStartSettings().commands.confirmOrderTransmit}; }},
      {"Input", "ForeignStockInUSDQuery", 1,
       [] { return int64_t{ReadTransmissionSettings({}).foreignStockInUsdQuery}; }},
  };
  const struct {
    const char *stored; // null: no key
    bool usesDefault;
    const char *written; // null: the default
  } cases[] = {
      {nullptr, true, nullptr},       {"-5", false, "0"}, {"abc", true, nullptr}, {"7", false, "7"},
      {"99999999999", true, nullptr},
  };
  for (const Row &row : rows) {
    const bool flag = row.byDefault <= 1 && std::string(row.key) != "SingleOrderLimit";
    for (const auto &c : cases) {
      testkit::StationEnv env;
      if (c.stored)
        dov::WriteIniString(row.section, row.key, c.stored);
      const int64_t value = c.usesDefault ? row.byDefault : std::stoll(c.written);
      EXPECT_EQ(row.read(), flag ? int64_t{value != 0} : value) << row.key << " " << (c.stored ? c.stored : "none");
      std::string written = c.written ? c.written : std::to_string(row.byDefault);
      if (std::string(row.key) == "ModifyOverride")
        written = written == "0" ? "0" : "1";
      EXPECT_EQ(dov::GetIniString(row.section, row.key, "<none>"), written) << row.key;
    }
  }
}

// Duplicate cancels and the located default are on only for exactly 1; the
// located default is written back as that flag.
TEST_F(SendPathSettingsTest, OnOnlyForExactlyOne) {
  for (const auto &[text, on] : {std::pair{"1", true}, {"2", false}, {"0", false}}) {
    dov::WriteIniString("Input", "AllowDuplicateCancels", text);
    dov::WriteIniString("Input", "DefaultToLocated", text);
    const SendPathStartSettings s = ReadSendPathStartSettings();
    EXPECT_EQ(s.commands.allowDuplicateCancels, on) << text;
    EXPECT_EQ(s.baskets.defaultToLocated, on) << text;
    EXPECT_EQ(dov::GetIniString("Input", "DefaultToLocated", ""), on ? "1" : "0") << text;
  }
}

// The change confirmation defaults to the transmit confirmation as read;
// the baskets receive the same read.
TEST_F(SendPathSettingsTest, ConfirmationsReadOnceForCommandsAndBaskets) {
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 3);
  SendPathStartSettings s = ReadSendPathStartSettings();
  EXPECT_EQ(dov::GetIniInt("Rir", "ConfirmOrderChangeTB", -1), 3);
  EXPECT_TRUE(s.commands.confirmOrderChangeTB);
  EXPECT_TRUE(s.baskets.confirmOrderTransmit);
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
  s = ReadSendPathStartSettings();
  EXPECT_FALSE(s.commands.confirmOrderTransmit);
  EXPECT_FALSE(s.baskets.confirmOrderTransmit);
  EXPECT_TRUE(s.commands.confirmOrderChangeTB);
}

TEST_F(SendPathSettingsTest, TextRowsTakeTheirDefaultsAndWriteNothing) {
  const SendPathStartSettings s = ReadSendPathStartSettings();
  EXPECT_EQ(s.messages.firmOnHeader, "KTW");
  EXPECT_EQ(s.messages.branchCode, "");
  EXPECT_EQ(s.baskets.defaultBasket, "");
  const TransmissionSettings t = ReadTransmissionSettings({});
  EXPECT_EQ(t.deskPhone, "(212) 555-0100");
  EXPECT_EQ(t.otcImprovementQueue, "INET");
  EXPECT_EQ(t.customerExtraEntries, "M,MaxShow,N|");
  for (const auto &[section, key] : {std::pair{"Input", "FirmOnHeader"},
                                     {"Rir", "Branch"},
                                     {"Basket", "DefaultBasket"},
                                     {"Router", "DeskPhone"},
                                     {"Input", "CustomerExtraEntries"},
                                     {"Input", "ProhibitedSymbols"},
                                     {"Input", "DefaultCustomer"}})
    EXPECT_EQ(dov::GetIniString(section, key, "<none>"), "<none>") << key;
}

// An entry that would not pass as a typed symbol (wild cards allowed) is
// dropped; the others are kept in their order.
TEST_F(SendPathSettingsTest, ProhibitedSymbolsKeepOnlySymbolLikeEntries) {
  dov::WriteIniString("Input", "ProhibitedSymbols", "IBM|A*|B?C|BRK.A|X;Y||M&M|" + std::string(256, 'Z'));
  EXPECT_EQ(ReadTransmissionSettings({}).prohibitedSymbols,
            (std::vector<std::string>{"IBM", "A*", "B?C", "BRK.A", "M&M"}));
}

// What the document has read comes through as it was handed.
TEST_F(SendPathSettingsTest, DocumentsValuesAreKept) {
  dov::WriteIniString("Input", "PriceFilterRange", "9");
  TransmissionSettings handed;
  handed.restrictStockTrading = true;
  handed.priceFilterOn = false;
  handed.priceFilterRange = 0.25;
  handed.priceFilterRangePercentOther = 3;
  handed.disallowAbovePriceFilter = true;
  handed.messageToBooth = false;
  const TransmissionSettings t = ReadTransmissionSettings(handed);
  EXPECT_TRUE(t.restrictStockTrading);
  EXPECT_FALSE(t.priceFilterOn);
  EXPECT_DOUBLE_EQ(t.priceFilterRange, 0.25);
  EXPECT_DOUBLE_EQ(t.priceFilterRangePercentOther, 3);
  EXPECT_TRUE(t.disallowAbovePriceFilter);
  EXPECT_FALSE(t.messageToBooth);
}

TEST_F(SendPathSettingsTest, ForeignStockAnswerIsKept) {
  SaveForeignStockInUsdQuery(false);
  EXPECT_FALSE(ReadTransmissionSettings({}).foreignStockInUsdQuery);
  SaveForeignStockInUsdQuery(true);
  EXPECT_TRUE(ReadTransmissionSettings({}).foreignStockInUsdQuery);
}

} // namespace
} // namespace qel

/*
 * Checks the text line in which an arb template is kept, from formatting and parsing up to saving,
 * loading and removing whole templates. Helpers build and split lines of 56 comma-separated
 * fields, and a template with values unlike the defaults goes through Format and Parse to show
 * that nothing is lost. Fields are numbered from 1 in LineWith but from 0 in the split result. The
 * store tests run on a fake host whose settings, boxes and notices can be inspected, and the last
 * test puts a real settings file in place of the fake one.
 */
#include "app/tools/pairs/ArbTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/tools/pairs/IniPairSettings.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A line of 56 fields with the given ones set (1-based), the rest empty.
std::string LineWith(const std::map<int, std::string> &fields) {
  std::string line;
  // The comma goes before a field, except the first, which gives 55 commas for 56 fields even if
  // the last ones are empty. With just field 2 set to MSFT the line is ",MSFT" followed by 54
  // commas.
  for (int n = 1; n <= kArbTemplateFieldCount; ++n) {
    if (n > 1)
      line += ',';
    const auto found = fields.find(n);
    if (found != fields.end())
      line += found->second;
  }
  return line;
}

// Keeps empty fields, which a stream-based split could lose at the end: "a,,b" gives "a", "" and
// "b", and "a," gives "a" and "". An empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string &line) {
  std::vector<std::string> fields;
  size_t position = 0;
  for (;;) {
    const size_t end = line.find(',', position);
    fields.push_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position));
    if (end == std::string::npos)
      return fields;
    position = end + 1;
  }
}

// Every stored member set away from its default.
ArbTemplate FullTemplate(const std::string &key = "Window4") {
  // The legs get different routes, customers, multipliers and prices, so that a field written from
  // the wrong leg shows up when the template is read back.
  ArbTemplate t(key);
  t.m_description = "IBM vs MSFT";
  t.m_route1 = "NSDQ";
  t.m_route2 = "ARCA";
  t.m_customer1 = "ACC1";
  t.m_customer2 = "ACC2";
  t.m_maxShow1 = "200";
  t.m_maxShow2 = "300";
  t.m_multiplier1 = 2.5;
  t.m_multiplier2 = 0.5;
  t.m_bidAskLastSymbol1 = 1;
  t.m_bidAskLastSymbol2 = 3;
  t.m_cashComponentSymbol1 = -1.5;
  t.m_cashComponentSymbol2 = 0.25;
  t.m_minusDividedBy = 2;
  t.m_sellFirstBuyFirstOrTogether = 3;
  t.m_comparison = 4;
  t.m_improvePriceIfSpreadPermits = 2;
  t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 30;
  t.m_alwaysBidOfferMaxPct = 0.75;
  t.m_requiredSpread = 1.125;
  t.m_fxTypeSymbol1 = 4;
  t.m_fxRateSymbol1 = 1.25;
  t.m_fxTypeSymbol2 = 5;
  // No figure here has more than four decimals. That fits in the six decimals seen in the cash
  // field, so the values can be compared exactly after a round trip.
  t.m_fxRateSymbol2 = 0.0125;
  t.m_fxRateModifierSymbol1 = -0.001;
  t.m_fxRateModifierSymbol2 = 0.002;
  t.m_item1.SetSymbol("IBM_CALL_19JAN18_150_OPEN");
  t.m_item1.m_side = '1';
  t.m_item1.m_toCover = 1;
  t.m_item1.m_quantityType = 3;
  t.m_item1.m_quantityAmount = 500;
  t.m_item1.m_priceType = 4;
  // Leg 1 moves down by cents and leg 2 up by percent, which covers both directions of the price
  // modifier and both units.
  t.m_item1.m_centsUpOrDown = -2;
  t.m_item1.m_quantityMaxForOBOA = 700;
  t.m_item1.m_roundingForOBOA = 2;
  t.m_item1.m_autoFx = 1;
  t.m_item1.m_forcedCurrency = "EUR";
  t.m_item1.m_fxSpot = 1;
  t.m_item2.SetSymbol("MSFT");
  t.m_item2.m_side = '5';
  t.m_item2.m_quantityType = 4;
  // The fraction survives because type 4 is a percentage. With type 3 it would be read back as 12.
  t.m_item2.m_quantityAmount = 12.5;
  t.m_item2.m_priceType = 6;
  t.m_item2.m_percentUpOrDown = 0.5;
  t.m_item2.m_quantityMaxForOBOA = 900;
  t.m_item2.m_roundingForOBOA = 4;
  t.m_item2.m_autoFx = 1;
  return t;
}

TEST(ArbTemplateLineTest, WritesTheFieldsInOrderAndReadsThemBackWhole) {
  const ArbTemplate written = FullTemplate();
  const std::string line = written.Format();
  const std::vector<std::string> fields = SplitFields(line);
  // fields[n] here is field n + 1 of LineWith: the side in fields[13] is field 14 in the table
  // further down.
  ASSERT_EQ(fields.size(), 56u);
  EXPECT_EQ(fields[0], "IBM_CALL_19JAN18_150_OPEN");
  EXPECT_EQ(fields[6], "2"); // the cash component's sign: negative
  EXPECT_EQ(fields[8], "-1.500000");
  // Leg 1 is also marked to cover, but the side stays a plain BUY. Covering has a field of its
  // own, the next one.
  EXPECT_EQ(fields[13], "BUY");
  EXPECT_EQ(fields[18], "2"); // leg 1's price modifier: down
  EXPECT_EQ(fields[21], "SSHRT");
  EXPECT_EQ(fields[26], "1"); // leg 2's price modifier: up
  EXPECT_EQ(fields[40], "Midpoint");
  EXPECT_EQ(fields[42], "Fixed");
  EXPECT_EQ(written.GetLine(), line);

  // The key must be given again, as FullTemplate's default, because the line does not carry it.
  ArbTemplate read("Window4");
  ASSERT_EQ(read.Parse(line.c_str()), 0);
  EXPECT_EQ(read, written);
  // The sign is in the line twice, as the code 2 and as the minus of -1.500000. It must be applied
  // once, or the value would come back as 1.5.
  EXPECT_EQ(read.m_cashComponentSymbol1, -1.5);
  EXPECT_EQ(read.Parse(nullptr), -1);
}

TEST(ArbTemplateLineTest, ReadsEachFieldByItsRule) {
  struct Case {
    const char *name;
    std::map<int, std::string> fields;
    std::function<void(const ArbTemplate &)> check;
  };
  // Declared before the table because a row's lambda holds a reference to it.
  const std::string longDescription(40, 'D');
  const std::vector<Case> cases = {
      {"two symbols alone",
       {{1, "IBM"}, {2, "MSFT"}},
       [](const ArbTemplate &t) {
         EXPECT_EQ(t.m_item1.m_symbol, "IBM");
         EXPECT_EQ(t.m_item2.m_underscoreSymbol, "MSFT");
         // An empty multiplier reads as 1, which leaves a price unchanged, and not as 0 like the
         // other numbers.
         EXPECT_EQ(t.m_multiplier1, 1.0);
         EXPECT_EQ(t.m_multiplier2, 1.0);
         EXPECT_EQ(t.m_improvePriceIfSpreadPermits, 0);
         EXPECT_EQ(t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits, 0);
         // An empty second customer copies the first, which is empty here too.
         EXPECT_EQ(t.m_customer2, "");
       }},
      {"percent amount keeps its decimals",
       {{16, "4"}, {17, "12.5"}},
       [](const ArbTemplate &t) {
         EXPECT_EQ(t.m_item1.m_quantityType, 4);
         EXPECT_EQ(t.m_item1.m_quantityAmount, 12.5);
       }},
      {"shares drop their decimals",
       {{16, "3"}, {17, "12.5"}},
       [](const ArbTemplate &t) {
         // The amount is cut and not rounded to whole shares: 12.5 becomes 12.
         EXPECT_EQ(t.m_item1.m_quantityType, 3);
         EXPECT_EQ(t.m_item1.m_quantityAmount, 12);
       }},
      {"a type without its amount is not taken",
       {{24, "3"}},
       [](const ArbTemplate &t) {
         // Type and amount are taken as a pair. If one is missing or refused, both stay at 0, so a
         // template cannot hold a type with a meaningless amount.
         EXPECT_EQ(t.m_item2.m_quantityType, 0);
         EXPECT_EQ(t.m_item2.m_quantityAmount, 0);
       }},
      {"an unknown quantity type is none",
       {{16, "9"}, {17, "100"}},
       [](const ArbTemplate &t) {
         EXPECT_EQ(t.m_item1.m_quantityType, 0);
         EXPECT_EQ(t.m_item1.m_quantityAmount, 0);
       }},
      {"shares past the quantity's range are refused",
       {{16, "3"}, {17, "99999999999"}},
       [](const ArbTemplate &t) {
         // 99999999999 is beyond a signed 32-bit integer. It is dropped together with its type and
         // not clamped to the maximum.
         EXPECT_EQ(t.m_item1.m_quantityType, 0);
         EXPECT_EQ(t.m_item1.m_quantityAmount, 0);
       }},
      {"a quantity type that is no number is refused",
       {{16, "x3"}, {17, "100"}},
       [](const ArbTemplate &t) { EXPECT_EQ(t.m_item1.m_quantityType, 0); }},
      {"a description is cut to 31 characters",
       {{34, longDescription}},
       [&longDescription](const ArbTemplate &t) { EXPECT_EQ(t.m_description, longDescription.substr(0, 31)); }},
      {"codes outside their range read as none",
       {{5, "7"}, {11, "6"}, {12, "-1"}, {33, "4"}, {37, "5"}},
       [](const ArbTemplate &t) {
         // Codes too high, such as 7, and too low, such as -1, both become 0, the value for no
         // selection.
         EXPECT_EQ(t.m_bidAskLastSymbol1, 0);
         EXPECT_EQ(t.m_minusDividedBy, 0);
         EXPECT_EQ(t.m_comparison, 0);
         EXPECT_EQ(t.m_sellFirstBuyFirstOrTogether, 0);
         EXPECT_EQ(t.m_item1.m_roundingForOBOA, 0);
       }},
      {"numbers that are not numbers keep the defaults",
       {{3, "1.5x"}, {13, "nan"}, {20, "3.5"}, {42, "1e400"}, {40, "99999999999"}},
       [](const ArbTemplate &t) {
         // Text has to be a number from end to end, so "1.5x" is not read as 1.5. The others fail
         // as not a number, a fraction where whole cents are expected, a value beyond the range of
         // a double, and one beyond 32 bits.
         EXPECT_EQ(t.m_multiplier1, 1.0);
         EXPECT_EQ(t.m_requiredSpread, 0);
         EXPECT_EQ(t.m_item1.m_centsUpOrDown, 0);
         EXPECT_EQ(t.m_fxRateSymbol1, 0);
         EXPECT_EQ(t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits, 0);
       }},
      {"sides, cover, flags and currency types",
       {{14, "SSHRT EXEMPT"}, {15, "1"}, {22, "BUY MINUS"}, {23, "0"}, {41, " bid "}, {48, "7"}, {55, "1"}},
       [](const ArbTemplate &t) {
         // Side words map to the one-character codes. " bid " shows that blanks and case do not
         // matter for the currency type, and a flag of 7 is stored as 1.
         EXPECT_EQ(t.m_item1.m_side, '6');
         EXPECT_EQ(t.m_item1.m_toCover, 1);
         EXPECT_EQ(t.m_item2.m_side, '3');
         EXPECT_EQ(t.m_item2.m_toCover, 0);
         EXPECT_EQ(t.m_fxTypeSymbol1, 1);
         EXPECT_EQ(t.m_item1.m_autoFx, 1);
         EXPECT_EQ(t.m_item1.m_fxSpot, 1);
       }},
      {"an empty second customer takes the first",
       {{30, "ACC1"}},
       [](const ArbTemplate &t) { EXPECT_EQ(t.m_customer2, "ACC1"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ArbTemplate t("Window1");
    // Parsing starts from a template that already holds something, as it does on a reload.
    t.m_description = "left over";
    // The temporary line lives until the end of this full expression, so the pointer stays valid
    // while Parse runs.
    ASSERT_EQ(t.Parse(LineWith(c.fields).c_str()), 0);
    EXPECT_EQ(t.m_windowKey, "Window1");
    c.check(t);
  }
}

TEST(ArbTemplateLineTest, ReadsOnlyTheFirst511Characters) {
  // Field 34 starts past character 511: it stays at its default.
  std::map<int, std::string> fields;
  // Sixteen digits and a comma make 17 characters per field, so the first 30 fields take 510 and
  // the cut falls after one character of field 31. Field 34 would start at character 562.
  for (int n = 1; n <= 33; ++n)
    fields[n] = std::string(16, '9');
  fields[34] = "DESC";
  ArbTemplate t("Window0");
  // A cut line is still a success. Codes made of sixteen nines are simply not taken.
  ASSERT_EQ(t.Parse(LineWith(fields).c_str()), 0);
  EXPECT_EQ(t.m_description, "");
  EXPECT_EQ(t.m_item1.m_symbol, std::string(16, '9'));
}

TEST(ArbTemplateItemTest, ReadsOptionSymbolsThatHaveAllFiveParts) {
  ArbTemplateItem item;
  item.SetSymbol("IBM_CALL_19JAN18_150_OPEN");
  EXPECT_EQ(item.m_root, "IBM");
  EXPECT_EQ(item.m_putCall, 'C');
  EXPECT_EQ(item.m_expiryDay, 19);
  EXPECT_EQ(item.m_expiryMonth, 1);
  EXPECT_EQ(item.m_expiryYear, 18);
  EXPECT_EQ(item.m_strike, 150);
  EXPECT_EQ(item.m_openClose, 'O');
  // The open or close part is left out of the symbol used for lookups and display, and is kept in
  // m_openClose.
  EXPECT_EQ(item.GetUnderscoreSymbol(), "IBM_CALL_19JAN18_150");
  EXPECT_EQ(item.GetDisplaySymbol(), "IBM CALL 19JAN18 150");
  EXPECT_EQ(item.m_contractSize, 100);
  EXPECT_EQ(item.m_isOption, 1);

  item.SetSymbol("IBM_PUT_JAN18_150_CLOSE");
  EXPECT_EQ(item.m_putCall, 'P');
  // The day may be missing from the expiry. It is then 0, and the month and year still count.
  EXPECT_EQ(item.m_expiryDay, 0);
  EXPECT_EQ(item.m_openClose, 'C');

  // Refused: the entered text stays, the option members are cleared, and the
  // symbol texts are those of the last good symbol.
  for (const char *refused : {"IBM_CALL_19JAN18_150", "IBM_CALL_99JAN18_150_OPEN", "IBM_CALL_19JAN18_1x0_OPEN",
                              "IBM_CALL_19XYZ18_150_OPEN"}) {
    // The four texts fail for different reasons: no open or close part, day 99, a strike that is
    // no number, and an unknown month. The loop reuses one item, so the PUT symbol set above has
    // to survive all four.
    SCOPED_TRACE(refused);
    item.SetSymbol(refused);
    EXPECT_EQ(item.GetSymbol(), refused);
    EXPECT_EQ(item.m_isOption, 0);
    EXPECT_EQ(item.m_putCall, 0);
    EXPECT_EQ(item.GetUnderscoreSymbol(), "IBM_PUT_JAN18_150");
    EXPECT_EQ(item.m_contractSize, 100);
  }
}

TEST(ArbTemplateTest, DescribesItsLegsAndFindsItsDriverAndShortLeg) {
  ArbTemplate t("Window0");
  t.m_item1.SetSymbol("IBM");
  t.m_item1.m_side = '1';
  t.m_item2.SetSymbol("MSFT");
  t.m_item2.m_side = '2';
  t.m_requiredSpread = 1.5;
  // Side '2' is written SL, and the spread is shown with two decimals.
  EXPECT_EQ(t.FormatDescription(), "BUY IBM vs SL MSFT at 1.50");
  EXPECT_EQ(t.GetDriverSymbol(), "IBM");
  // An ordinary sale is not a short leg, so the result is empty until side '5' is set below.
  EXPECT_EQ(t.GetShortLegSymbol(), "");

  t.m_item1.m_toCover = 1;
  t.m_item2.m_side = '5';
  // Type 4 makes leg 1 a percentage of the other leg, so the driver changes from IBM to MSFT.
  t.m_item1.m_quantityType = 4;
  EXPECT_EQ(t.FormatDescription(), "BUY TO COVER IBM vs SSHRT MSFT at 1.50");
  EXPECT_EQ(t.GetDriverSymbol(), "MSFT");
  EXPECT_EQ(t.GetShortLegSymbol(), "MSFT");
}

class ArbTemplateStoreTest : public ::testing::Test {
protected:
  // The host comes first because the collection is built on it and must be destroyed before it.
  // gtest makes a new fixture for each test, so boxes and writes start empty.
  FakePairHost host;
  ArbTemplateCollection collection{host};
};

TEST_F(ArbTemplateStoreTest, SaveWritesTheLineUnderItsKey) {
  const ArbTemplate t = FullTemplate("Window12");
  ASSERT_TRUE(t.Save(host));
  const std::string *stored = host.settings.Find(kArbTemplateSection, "Window12");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, t.Format());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ArbTemplateStoreTest, SaveRefusesWhatWouldNotReadBackWhole) {
  struct Case {
    const char *name;
    std::function<void(ArbTemplate &)> change;
    std::string box;
  };
  // Rows start from FullTemplate, which saves without complaint, so the change is what causes the
  // refusal. The 1e30 row shows that a number can be too long as well: written out it has 31
  // digits before the decimal point.
  const std::vector<Case> cases = {
      {"a field over 31 characters", [](ArbTemplate &t) { t.m_description = std::string(32, 'D'); },
       "Arb Template not saved: Description is longer than 31 characters."},
      {"a number too long for its field", [](ArbTemplate &t) { t.m_requiredSpread = 1e30; },
       "Arb Template not saved: RequiredSpread is longer than 31 characters."},
      {"a comma in a text", [](ArbTemplate &t) { t.m_customer1 = "ACC,1"; },
       "Arb Template not saved: Customer1 holds a comma or a control character."},
      {"a line end in a text", [](ArbTemplate &t) { t.m_route2 = "AR\nCA"; },
       "Arb Template not saved: Route2 holds a comma or a control character."},
      {"a number that is not finite", [](ArbTemplate &t) { t.m_multiplier2 = std::numeric_limits<double>::infinity(); },
       "Arb Template not saved: Multiplier2 is not a number."},
      {"a line over 511 characters",
       [](ArbTemplate &t) {
         // Each text gets exactly 31 characters, the longest a field may have, so no single field
         // is refused and the limit on the whole line is what applies.
         for (std::string *text :
              {&t.m_description, &t.m_customer1, &t.m_customer2, &t.m_route1, &t.m_route2, &t.m_maxShow1, &t.m_maxShow2,
               &t.m_item1.m_forcedCurrency, &t.m_item2.m_forcedCurrency})
           *text = std::string(31, 'X');
         t.m_item1.SetSymbol(std::string(31, 'S'));
         t.m_item2.SetSymbol(std::string(31, 'T'));
       },
       "Arb Template not saved: its line would be 567 characters, more than 511."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one host, so its records are cleared to keep an earlier refusal from being
    // counted again.
    host.boxes.clear();
    host.notices.clear();
    host.settings.writes.clear();
    ArbTemplate t = FullTemplate("Window3");
    c.change(t);
    EXPECT_FALSE(t.Save(host));
    // The check comes before the write, so a refused template leaves the line already in the
    // settings untouched.
    EXPECT_TRUE(host.settings.writes.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.box);
    EXPECT_EQ(host.boxes[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    ASSERT_EQ(host.notices.size(), 1u);
    // The notice adds the description to the text of the box, so that it tells which template was
    // refused.
    EXPECT_EQ(host.notices[0].text, c.box + " " + t.m_description);
    EXPECT_EQ(host.notices[0].errorLevel, 4);
  }
}

TEST_F(ArbTemplateStoreTest, AFailedWriteIsReported) {
  host.settings.refuseWrites = true;
  EXPECT_FALSE(FullTemplate().Save(host));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Critical Error!  Arb Template data cannot be updated!  PLEASE CALL KTW FOR DETAILS.");
}

TEST_F(ArbTemplateStoreTest, LoadAllReadsTheSectionOnceAndFilesEachLineByItsNumber) {
  // The key is a placeholder: these templates serve to produce lines, and the key is not part of a
  // line.
  ArbTemplate ibm("x");
  ibm.m_item1.SetSymbol("IBM");
  ibm.m_item2.SetSymbol("IBM_CALL_19JAN18_150_OPEN");
  ibm.m_customer1 = "ACC1";
  ArbTemplate dell("x");
  dell.m_item1.SetSymbol("DELL");
  dell.m_customer1 = "ACC2";
  dell.m_customer2 = "ACC3";
  host.settings.sections[kArbTemplateSection] = {
      {"Window0", ibm.Format()}, {"window2", dell.Format()}, // keys compare without case in the file
      {"Window2", "HPQ"},                                    // the file answers a key with its first line
      {"Window07", "AAPL"},                                  // no key the station writes
      {"Window3000", "AAPL"},    {"Mode", "1"},
      {"Window5", ""},
  };
  // Window0 and window2 are loaded. The repeated Window2, the leading zero, the number past 2999,
  // the foreign key and the empty line are passed over without failing the load.
  EXPECT_EQ(ArbTemplate::LoadAll(collection), 2);
  // One read of the section serves all the templates, with no lookup per key.
  EXPECT_EQ(host.settings.sectionReads, 1);
  EXPECT_EQ(host.settings.keyReads, 0);
  ASSERT_EQ(collection.Templates().size(), 2u);
  // A template is filed under the standard spelling of its number, so "window2" in the file is
  // found as Window2.
  ASSERT_NE(collection.Find("Window2"), nullptr);
  EXPECT_EQ(collection.Find("Window2")->m_item1.m_symbol, "DELL");
  EXPECT_EQ(collection.Find("Window0")->m_windowKey, "Window0");
  EXPECT_TRUE(collection.ContainsSymbol("IBM_CALL_19JAN18_150"));
  EXPECT_TRUE(collection.ContainsSymbol("DELL"));
  EXPECT_FALSE(collection.ContainsSymbol("AAPL"));
  // The IBM line has no second customer, so reading it gives ACC1 for both legs and the choice is
  // offered twice.
  EXPECT_EQ(host.customerChoices, (std::vector<std::string>{"ACC1", "ACC1", "ACC2", "ACC3"}));
  // Securities are asked for by the symbol without OPEN. DELL's empty second leg causes no
  // request.
  const std::vector<FakePairHost::SecurityAsk> asked = {
      {"IBM", "Window0", 0}, {"IBM_CALL_19JAN18_150", "Window0", 0}, {"DELL", "Window2", 0}};
  EXPECT_EQ(host.securityAsks, asked);
  // The lowest unused number is taken: 0 and 2 are filed, so 1 is next.
  EXPECT_EQ(collection.NextFreeWindowKey(), "Window1");

  // Loading again parses into the templates already held.
  ArbTemplate *held = collection.Find("Window0");
  EXPECT_EQ(ArbTemplate::LoadAll(collection), 2);
  // The same object must stay in place, since others may hold a pointer to it.
  EXPECT_EQ(collection.Find("Window0"), held);
}

TEST_F(ArbTemplateStoreTest, RemoveEmptiesTheKeyAndDropsTheTemplate) {
  collection.Add(std::make_unique<ArbTemplate>("Window8"));
  EXPECT_FALSE(ArbTemplate::Remove(collection, "Window9"));
  EXPECT_TRUE(host.settings.writes.empty());

  host.settings.refuseWrites = true;
  EXPECT_FALSE(ArbTemplate::Remove(collection, "Window8"));
  // The key is emptied first and the template dropped after that. If it went the other way round,
  // a refused write would lose the template here while its line came back at the next load.
  EXPECT_NE(collection.Find("Window8"), nullptr);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Critical Error!  Arb Template data cannot be removed!  PLEASE CALL KTW FOR DETAILS.");

  host.settings.refuseWrites = false;
  EXPECT_TRUE(ArbTemplate::Remove(collection, "Window8"));
  EXPECT_EQ(collection.Find("Window8"), nullptr);
  // Removal writes an empty text under the key. LoadAll passes over empty lines, so the template
  // does not return.
  EXPECT_EQ(host.settings.writes.back(), (std::pair<std::string, std::string>{"Window8", ""}));
}

TEST_F(ArbTemplateStoreTest, AddKeepsTheTemplateAlreadyFiledAndKeysRunOut) {
  ArbTemplate *first = collection.Add(std::make_unique<ArbTemplate>("Window0"));
  // The second template is discarded and the first is returned, so callers must use the result and
  // not the object they passed in.
  EXPECT_EQ(collection.Add(std::make_unique<ArbTemplate>("Window0")), first);
  for (int n = 1; n < kArbTemplateKeyCount; ++n)
    collection.Add(std::make_unique<ArbTemplate>(MakeArbWindowKey(n)));
  // An empty key means that there is no free number left, which a caller has to check before using
  // it.
  EXPECT_EQ(collection.NextFreeWindowKey(), "");
}

TEST(ArbWindowKeyTest, ReadsOnlyTheKeysTheStationWrites) {
  EXPECT_EQ(ReadArbWindowKey("Window0"), 0);
  EXPECT_EQ(ReadArbWindowKey("WINDOW2999"), 2999);
  // Window07 is refused because accepting it would give number 7 two spellings. Window3000 is one
  // past the last number.
  for (const char *other : {"Window", "Window3000", "Window-1", "Window07", "Window 7", "Windows7", "Win7"})
    EXPECT_EQ(ReadArbWindowKey(other), std::nullopt) << other;
}

TEST(IniPairSettingsTest, LoadsEveryTemplateOfTheSettingsFile) {
  testkit::TempDir dir(true);
  // Every tenth number up to the last one: the whole range of keys, with
  // lines long enough that a section cut short would lose some.
  std::string file = "[Rir]\nConfirmOrderTransmit=1\n[ArbOrder2]\n";
  const std::string tail(400, 'X');
  int lines = 0;
  // n runs 1, 11, 21 up to 2991, which makes 300 lines of roughly 430 characters, or about 130,000
  // in the section. Each stays below the 511 characters that Parse reads.
  for (int n = 1; n < kArbTemplateKeyCount; n += 10, ++lines)
    file += "Window" + std::to_string(n) + "=SYM" + std::to_string(n) + ",OTHER,1.000000," + tail + "\n";
  // Window2999 lies outside the steps of ten and adds one template. The second Window1 must lose
  // to the first, and [ArbOrder], whose name begins like [ArbOrder2], must not be mixed up with
  // it.
  file += "Window2999=SYM2999\nWindow1=DUPLICATE\n[ArbOrder]\nGroupID=AAAB\n";
  testkit::WriteAll(dov::GetIniPath(), file);
  IniPairSettings settings;
  // The fake host's store is swapped for the file's.
  struct FileHost : FakePairHost {
    // Holds a reference, so the settings object has to outlive this host. It is declared earlier
    // in the test for that reason.
    explicit FileHost(PairSettingsStore &store) : m_store(store) {}
    PairSettingsStore &GetSettings() override { return m_store; }
    PairSettingsStore &m_store;
  } fileHost(settings);
  ArbTemplateCollection fromFile(fileHost);
  EXPECT_EQ(ArbTemplate::LoadAll(fromFile), lines + 1);
  EXPECT_EQ(fromFile.Find("Window2999")->m_item1.m_symbol, "SYM2999");
  EXPECT_EQ(fromFile.Find("Window2991")->m_item2.m_symbol, "OTHER");
  EXPECT_EQ(fromFile.Find("Window1")->m_item1.m_symbol, "SYM1");

  // Quotes around a value are taken off when it is read. Both ways of reading must do so alike, or
  // a template loaded from the section would differ from one read by its key.
  ASSERT_TRUE(settings.WriteString(kArbTemplateSection, "Window1", "\"QUOTED,X\""));
  EXPECT_EQ(settings.GetString(kArbTemplateSection, "Window1", ""), "QUOTED,X");
  const auto entries = settings.ReadSection(kArbTemplateSection);
  // The write replaced the first Window1 in place, so the entry keeps its position at the head of
  // the section.
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"Window1", "QUOTED,X"}));
}

} // namespace
} // namespace qel

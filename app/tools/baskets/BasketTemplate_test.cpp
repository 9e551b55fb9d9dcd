/*
 * Checks the parsing of single basket lines and file names, then the reading and writing of whole
 * template files, then the store that keeps the loaded templates. The file tests put real files
 * into a temporary folder and compare the template, the return code, the captured trace lines and
 * the errors passed to the fake services. A trace capture has to exist before the call whose log
 * it checks. The store tests build on the same fixture and also set file times, because a refresh
 * decides by time what to read and what to subscribe.
 */
#include "app/tools/baskets/BasketTemplate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

TEST(BasketTemplateItemParse, QuantityAndSymbol) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *line;
    double quantity;
    const char *symbol;
  };
  // Only the first run of separators splits the line, so "-2.5;BRK B;" keeps the blank inside its
  // symbol and loses just the closing ';'. A symbol may have 31 characters; with 32 the line is
  // refused as a whole, not cut.
  const Case cases[] = {
      {"100 IBM", 100, "IBM"},
      {"100;IBM;", 100, "IBM"},
      {"100,IBM", 100, "IBM"},
      {"100\t  MSFT \t", 100, "MSFT"},
      {"-2.5;BRK B;", -2.5, "BRK B"},
      {"1.5e2;SAP", 150, "SAP"},
      {"100 ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 100, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"}, // 31
      // Not understood: quantity 0 and the error form of the line.
      {"0;IBM", 0, "!Err=0;IBM"},
      {"ABC", 0, "!Err=ABC"},
      {"100;", 0, "!Err=100;"},
      {"100", 0, "!Err=100"},
      {"1e999 IBM", 0, "!Err=1e999 IBM"},
      {"100 ABCDEFGHIJKLMNOPQRSTUVWXYZ123456", 0, "!Err=100 ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"}, // 32
  };
  for (const Case &c : cases) {
    // A new item already has quantity 0, so for the refused lines it is the "!Err=" symbol that
    // proves the assignment ran.
    BasketTemplateItem item;
    item = c.line;
    EXPECT_EQ(item.quantity, c.quantity) << c.line;
    EXPECT_EQ(item.symbol, c.symbol) << c.line;
  }
  EXPECT_TRUE(trace.Has("BasketTemplateItem::operator=('ABC') parse failed"));
}

// Dots and slashes are outside the stem's character set, so "../X.BSK" cannot name a file in
// another folder. An extension without a stem is refused too.
TEST(BasketTemplateNames, LettersDigitsUnderscoreAndDash) {
  const std::pair<const char *, bool> names[] = {
      {"TECH.BSK", true}, {"tech_2-a.bsk", true}, {"Tech.Bsk", true},  {"TECH.BCH", false},
      {".BSK", false},    {"TE CH.BSK", false},   {"../X.BSK", false}, {"TECH", false},
  };
  for (const auto &[name, ok] : names)
    EXPECT_EQ(IsBasketTemplateName(name), ok) << name;
}

// Each test gets a new fixture object, so the folder and the recorded file errors start empty and
// can be counted exactly.
class BasketTemplateFileTest : public ::testing::Test {
protected:
  // Returns the full path so the call can stand inside Load. Loops write the same name again and
  // rely on the old content being replaced.
  std::string Write(const std::string &name, const std::string &content) {
    const std::string path = m_dir.File(name);
    testkit::WriteAll(path, content);
    return path;
  }

  testkit::TempDir m_dir;
  FakeBasketServices m_services;
};

TEST_F(BasketTemplateFileTest, ReadsKeysDefaultsAndSkipsBadLines) {
  dov::ScopedTraceLines trace;
  // Mixes both line ends and leaves the last line without one, so "50 SAP" must still be read at
  // the end of the file.
  const std::string path = Write("TECH.BSK", "CUSTOMER= ACC1 \r\n"
                                             "BASKETTYPE=PriceWeighted\n"
                                             "UNDERLYING=NDX\r\n"
                                             "FillAdjustment=2;A;fee;EUR\n"
                                             "FillAdjustment=0;A;none;EUR\n"
                                             "FillAdjustment=2;X;bad;EUR\n"
                                             "\n"
                                             "100 ibm\r\n"
                                             "0;MSFT\n"
                                             "200;MSFT;\n"
                                             "100;IBM;\n"
                                             "50 SAP");
  BasketTemplate t;
  ASSERT_EQ(t.Load(path, m_services), 0);
  EXPECT_EQ(t.m_name, "TECH.BSK");
  // There is no Description line, so the stem of the file name is used.
  EXPECT_EQ(t.m_description, "TECH");
  EXPECT_EQ(t.m_customer, "ACC1");
  EXPECT_EQ(t.m_underlying, "NDX");
  EXPECT_EQ(t.m_weighting, kPriceWeighted);
  // Price-weighted without DIVISOR and BASESHARES: 1 each; no delta default.
  EXPECT_EQ(t.m_divisor, 1);
  EXPECT_EQ(t.m_baseShares, 1);
  EXPECT_EQ(t.m_delta, 0);
  // Amount 0 and operation X each cost only their own line; the file still loads.
  EXPECT_EQ(t.m_fillAdjustments, (std::vector<FillAdjustment>{{2, 'A', "fee", "EUR"}}));
  // "100 ibm" is stored in capitals, and the second IBM line stays a separate item instead of
  // being added to the first.
  EXPECT_EQ(t.m_items, (std::vector<BasketTemplateItem>{{100, "IBM"}, {200, "MSFT"}, {100, "IBM"}, {50, "SAP"}}));
  EXPECT_NE(t.m_fileTime, 0);
  EXPECT_TRUE(trace.Has("Invalid adjustment: Amount=0.000000, Operation=N"));
  EXPECT_TRUE(trace.Has("BSK Parse Failed: <> (line 7 of"));
  EXPECT_TRUE(trace.Has("BSK Parse Failed: <0;MSFT> (line 9 of"));
  EXPECT_EQ(t.FindItem("MSFT")->quantity, 200);
  // The lookup compares case exactly; since symbols are stored in capitals, callers must pass
  // capitals.
  EXPECT_EQ(t.FindItem("msft"), nullptr);
}

TEST_F(BasketTemplateFileTest, WeightingWordsAndNumbers) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *line;
    int32_t weighting;
    double divisor, delta, baseShares;
  };
  // Defaults depend on the weighting: price-weighted fills divisor and base shares with 1,
  // cap-weighted only delta, equal-dollar divisor and delta. The number 1 is accepted in place of
  // a word, while 3 or a word in the wrong case gives no weighting and no defaults, yet the load
  // returns 0.
  const Case cases[] = {
      {"BASKETTYPE=1", kPriceWeighted, 1, 0, 1},
      {"BASKETTYPE=PriceWeighted", kPriceWeighted, 1, 0, 1},
      {"BASKETTYPE=CapWeighted", kCapWeighted, 0, 1, 0},
      {"BASKETTYPE= EqualDollarWeighted ", kEqualDollarWeighted, 1, 1, 0},
      {"BASKETTYPE=3", kWeightingNone, 0, 0, 0},
      {"BASKETTYPE=capweighted", kWeightingNone, 0, 0, 0},
      // The key is found anywhere in a line: this is the delta line.
      {"X DELTA Y=2.5", kWeightingNone, 0, 2.5, 0},
  };
  for (const Case &c : cases) {
    BasketTemplate t;
    ASSERT_EQ(t.Load(Write("W.BSK", std::string(c.line) + "\r\n"), m_services), 0) << c.line;
    EXPECT_EQ(t.m_weighting, c.weighting) << c.line;
    EXPECT_EQ(t.m_divisor, c.divisor) << c.line;
    EXPECT_EQ(t.m_delta, c.delta) << c.line;
    EXPECT_EQ(t.m_baseShares, c.baseShares) << c.line;
  }
  EXPECT_TRUE(trace.Has("invalid Basket Type --> 'BASKETTYPE=3'"));
}

TEST_F(BasketTemplateFileTest, RefusesBadNumbersNamesAndMissingFiles) {
  dov::ScopedTraceLines trace;
  // A key with an empty value counts as a malformed number and gets no default. "1e999 MSFT"
  // refuses the file here, although assigning such a line to a single item only yields the error
  // form.
  const char *bad[] = {"DIVISOR=abc", "DELTA=1e999", "BASESHARES=", "DIVISOR=1.2.3",
                       "1e999 MSFT",  "100X MSFT",   "1.2.3;MSFT;"};
  for (const char *line : bad) {
    BasketTemplate t;
    // Two good lines come before the bad one, so the checks below fail if Load returns without
    // clearing what it had already taken in.
    const std::string path = Write("BAD.BSK", std::string("Description=Bad\r\n100 IBM\r\n") + line + "\r\n");
    EXPECT_EQ(t.Load(path, m_services), kBasketTemplateInvalid) << line;
    // Nothing half loaded.
    EXPECT_TRUE(t.m_items.empty()) << line;
    EXPECT_EQ(t.m_description, "") << line;
  }
  EXPECT_TRUE(trace.Has("line 3"));

  BasketTemplate named;
  // The content is valid, so only the blank in the stem can cause the refusal.
  EXPECT_EQ(named.Load(Write("BAD NAME.BSK", "100 IBM\r\n"), m_services), kBasketTemplateInvalid);
  EXPECT_TRUE(named.m_items.empty());

  BasketTemplate missing;
  EXPECT_EQ(missing.Load(m_dir.File("GONE.BSK"), m_services), ENOENT);
  // Exactly one error: the refused numbers and the refused name above are logged but not passed to
  // the services as file errors.
  ASSERT_EQ(m_services.fileErrors.size(), 1u);
  EXPECT_NE(m_services.fileErrors[0].find("GONE.BSK: "), std::string::npos);
  EXPECT_TRUE(trace.Has("Basket::Error("));
}

TEST_F(BasketTemplateFileTest, OverlongLineIsOneErrorAndNeverReadOn) {
  dov::ScopedTraceLines trace;
  // The tail of the long line would read as an item of its own if the line
  // were cut at 255 characters.
  const std::string longLine = std::string(250, 'X') + "\t100 EVIL";
  BasketTemplate t;
  ASSERT_EQ(t.Load(Write("LONG.BSK", "100 IBM\r\n" + longLine + "\r\n200 MSFT\r\n"), m_services), 0);
  EXPECT_EQ(t.m_items, (std::vector<BasketTemplateItem>{{100, "IBM"}, {200, "MSFT"}}));
  EXPECT_TRUE(trace.Has("line 2 of"));
}

TEST_F(BasketTemplateFileTest, SaveReadBackAndClipboardForm) {
  BasketTemplate t;
  t.m_description = "Tech names";
  t.m_weighting = kCapWeighted;
  // Reads back as 0 only because cap-weighted has no default divisor; a price-weighted template
  // would come back with 1.
  t.m_divisor = 0; // written as no line
  // Numbers are written with eight significant digits, so this becomes 8.9441735e+09, which is
  // 8944173500. The read-back check therefore compares with the rounded value, not with this one.
  t.m_delta = 8944173512.5;
  t.m_baseShares = 0.000125;
  t.m_customer = "ACC1";
  t.m_currency = "USD";
  t.m_underlying = "NDX";
  // The empty third field of the second adjustment is written as ";;" and must survive the read
  // back.
  t.m_fillAdjustments = {{2, 'A', "fee", "EUR"}, {1.5, 'M', "", "USD"}};
  t.AddItem("IBM", 100);
  t.AddItem("BRK B", 2.5);
  const std::string path = m_dir.File("TECH_1.BSK");
  ASSERT_EQ(t.Save(path), 0);
  EXPECT_EQ(testkit::ReadAll(path), "Description=Tech names\r\n"
                                    "BASKETTYPE=CapWeighted\r\n"
                                    "DELTA=8.9441735e+09\r\n"
                                    "BASESHARES=0.000125\r\n"
                                    "CUSTOMER=ACC1\r\n"
                                    "CURRENCY=USD\r\n"
                                    "UNDERLYING=NDX\r\n"
                                    "FillAdjustment=2;A;fee;EUR\r\n"
                                    "FillAdjustment=1.5;M;;USD\r\n"
                                    "100;IBM;\r\n"
                                    "2.5;BRK B;\r\n");
  BasketTemplate back;
  ASSERT_EQ(back.Load(path, m_services), 0);
  EXPECT_EQ(back.m_description, t.m_description);
  EXPECT_EQ(back.m_weighting, kCapWeighted);
  EXPECT_EQ(back.m_divisor, 0);
  EXPECT_DOUBLE_EQ(back.m_delta, 8.9441735e+09);
  EXPECT_DOUBLE_EQ(back.m_baseShares, 0.000125);
  EXPECT_EQ(back.m_fillAdjustments, t.m_fillAdjustments);
  EXPECT_EQ(back.m_items, t.m_items);

  EXPECT_EQ(t.FormatText(), "Description=Tech names\nBASKETTYPE=CapWeighted\nDELTA=8.9441735e+09\n"
                            "BASESHARES=0.000125\nCUSTOMER=ACC1\nCURRENCY=USD\nUNDERLYING=NDX\n"
                            "FillAdjustment=2;A;fee;EUR\nFillAdjustment=1.5;M;;USD\n100\tIBM\n2.5\tBRK B\n");

  // A refused name or a folder that is not there: -1, nothing written.
  EXPECT_EQ(t.Save(m_dir.File("NO GOOD.BSK")), -1);
  // Save does not create the missing folder.
  EXPECT_EQ(t.Save(m_dir.File("missing/TECH.BSK")), -1);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("NO GOOD.BSK")));
}

class BasketTemplateStoreTest : public BasketTemplateFileTest {
protected:
  // Call it after Write, since writing sets the file time to the present again.
  void Age(const std::string &name, std::chrono::hours age) {
    std::filesystem::last_write_time(m_dir.File(name), std::filesystem::file_time_type::clock::now() - age);
  }
};

TEST_F(BasketTemplateStoreTest, LoadsTheFolderAndSharesTemplates) {
  dov::ScopedTraceLines trace;
  Write("tech.bsk", "UNDERLYING=NDX\r\n100 IBM\r\n");
  Write("OTHER.BSK", "UNDERLYING=NDX\r\n100 MSFT\r\n");
  Write("BAD.BSK", "DIVISOR=x\r\n");
  Write("SP ACE.BSK", "100 IBM\r\n");
  Write("NOTES.TXT", "100 IBM\r\n");
  BasketTemplateStore store(m_services);
  // The folder may be written with backslashes.
  EXPECT_EQ(store.LoadAll(m_dir.path() + "\\"), 2);
  ASSERT_NE(store.Find("TECH.BSK"), nullptr);
  EXPECT_EQ(store.Find("tech.bsk"), nullptr);
  EXPECT_EQ(store.Find("BAD.BSK"), nullptr);
  // Both files claim NDX and only one can hold the entry, so the test takes whichever it is and
  // derives the other name from it.
  const std::shared_ptr<BasketTemplate> ndx = store.FindByUnderlying("NDX");
  ASSERT_NE(ndx, nullptr);

  // A second template of a stored name: the stored one stands.
  auto again = std::make_shared<BasketTemplate>();
  again->m_name = "TECH.BSK";
  EXPECT_EQ(store.Add(again), store.Find("TECH.BSK"));

  // Removing the template that does not hold the underlying keeps the entry.
  const std::string other = ndx->m_name == "TECH.BSK" ? "OTHER.BSK" : "TECH.BSK";
  // The removed template also names NDX, so Remove must check whose entry it is before dropping
  // it.
  store.Remove(other);
  EXPECT_EQ(store.FindByUnderlying("NDX"), ndx);

  // A basket keeps its template when the store lets go.
  FakeBasketOwner owner;
  Basket &basket = owner.Make(m_services);
  basket.SetTemplate(ndx);
  store.Remove(ndx->m_name);
  EXPECT_EQ(store.Find(ndx->m_name), nullptr);
  // The local pointer still keeps the template alive, so the weak entry cannot have expired;
  // Remove must have erased it.
  EXPECT_EQ(store.FindByUnderlying("NDX"), nullptr);
  ASSERT_NE(basket.GetTemplate(), nullptr);
  EXPECT_EQ(basket.GetTemplate()->m_underlying, "NDX");

  // Replacing: the new one is found, the basket still has the old one.
  auto replacement = std::make_shared<BasketTemplate>();
  replacement->m_name = ndx->m_name;
  replacement->m_underlying = "SPX";
  // Puts the removed template back, so that Replace has a stored one, with its NDX entry, to
  // displace.
  store.Add(ndx);
  store.Replace(replacement);
  EXPECT_EQ(store.Find(ndx->m_name), replacement);
  EXPECT_EQ(store.FindByUnderlying("SPX"), replacement);
  EXPECT_EQ(store.FindByUnderlying("NDX"), nullptr);
  EXPECT_EQ(basket.GetTemplate(), ndx);
}

TEST_F(BasketTemplateStoreTest, AFifoADeviceOrAnOversizedFileInTheFolderIsRefusedAndTheRestLoads) {
  dov::ScopedTraceLines trace;
  Write("GOOD.BSK", "UNDERLYING=NDX\r\n100 IBM\r\n");
  // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the whole
  // load here.
  testkit::FifoGuard fifo(m_dir.File("FIFO.BSK"));
  ASSERT_TRUE(fifo.made());
  // The device never ends, and it is reached through a link, so the file type checked must be that
  // of the target.
  std::filesystem::create_symlink("/dev/zero", m_dir.File("ZERO.BSK"));
  // 5 << 20 is 5242880 bytes, above the bound of 4194304.
  Write("HUGE.BSK", std::string(5 << 20, '1'));
  std::string many;
  // 20001 lines of 6 bytes are 120006 bytes, far below the size bound, so only the item count can
  // refuse this file.
  for (int i = 0; i < 20'001; ++i)
    many += "1 IBM\n";
  Write("MANY.BSK", many);
  BasketTemplateStore store(m_services);
  EXPECT_EQ(store.LoadAll(m_dir.path()), 1);
  EXPECT_NE(store.Find("GOOD.BSK"), nullptr);
  for (const char *name : {"FIFO.BSK", "ZERO.BSK", "HUGE.BSK", "MANY.BSK"})
    EXPECT_EQ(store.Find(name), nullptr) << name;
  std::vector<std::string> errors = m_services.fileErrors;
  // Sorted so that the check does not depend on the order in which the folder is read.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "'" + m_dir.File("FIFO.BSK") + "' is not a regular file.\n",
                "'" + m_dir.File("HUGE.BSK") + "' is larger than 4194304 bytes (the bound of a basket template).\n",
                "'" + m_dir.File("MANY.BSK") + "' holds more than 20000 items (the bound of a basket template).\n",
                "'" + m_dir.File("ZERO.BSK") + "' is not a regular file.\n",
            }));
}

TEST_F(BasketTemplateStoreTest, RefreshReadsNewAndChangedFilesAndSubscribesRecentOnes) {
  Write("OLD.BSK", "100 OLDA\r\n");
  Age("OLD.BSK", std::chrono::hours(72));
  Write("KEEP.BSK", "100 KEEPA\r\n");
  BasketTemplateStore store(m_services);
  ASSERT_EQ(store.LoadAll(m_dir.path()), 2);
  QuotedSecurities securities;
  // Nothing changed since LoadAll, so nothing is read, and KEEPA is never subscribed although its
  // file is recent.
  EXPECT_EQ(store.Refresh(securities), 0);

  Write("NEW.BSK", "100 NEWA\r\n");
  Write("NEWOLD.BSK", "100 NEWOLDA\r\n");
  // One hour past the 48-hour limit: the file is read and counted but its line is not subscribed.
  Age("NEWOLD.BSK", std::chrono::hours(49));
  const std::shared_ptr<BasketTemplate> keep = store.Find("KEEP.BSK");
  Write("KEEP.BSK", "200 KEEPB\r\n");
  // The new time is earlier than the loaded one, so any difference in time counts as a change, not
  // just a later time.
  Age("KEEP.BSK", std::chrono::hours(1));
  EXPECT_EQ(store.Refresh(securities), 3);
  EXPECT_EQ(store.Find("KEEP.BSK")->m_items, (std::vector<BasketTemplateItem>{{200, "KEEPB"}}));
  // Refresh stores a new object instead of altering the old one, so holders of the old template
  // see no change.
  EXPECT_EQ(keep->m_items, (std::vector<BasketTemplateItem>{{100, "KEEPA"}}));
  std::vector<std::string> subscribed;
  for (const auto &[symbol, client, kind, noSubscribe] : securities.asked)
    subscribed.push_back(symbol + "@" + client);
  std::sort(subscribed.begin(), subscribed.end());
  EXPECT_EQ(subscribed, (std::vector<std::string>{"KEEPB@KEEP.BSK", "NEWA@NEW.BSK"}));

  // A changed file that no longer reads leaves the stored template.
  Write("NEW.BSK", "DIVISOR=?\r\n");
  // Moves the time so that the file is tried again; the 0 below then means refused, not skipped as
  // unchanged.
  Age("NEW.BSK", std::chrono::hours(2));
  EXPECT_EQ(store.Refresh(securities), 0);
  EXPECT_EQ(store.Find("NEW.BSK")->m_items, (std::vector<BasketTemplateItem>{{100, "NEWA"}}));
}

} // namespace
} // namespace qel

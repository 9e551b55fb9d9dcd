/*
 * Checks that a basket written as a bench file comes back with the same figures, that a bad line
 * costs only itself, and that an oversized file loads nothing. The fixture supplies a fake clock,
 * a temporary folder, fake services and an owner for the baskets; a test fills one basket with
 * MakeSent, writes or formats it, and reads the text into a second, empty one. Refusals are judged
 * by the returned number and, in several tests, by log lines, so the capture has to be set up
 * before the call it watches. The plain tests at the end need no basket: they pin names, folders,
 * the scan's decision and the row parser.
 */
#include "app/tools/baskets/BenchFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A FileTime counts ticks of 100 nanoseconds, so a day is 86,400 seconds times 10,000,000 ticks.
constexpr plat::FileTime kDay = 864'000'000'000LL;

class BenchFileTest : public ::testing::Test {
protected:
  BenchFileTest() : m_scoped(m_clock) {}

  // The prices and ratios are binary fractions (101.125 is 101 1/8, 23.0625 is 23 1/16), so they
  // pass through decimal text without rounding and the tests may compare doubles with EXPECT_EQ.
  // IBM's money agrees with its fills: 150 x 101.125 = 15168.75. MSFT is sent but not executed,
  // which covers zero fields.
  Basket &MakeSent() {
    Basket &basket = m_owner.Make(m_services);
    basket.SetBranch("NY");
    basket.SetBasketDate(20260105);
    basket.SetStationId("ST1");
    basket.SetBasketId("AB");
    basket.SetBasketName("TECH");
    basket.SetDescription("Tech names");
    basket.SetCustomer("ACC1");
    basket.SetUnderlying("NDX");
    basket.SetWeighting(kPriceWeighted);
    basket.SetSideCode('B');
    basket.SetDivisor(1.25);
    basket.SetDelta(0.5);
    basket.SetBaseShares(100);
    basket.SetShares(3);
    basket.SetIndexArb(true);
    basket.SetOriginatedHere(true);
    basket.AddFillAdjustment({2.5, 'A', "fee", "EUR"});
    // The arguments follow the order of a file row: target, sent, cancelled, benchmark, executed,
    // money. They are all plain numbers, so the compiler would accept two of them swapped.
    basket.AddItem("IBM", 300)->SetFileFigures(300, 200, 10, 101.125, 150, 15168.75);
    basket.AddItem("MSFT", 1500)->SetFileFigures(1500, 1500, 0, 23.0625, 0, 0);
    return basket;
  }

  // Makes a new basket for each call, because ReadBenchText expects an empty one. The error count
  // is handed out only when asked for, so a test that leaves it out does not check it.
  Basket &Read(const std::string &text, int *errors = nullptr) {
    Basket &basket = m_owner.Make(m_services);
    const int count = ReadBenchText(basket, text, &m_templates, m_services, "TEST.Bch");
    if (errors)
      *errors = count;
    return basket;
  }

  // The order of these members matters: m_scoped is built from m_clock and m_templates from
  // m_services, so the clock and the services have to be declared first, and they are then
  // destroyed last.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped;
  testkit::TempDir m_dir;
  FakeBasketServices m_services;
  FakeBasketOwner m_owner;
  BasketTemplateStore m_templates{m_services};
};

TEST_F(BenchFileTest, WrittenFileReadsBackWithTheSameFigures) {
  Basket &sent = MakeSent();
  ASSERT_EQ(WriteBenchFile(sent, m_dir.path(), m_services), 0);
  EXPECT_EQ(sent.GetBenchFilePath(), m_dir.path() + "/NY20260105ST1_AB.Bch");
  EXPECT_NE(sent.GetSaveTime(), 0);
  const std::string text = testkit::ReadAll(sent.GetBenchFilePath());
  EXPECT_NE(text.find("BasketType=PriceWeighted\r\nSide=BUY\r\n"), std::string::npos) << text;
  // The saved time can be spelled out in full only because the fixture's fake clock supplies it.
  // The empty line after it closes this part of the file.
  EXPECT_NE(text.find("\r\nSaved=Monday, January 05, 2026 14:30:00\r\n\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nIBM;300;200;10;101.125;150;15168.75;\r\nMSFT;1500;1500;0;23.0625;0;0;\r\n"),
            std::string::npos)
      << text;
  // An empty line ended by CR LF reads "\r\n\r\n", so two LFs side by side would mean that a line
  // lost its CR.
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every line ends CR LF";

  Basket &back = m_owner.Make(m_services);
  // The folder ends with a backslash here but had no separator at the write, so both forms must
  // lead to the same file.
  ASSERT_EQ(LoadBenchFile(back, m_dir.path() + "\\", "NY20260105ST1_AB.Bch", &m_templates, m_services), 0);
  EXPECT_EQ(back.GetName(), "TECH");
  EXPECT_EQ(back.GetDescription(), "Tech names");
  EXPECT_EQ(back.GetBranch(), "NY");
  EXPECT_EQ(back.GetStationId(), "ST1");
  EXPECT_EQ(back.GetBasketId(), "AB");
  EXPECT_EQ(back.GetBasketDate(), 20260105);
  EXPECT_EQ(back.GetCustomer(), "ACC1");
  EXPECT_EQ(back.GetUnderlying(), "NDX");
  EXPECT_EQ(back.GetWeighting(), kPriceWeighted);
  EXPECT_EQ(back.GetSideCode(), 'B');
  EXPECT_EQ(back.GetDivisor(), 1.25);
  EXPECT_EQ(back.GetDelta(), 0.5);
  EXPECT_EQ(back.GetBaseShares(), 100);
  EXPECT_EQ(back.GetShares(), 3);
  EXPECT_TRUE(back.IsIndexArb());
  EXPECT_TRUE(back.IsOriginatedHere());
  EXPECT_EQ(back.GetFillAdjustments(), sent.GetFillAdjustments());
  EXPECT_EQ(back.GetSaveTime(), 0) << "a loaded basket is not written again until it changes";
  ASSERT_EQ(back.GetItemCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const BasketItem &a = *sent.GetItem(i);
    const BasketItem &b = *back.GetItem(i);
    EXPECT_EQ(b.GetSymbol(), a.GetSymbol());
    EXPECT_EQ(b.GetTargetQuantity(), a.GetTargetQuantity());
    EXPECT_EQ(b.GetSentQuantity(), a.GetSentQuantity());
    EXPECT_EQ(b.GetCancelledQuantity(), a.GetCancelledQuantity());
    EXPECT_EQ(b.GetBenchmarkPrice(), a.GetBenchmarkPrice());
    EXPECT_EQ(b.GetExecutedQuantity(), a.GetExecutedQuantity());
    EXPECT_EQ(b.GetExecutedMoney(), a.GetExecutedMoney());
  }
}

// The trip is not lossless: 'X' and 'H' share the text SSHRT, so both come back as 'H', and a
// weighting without a name, such as 7, gets no line and comes back as none.
TEST_F(BenchFileTest, SidesAndWeightingsRoundTrip) {
  struct Case {
    char side;
    int32_t weighting;
    const char *sideLine; // empty: no line
    char readSide;
    int32_t readWeighting;
  };
  const Case cases[] = {
      {'X', kCapWeighted, "Side=SSHRT", 'H', kCapWeighted},
      {'H', kEqualDollarWeighted, "Side=SSHRT", 'H', kEqualDollarWeighted},
      {'+', kWeightingNone, "Side=SL PLUS", '+', kWeightingNone},
      {'-', 7, "Side=BUY MINUS", '-', kWeightingNone},
      {'S', kPriceWeighted, "Side=SL", 'S', kPriceWeighted},
      {0, kCapWeighted, "", 0, kCapWeighted},
  };
  for (const Case &c : cases) {
    Basket &basket = MakeSent();
    basket.SetSideCode(c.side);
    basket.SetWeighting(c.weighting);
    plat::SystemTime now;
    plat::GetLocalTime(now);
    const std::string text = FormatBenchFile(basket, now);
    // Both sides are booleans: the line must be missing exactly when the case expects none, as
    // with side code 0.
    EXPECT_EQ(text.find("Side=") == std::string::npos, *c.sideLine == 0) << text;
    if (*c.sideLine) {
      // The line end belongs to the search text; without it "Side=SL" would also be found in
      // "Side=SL PLUS".
      EXPECT_NE(text.find(std::string(c.sideLine) + "\r\n"), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("BasketType=") == std::string::npos, c.readWeighting == kWeightingNone) << c.weighting;
    Basket &back = Read(text);
    EXPECT_EQ(back.GetSideCode(), c.readSide) << c.side;
    EXPECT_EQ(back.GetWeighting(), c.readWeighting) << c.weighting;
  }
}

TEST_F(BenchFileTest, BadLinesAreCountedAndTheRestIsKept) {
  dov::ScopedTraceLines trace;
  int errors = 0;
  // Mixes lines that count as errors with lines that are merely passed over. The unknown template,
  // the unknown basket type and the second IBM row are not counted, and the key "basketid" is
  // taken in lower case. The refused rows are a quantity in letters, a negative one, 99999999999
  // (too large for 32 bits) and a row cut short. The description line has 12 + 300 = 312
  // characters, over the limit of 255.
  Basket &back = Read("BasketName=TECH\n"
                      "basketid=AC\r\n"
                      "Template=NOSUCH.BSK\n"
                      "Divisor=abc\n"
                      "Shares=2\n"
                      "BasketType=Bogus\n"
                      "IBM;300;200;10;101.125;150;15168.75;\n"
                      "IBM;999;999;0;1;0;0;\n"
                      "MSFT;1500;lots;0;23;0;0;\n"
                      "SAP;100;-5;0;23;0;0;\n"
                      "AAPL;100;99999999999;0;23;0;0;\n"
                      "NVDA;100;5;0\n"
                      "Description=" +
                          std::string(300, 'x') +
                          "\nTSLA;10;10;0;200;10;2000;\n"
                          "ORCL;10;10;0;200;10;2000;",
                      &errors);
  EXPECT_EQ(errors, 6) << "divisor, four rows and the long line";
  EXPECT_TRUE(trace.Has("had 6 Errors"));
  EXPECT_EQ(back.GetName(), "TECH");
  EXPECT_EQ(back.GetBasketId(), "AC");
  EXPECT_EQ(back.GetTemplate(), nullptr);
  EXPECT_EQ(back.GetDivisor(), 0) << "a refused number changes nothing";
  EXPECT_EQ(back.GetShares(), 2);
  EXPECT_EQ(back.GetWeighting(), kWeightingNone);
  EXPECT_EQ(back.GetDescription(), "") << "none of a long line is read";
  // IBM, TSLA and ORCL remain; the four refused rows leave no half-filled item behind.
  ASSERT_EQ(back.GetItemCount(), 3u);
  EXPECT_EQ(back.FindItem("IBM")->GetTargetQuantity(), 300) << "the first row of a symbol makes the line";
  EXPECT_EQ(back.FindItem("IBM")->GetSentQuantity(), 200);
  EXPECT_NE(back.FindItem("TSLA"), nullptr);
  EXPECT_NE(back.FindItem("ORCL"), nullptr) << "a last line without a line end is read";
}

TEST_F(BenchFileTest, HostileLinesAreRefusedAndLoggedOnceWithTheirCount) {
  struct Case {
    const char *line;
    const char *why;
  } const kCases[] = {
      {"BasketID=;<", "an id outside the alphabet"},        {"BasketID=A\x01", "a control byte in the id"},
      {"BasketID=ABC", "an id of three letters"},           {"BasketID=", "an empty id"},
      {"Shares=-5", "a negative count of baskets"},         {"IBM;300;-1;0;1;0;0;", "negative sent shares"},
      {"IBM;300;0;-1;1;0;0;", "negative cancelled shares"}, {"IBM;300;0;0;1;-1;0;", "negative executed shares"},
      {"BasketDate=-20260105", "a negative date"},          {"Divisor=1e999", "a divisor past a double"},
  };
  for (const Case &c : kCases) {
    // A new capture for each case, so that the single line expected below belongs to this case
    // alone.
    dov::ScopedTraceLines trace;
    int errors = 0;
    // The valid id and share count come first, so a refused line that still overwrote or cleared
    // them would show.
    Basket &back = Read(std::string("BasketID=AB\nShares=2\n") + c.line + "\n", &errors);
    EXPECT_EQ(errors, 1) << c.why;
    EXPECT_EQ(back.GetBasketId(), "AB") << c.why;
    EXPECT_EQ(back.GetShares(), 2) << c.why;
    EXPECT_EQ(back.GetItemCount(), 0u) << c.why;
    EXPECT_EQ(trace.Lines().size(), 1u) << c.why;
  }

  // A file of nothing but refusals still makes one line.
  dov::ScopedTraceLines trace;
  std::string text;
  for (int i = 0; i < 10'000; ++i)
    text += "IBM;1;-1;0;0;0;0;\n";
  int errors = 0;
  Read(text, &errors);
  EXPECT_EQ(errors, 10'000);
  ASSERT_EQ(trace.Lines().size(), 1u);
  // The one line gives the total and quotes the first refused row only, so the log does not grow
  // with the number of bad lines.
  EXPECT_NE(trace.Lines()[0].find("had 10000 Errors; the first: BasketItem::Load('IBM;1;-1;0;0;0;0;') Parse Failed"),
            std::string::npos)
      << trace.Lines()[0];
}

// Each CR or LF inside a value is written as one space: "two\nIBM" gets one and "name\r\nShares"
// gets two. Otherwise the rest of the value would be read as a line of its own, here an IBM row
// with target 1 and a share count of 99.
TEST_F(BenchFileTest, LineEndsInsideValuesStayOnTheirLine) {
  Basket &basket = MakeSent();
  basket.SetDescription("two\nIBM;1;1;1;1;1;1;");
  basket.SetBasketName("name\r\nShares=99");
  plat::SystemTime now;
  plat::GetLocalTime(now);
  Basket &back = Read(FormatBenchFile(basket, now));
  EXPECT_EQ(back.GetDescription(), "two IBM;1;1;1;1;1;1;");
  EXPECT_EQ(back.GetName(), "name  Shares=99");
  EXPECT_EQ(back.GetShares(), 3);
  EXPECT_EQ(back.FindItem("IBM")->GetTargetQuantity(), 300);
}

TEST_F(BenchFileTest, TemplateLineFindsTheStoredTemplate) {
  testkit::WriteAll(m_dir.File("TECH.BSK"), "100;IBM;\r\n");
  // The store has to be loaded before the read, since the Template line is looked up by name while
  // the text is read. The name includes the extension.
  ASSERT_EQ(m_templates.LoadAll(m_dir.path()), 1);
  Basket &back = Read("Template=TECH.BSK\n");
  ASSERT_NE(back.GetTemplate(), nullptr);
  EXPECT_EQ(back.GetTemplate()->m_name, "TECH.BSK");
}

TEST_F(BenchFileTest, MissingFileIsQuietAndOtherErrorsAreLogged) {
  dov::ScopedTraceLines trace;
  Basket &basket = m_owner.Make(m_services);
  EXPECT_EQ(LoadBenchFile(basket, m_dir.path(), "NONE.Bch", &m_templates, m_services), 2);
  EXPECT_FALSE(trace.Has("Basket::Load("));
  EXPECT_NE(LoadBenchFile(basket, m_dir.File("nofolder/x"), "NONE.Bch", &m_templates, m_services), 0);
}

// Opening a FIFO for reading can wait forever for a writer, and /dev/zero never ends, so a load
// that did not turn them away could hang instead of failing. These two give EINVAL; a regular file
// past a bound gives EFBIG.
TEST_F(BenchFileTest, AFifoADeviceOrAnOversizedBenchFileIsRefusedAndLoadsNothing) {
  dov::ScopedTraceLines trace;
  testkit::FifoGuard fifo(m_dir.File("FIFO.Bch"));
  ASSERT_TRUE(fifo.made());
  std::filesystem::create_symlink("/dev/zero", m_dir.File("ZERO.Bch"));
  // 5 << 20 is 5,242,880 bytes, over the bound of 4,194,304.
  testkit::WriteAll(m_dir.File("HUGE.Bch"), std::string(5 << 20, ' '));
  std::string many;
  // One row more than the bound of 20100. At 25 bytes a row the file is 502,525 bytes, far below
  // the byte bound, so only the item bound can refuse it. The rows all name IBM, which shows that
  // rows are counted and not distinct symbols.
  for (int i = 0; i < 20'101; ++i)
    many += "IBM; 100; 0; 0; 0; 0; 0;\n";
  testkit::WriteAll(m_dir.File("MANY.Bch"), many);
  for (const char *name : {"FIFO.Bch", "ZERO.Bch"}) {
    Basket &basket = m_owner.Make(m_services);
    EXPECT_EQ(LoadBenchFile(basket, m_dir.path(), name, &m_templates, m_services), EINVAL) << name;
    EXPECT_TRUE(basket.Items().empty()) << name;
  }
  Basket &huge = m_owner.Make(m_services);
  EXPECT_EQ(LoadBenchFile(huge, m_dir.path(), "HUGE.Bch", &m_templates, m_services), EFBIG);
  Basket &lines = m_owner.Make(m_services);
  EXPECT_EQ(LoadBenchFile(lines, m_dir.path(), "MANY.Bch", &m_templates, m_services), EFBIG);
  EXPECT_TRUE(lines.Items().empty());
  EXPECT_TRUE(trace.Has("is larger than 4194304 bytes (the bound of a bench file)."));
  EXPECT_TRUE(trace.Has("holds more than 20100 items (the bound of a bench file)."));
}

TEST_F(BenchFileTest, FailedWriteIsReportedAndRefusedKeysGetNoFile) {
  dov::ScopedTraceLines trace;
  Basket &basket = MakeSent();
  const int error = WriteBenchFile(basket, m_dir.File("missing/folder"), m_services);
  EXPECT_NE(error, 0);
  ASSERT_EQ(m_services.fileErrors.size(), 1u);
  EXPECT_NE(m_services.fileErrors[0].find("NY20260105ST1_AB.Bch: "), std::string::npos);
  EXPECT_EQ(basket.GetSaveTime(), 0) << "a failed write is not a save";

  Basket &odd = MakeSent();
  // The '.' and '/' are outside the key alphabet; used in a path, this branch would lead out of
  // the folder.
  odd.SetBranch("../NY");
  EXPECT_EQ(WriteBenchFile(odd, m_dir.path(), m_services), kBenchKeyRefused);
  EXPECT_TRUE(trace.Has("no bench file"));
  // Still one, left from the failed write above: a refused key is logged but not shown to the user
  // as a file error.
  EXPECT_EQ(m_services.fileErrors.size(), 1u);
}

TEST(BenchFileNames, KeysFoldersAndSavedTime) {
  // Only the first two characters of the basket id go into the name: "ABB" gives "AB".
  EXPECT_EQ(FormatBenchFileName("NY", 20180126, "ST1", "ABB"), "NY20180126ST1_AB.Bch");
  for (const char *key : {"NY20180126ST1_AB", "a-b_C9"})
    EXPECT_TRUE(IsBenchKey(key)) << key;
  for (const char *key : {"", "NY/AB", "..", "N Y", "NY\\AB", "A*"})
    EXPECT_FALSE(IsBenchKey(key)) << key;

  struct Folder {
    const char *setting;
    const char *folder;
  };
  // A setting without a '*' is a folder as a whole. With one, the last separator of either kind
  // ends the folder, so "/data/b\*.BSK" gives "/data/b/". A '*' in first place does not make a
  // pattern, so "*.BSK" is kept as a folder name.
  const Folder folders[] = {
      {"C:\\Baskets", "C:/Baskets/"},
      {"/data/baskets/", "/data/baskets/"},
      {"/data/b\\*.BSK", "/data/b/"},
      {"C:\\b\\*.BSK", "C:/b/"},
      {"*.BSK", "*.BSK/"},
      {"", ""},
  };
  for (const Folder &f : folders)
    EXPECT_EQ(BenchFolderFromSetting(f.setting), f.folder) << f.setting;

  // Day of week 3 is Wednesday, counted from Sunday as 0. The single-digit hour, minute and second
  // check the padding with zeros.
  plat::SystemTime when{
      .wYear = 2025, .wMonth = 12, .wDayOfWeek = 3, .wDay = 31, .wHour = 9, .wMinute = 5, .wSecond = 7};
  EXPECT_EQ(FormatBenchSavedTime(when), "Wednesday, December 31, 2025 09:05:07");
}

TEST(BenchFileScan, LoadLeaveOrDelete) {
  plat::SystemTime noon{.wYear = 2026, .wMonth = 1, .wDay = 10, .wHour = 12};
  plat::FileTime now = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(noon, now));
  // FileTime counts from a midnight in UTC, so the remainder by kDay is the time since the last
  // one, here twelve hours.
  const plat::FileTime midnight = now - now % kDay;
  struct Case {
    plat::FileTime written;
    int32_t basketDate;
    int32_t days;
    BenchFileFate fate;
  };
  // With a window of 2 days, loading reaches back to midnight - 2 days and deletion starts only
  // beyond midnight - 5 days: a file written exactly then is left, one written a day earlier is
  // deleted. The date 20261340 has month 13 and so does not read. The last window, 2,000,000,000
  // days, is about 1.7e21 ticks, more than 64 bits hold, and must still load.
  const Case cases[] = {
      {midnight + 1, 20260110, 0, BenchFileFate::kLoad},
      {midnight, 20260110, 0, BenchFileFate::kLoad},
      {midnight - 1, 20260109, 0, BenchFileFate::kLeave}, // yesterday: neither
      {midnight - kDay, 20260109, 1, BenchFileFate::kLoad},
      {midnight - 3 * kDay, 20260107, 0, BenchFileFate::kLeave},
      {midnight - 5 * kDay, 20260105, 0, BenchFileFate::kDelete},
      {midnight - 5 * kDay, 20260108, 0, BenchFileFate::kLeave}, // the basket is recent
      {midnight - 5 * kDay, 0, 0, BenchFileFate::kLeave},        // no date to go by
      {midnight - 5 * kDay, 20261340, 0, BenchFileFate::kLeave},
      {midnight - 5 * kDay, 20260105, 2, BenchFileFate::kLeave},
      {midnight - 6 * kDay, 20260104, 2, BenchFileFate::kDelete},
      {midnight, 20260110, -1, BenchFileFate::kLeave},
      {midnight - 5 * kDay, 20260105, -1, BenchFileFate::kDelete},
      {midnight - 5 * kDay, 20260105, 2'000'000'000, BenchFileFate::kLoad},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DecideBenchFile(c.written, c.basketDate, now, c.days), c.fate)
        << (midnight - c.written) / kDay << " days, date " << c.basketDate << ", window " << c.days;
  EXPECT_EQ(ReadBenchBasketDate("BasketName=X\r\nBasketDate=20260105\r\n"), 20260105);
  // An unreadable date gives 0, which in the table above means that an old file is left and not
  // deleted.
  EXPECT_EQ(ReadBenchBasketDate("BasketDate=soon\n"), 0);
}

TEST(BenchRows, FieldsAndRefusals) {
  dov::ScopedTraceLines trace;
  EXPECT_EQ(ParseBenchRow("IBM;300;200;10;101.125;150;15168.75;"),
            (BenchRow{"IBM", 300, 200, 10, 101.125, 150, 15168.75}));
  // The target is a double and may be written as 3e2; the last ';' may be missing, and a line end
  // after the last field is ignored.
  EXPECT_EQ(ParseBenchRow("IBM;3e2;0;0;0;0;0\r\n"), (BenchRow{"IBM", 300, 0, 0, 0, 0, 0}));
  // A row as long as a long symbol with wide numbers is written still reads.
  const std::string symbol(kBasketSymbolLength, 'S');
  const std::string wide =
      symbol + ";-1.23456789e+15;2147483647;2147483647;-1.23456789e+15;2147483647;-1.23456789e+15;";
  // Keeps the case meaningful: the numbers and separators take 82 characters, so with a symbol
  // length below 46 the row would no longer be over 127 and the test would stop here.
  ASSERT_GT(wide.size(), 127u);
  EXPECT_EQ(ParseBenchRow(wide),
            (BenchRow{symbol, -1.23456789e+15, INT32_MAX, INT32_MAX, -1.23456789e+15, INT32_MAX, -1.23456789e+15}));
  // In order: an empty row, a missing field, a fraction in a whole-number field, a number past a
  // double, no symbol, a target that is not a number, and symbols holding a CR, a '=' or a space.
  for (const char *row : {"", "IBM;300;200;10;101.125;150;", "IBM;300;2.5;10;1;150;1;", "IBM;300;200;10;1e999;150;1;",
                          ";300;200;10;1;150;1;", "IBM;nan;200;10;1;150;1;", "\rIBM;1;1;1;1;1;1;", "A=B;1;1;1;1;1;1;",
                          "I M;1;1;1;1;1;1;"})
    EXPECT_EQ(ParseBenchRow(row), std::nullopt) << row;
  EXPECT_TRUE(trace.Has("Parse Failed"));
}

} // namespace
} // namespace qel

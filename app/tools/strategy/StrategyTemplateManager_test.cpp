// Tests of StrategyTemplateManager.
#include "app/tools/strategy/StrategyTemplateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using testkit::ReadAll;
using testkit::WriteAll;

// Sends the text through a real file, so the split, cut and merge cases below use the same
// ReadFromFile as the template loader. The map comes in by value: a caller can pass a filled one
// and its own copy stays as it was. The check is an EXPECT because a gtest ASSERT cannot stand in
// a function that returns a value.
StrategyPropertyMap ReadText(const std::string &text, StrategyPropertyMap map = {}) {
  testkit::TempDir dir;
  WriteAll(dir.File("t.StrategyTemplate"), text);
  EXPECT_EQ(map.ReadFromFile(dir.File("t.StrategyTemplate")), 0);
  return map;
}

// --- property map and file format

TEST(StrategyPropertyMapTest, ReadingAKeyCreatesItEmpty) {
  StrategyPropertyMap map;
  EXPECT_EQ(map.GetProperty("Benchmark").Value, "");
  EXPECT_EQ(map.Count(), 1u);
  // The second lookup must find the entry and not make another. A std::map keeps its nodes in
  // place when keys are added, so a reference from GetProperty stays good while other keys are
  // created.
  EXPECT_EQ(&map.GetProperty("Benchmark"), &map.GetProperty("Benchmark"));
  EXPECT_EQ(map.GetProperty("benchmark").Value, ""); // keys keep their case
  // Merely asking for "benchmark" has inserted it, hence 2. A check that must not grow the map has
  // to go through Items().
  EXPECT_EQ(map.Count(), 2u);
}

TEST(StrategyPropertyMapTest, WritesOneCrLfLinePerPropertyInByteOrder) {
  StrategyPropertyMap map;
  // The keys go in out of order, so the sorted output can come only from the map. By byte value
  // "$" (0x24) sorts before "O" (0x4F), "_" (0x5F) and "a" (0x61), and "$$Name" precedes
  // "$AuthoredBy" because its second "$" is below "A" (0x41).
  map.SetProperty("OrderSize", "100");
  map.SetProperty("$$Name", "ABC");
  map.SetProperty("_x", "1");
  map.SetProperty("$AuthoredBy", "B1_T1");
  map.SetProperty("a", "2");
  std::ostringstream out;
  map.Write(out);
  EXPECT_EQ(out.str(),
            "<StrategyProperties \r\n$$Name=ABC\r\n$AuthoredBy=B1_T1\r\nOrderSize=100\r\n_x=1\r\na=2\r\n/>\r\n");

  // A map without properties still writes its opening and closing lines, so the file is never zero
  // bytes long.
  std::ostringstream empty;
  StrategyPropertyMap().Write(empty);
  EXPECT_EQ(empty.str(), "<StrategyProperties \r\n/>\r\n");
}

TEST(StrategyPropertyMapTest, FileReadsBackIntoEmptyAndIntoFilledMaps) {
  testkit::TempDir dir;
  StrategyPropertyMap written;
  written.SetProperty("$$Name", "ABC");
  written.SetProperty("OrderSize", "100");
  ASSERT_EQ(written.WriteToFile(dir.File("a.StrategyTemplate")), 0);

  StrategyPropertyMap fresh;
  ASSERT_EQ(fresh.ReadFromFile(dir.File("a.StrategyTemplate")), 0);
  EXPECT_EQ(fresh.Items().size(), 2u);
  EXPECT_EQ(fresh.GetProperty("$$Name").Value, "ABC");
  EXPECT_EQ(fresh.GetProperty("OrderSize").Value, "100");

  // Reading merges and does not replace: OrderSize goes from 200 to the file's 100, while
  // TimeSlice, which the file lacks, keeps its value. The template loader depends on this to lay a
  // file over a kind's defaults.
  StrategyPropertyMap filled;
  filled.SetProperty("OrderSize", "200");
  filled.SetProperty("TimeSlice", "Y");
  ASSERT_EQ(filled.ReadFromFile(dir.File("a.StrategyTemplate")), 0);
  EXPECT_EQ(filled.GetProperty("OrderSize").Value, "100");
  EXPECT_EQ(filled.GetProperty("TimeSlice").Value, "Y");

  // A file that cannot be opened gives -1 and leaves the map as it was, so a caller may go on
  // using the old settings.
  StrategyPropertyMap untouched;
  untouched.SetProperty("OrderSize", "7");
  EXPECT_EQ(untouched.ReadFromFile(dir.File("missing.StrategyTemplate")), -1);
  EXPECT_EQ(untouched.GetProperty("OrderSize").Value, "7");
  // WriteToFile does not create missing folders; a path below one that does not exist is simply a
  // failed open.
  EXPECT_EQ(StrategyPropertyMap().WriteToFile(dir.File("no/such/folder/x")), -1);
}

// How single lines split: at the first "=", nothing trimmed, cut at a zero
// byte; lines without a name are skipped.
TEST(StrategyPropertyMapTest, LinesSplitAtTheFirstEquals) {
  struct Case {
    std::string line;
    std::string name;
    std::string value;
  };
  // The case with zero bytes gives its length, 11, because a plain literal would end at the first
  // zero. It also fixes the order of the steps: the line is split at "=" first, then "Ke\0y" and
  // "va\0lue" are each cut at their own zero. Cutting the whole line first would leave "Ke" with
  // no "=" and the line would be skipped.
  const Case cases[] = {
      {"Destination=a=b;c", "Destination", "a=b;c"},  {" Key = v ", " Key ", " v "},         {"Key=", "Key", ""},
      {std::string("Ke\0y=va\0lue", 11), "Ke", "va"}, {"Key=<x \"y\">", "Key", "<x \"y\">"},
  };
  for (const Case &c : cases) {
    const StrategyPropertyMap map = ReadText("<StrategyProperties \r\n" + c.line + "\r\n/>\r\n");
    // One property in all shows that the opening and closing lines, which hold no "=", add
    // nothing. It is an ASSERT because the next lines dereference begin(), which an empty map does
    // not allow.
    ASSERT_EQ(map.Count(), 1u) << c.line;
    EXPECT_EQ(map.Items().begin()->first, c.name) << c.line;
    EXPECT_EQ(map.Items().begin()->second.Value, c.value) << c.line;
  }
  // No "=", an empty name, an empty line: nothing.
  EXPECT_EQ(ReadText("<StrategyProperties \n=orphan\n\n\r\nplain\n/>").Count(), 0u);
  // An empty file is not an error: ReadText still expects 0 from the read, and no properties come
  // out.
  EXPECT_EQ(ReadText("").Count(), 0u);
  // A last line without its line end; a later copy of a key wins.
  const StrategyPropertyMap last = ReadText("A=1\nA=2\nB=3");
  // This text has no opening or closing line, so the reader does not insist on them. The map is
  // const, and at() looks up without creating a key, throwing if the key is missing.
  EXPECT_EQ(last.Items().at("A").Value, "2");
  EXPECT_EQ(last.Items().at("B").Value, "3");
  // A carriage return that is not part of a line end stays in its line and
  // is sanitised like any line end inside a value.
  EXPECT_EQ(ReadText("A=x\ry\r\n").Items().at("A").Value, "x~y");
}

// An over-long line keeps its first 510 characters and the lines after it
// are still read.
TEST(StrategyPropertyMapTest, OverLongLineIsCutAndReadingGoesOn) {
  // "Long=" takes 5 characters and the value 595, 600 in all. The first 510 are kept, which leaves
  // 510 - 5 = 505 of the value.
  const std::string longLine = "Long=" + std::string(595, 'v');
  const StrategyPropertyMap map = ReadText("A=1\r\n" + longLine + "\r\nB=2\r\n");
  EXPECT_EQ(map.Items().at("Long").Value, std::string(505, 'v'));
  EXPECT_EQ(map.Items().at("A").Value, "1");
  EXPECT_EQ(map.Items().at("B").Value, "2");
  // The "=" past the cut does not count.
  const StrategyPropertyMap noEquals = ReadText(std::string(520, 'k') + "=v\nC=3\n");
  // Here the "=" stands behind 520 characters and is cut off with the tail. What remains has no
  // "=" and is skipped like other such lines, so C is the one property left.
  EXPECT_EQ(noEquals.Count(), 1u);
  EXPECT_EQ(noEquals.Items().at("C").Value, "3");
}

TEST(StrategyPropertyMapTest, ValuesAreSanitisedForNewAndExistingKeys) {
  StrategyPropertyMap map;
  // Each line-end character is replaced by itself, so "\r\n" becomes two "~" and not one.
  map.SetProperty("New", "a\nb\r\nc");
  EXPECT_EQ(map.GetProperty("New").Value, "a~b~~c");
  // The text has 601 characters and the cut falls at 511, so the line feed at the end is dropped
  // and leaves no "~" behind.
  map.SetProperty("New", std::string(600, 'x') + "\n");
  EXPECT_EQ(map.GetProperty("New").Value, std::string(511, 'x'));
  // SetText decides by the property's own Name, which GetProperty filled in when it created the
  // entry. That is why the same call upper-cases the text here and leaves "abc" alone under
  // "Other".
  map.GetProperty("$$Name").SetText("abc\nd");
  EXPECT_EQ(map.GetProperty("$$Name").Value, "ABC~D");
  map.GetProperty("Other").SetText("abc");
  EXPECT_EQ(map.GetProperty("Other").Value, "abc");

  std::ostringstream out;
  map.Write(out);
  EXPECT_EQ(out.str(),
            "<StrategyProperties \r\n$$Name=ABC~D\r\nNew=" + std::string(511, 'x') + "\r\nOther=abc\r\n/>\r\n");

  // CopyInto adds to its target and does not clear it first: the three keys copied plus "Kept"
  // make 4.
  StrategyPropertyMap copy;
  copy.SetProperty("Kept", "k");
  map.CopyInto(copy);
  EXPECT_EQ(copy.Count(), 4u);
  EXPECT_EQ(copy.GetProperty("Kept").Value, "k");
}

TEST(StrategyPropertyTest, RealNumberTextsReadBackToTheSameNumber) {
  // The cases mark the edges of the format. Whole numbers keep a bare point, and at most 15
  // significant digits are written. 123456789012345 has exactly 15 and stays plain; 1e15 needs 16
  // and turns to exponent form. At the small end 0.1 is still plain while 0.05 is not. The
  // exponent has three digits.
  const std::pair<double, const char *> cases[] = {
      {0, "0."},
      {100, "100."},
      {2.5, "2.5"},
      {0.25, "0.25"},
      {0.05, "5.e-002"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {123456789012345, "123456789012345."},
      {1e15, "1.e+015"},
      {1.0 / 3, "0.333333333333333"},
      {-0.0012, "-1.2e-003"},
  };
  for (const auto &[number, text] : cases) {
    EXPECT_EQ(FormatPropertyDouble(number), text) << number;
    StrategyProperty property{.Name = "X", .Value = ""};
    property.SetDouble(number);
    // The comparison is with the text and not with the number, since 15 digits do not hold every
    // double. 1.0 / 3 comes back as 0.333333333333333, about 6 units in the last place off, and
    // EXPECT_DOUBLE_EQ allows 4.
    EXPECT_DOUBLE_EQ(property.GetDouble(), std::stod(text)) << text;
  }
}

// Typed readings take the leading number; what is none reads 0, and a number
// past its type is refused with a log line rather than clamped.
TEST(StrategyPropertyTest, TypedReadingsOfValueTexts) {
  const dov::ScopedTraceLines trace;
  // The two readings of one text can differ widely, because GetInt stops at the first character
  // that is no digit. "1e3" is 1 as an integer and 1000 as a real, and "5.e-002", the stored form
  // of 0.05, gives 5. A key written with SetDouble therefore has to be read with GetDouble. "inf"
  // and "nan" read 0 although the C library's strtod would accept both.
  const std::tuple<const char *, int32_t, double> cases[] = {
      {"", 0, 0},
      {"100", 100, 100},
      {"  -12abc", -12, -12},
      {"+7", 7, 7},
      {"2.75", 2, 2.75},
      {"5.e-002", 5, 0.05},
      {"abc", 0, 0},
      {"-", 0, 0},
      {".5", 0, 0.5},
      {"1e3", 1, 1000},
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"2147483647", 2147483647, 2147483647.0},
  };
  for (const auto &[text, integer, real] : cases) {
    const StrategyProperty property{.Name = "K", .Value = text};
    EXPECT_EQ(property.GetInt(), integer) << text;
    EXPECT_DOUBLE_EQ(property.GetDouble(), real) << text;
  }
  // Checked before the two large numbers are read, because the trace keeps what was logged
  // earlier. Text that is no number gives 0 silently; the log line belongs to overflow alone.
  EXPECT_FALSE(trace.Has("out of range"));
  // 99999999999 lies above the int32_t limit of 2147483647, so the result is 0. The line names key
  // and text, which lets the bad setting be found in its file.
  const StrategyProperty tooBig{.Name = "K", .Value = "99999999999"};
  EXPECT_EQ(tooBig.GetInt(), 0);
  EXPECT_TRUE(trace.Has("K='99999999999' is out of range"));
  // 1e999 is beyond the largest double, about 1.8e308. It reads 0, so no infinity gets into later
  // arithmetic.
  const StrategyProperty hugeReal{.Name = "R", .Value = "1e999"};
  EXPECT_EQ(hugeReal.GetDouble(), 0);
  EXPECT_TRUE(trace.Has("R='1e999' is out of range"));
}

TEST(StrategyPropertyTest, OnlyCapitalYIsYes) {
  // The whole value is compared, with no trimming and no change of case. As file lines are not
  // trimmed either, a hand-written "Key= Y" counts as no.
  for (const char *text : {"", "y", "Yes", "N", "YY", " Y"})
    EXPECT_FALSE(IsYes({.Name = "K", .Value = text})) << text;
  EXPECT_TRUE(IsYes({.Name = "K", .Value = "Y"}));
}

// --- templates

TEST(StrategyTemplateTest, FreshTemplatesCarryTheirKindsDefaults) {
  // A template can stand without a manager, and the tests of names, defaults and setters use it
  // that way.
  StrategyTemplate_MaxShow maxShow(nullptr);
  EXPECT_EQ(maxShow.GetName(), "TEMP");
  EXPECT_EQ(maxShow.GetClassName(), "MaxShow");
  // A fresh template has no file yet, so it starts out marked as modified.
  EXPECT_TRUE(maxShow.m_Modified);
  // The complete text is compared so that the set of keys is fixed as well as the values. A key
  // newly asked for while a template is built would show up here as one more empty line.
  std::ostringstream maxShowText;
  maxShow.m_Properties.Write(maxShowText);
  EXPECT_EQ(maxShowText.str(), "<StrategyProperties \r\n$$Name=TEMP\r\n$ClassName=MaxShow\r\nDiscretionCents__0=\r\n"
                               "DiscretionCents__1=\r\nDiscretionCents__2=\r\nDiscretionMinimumQuantity__0=\r\n"
                               "DiscretionMinimumQuantity__1=\r\nDiscretionMinimumQuantity__2=\r\nDontShowAnyBid=\r\n"
                               "FixedQuantityToShow=\r\nRandomQuantityToShow_High=\r\nRandomQuantityToShow_Low=\r\n"
                               "ReloadAfterDelay_High=\r\nReloadAfterDelay_Low=\r\nReloadAfterEveryExecution=Y\r\n"
                               "ReloadAfterSlaveIsCompleted=\r\nStartBeforeMarketOpen=\r\n/>\r\n");

  StrategyTemplate_VWAP vwap(nullptr);
  EXPECT_EQ(vwap.GetName(), "TEMP");
  EXPECT_EQ(vwap.GetClassName(), "VWAP");
  std::map<std::string, std::string> written;
  // The loop goes over Items() and not through GetProperty, so it creates no key and the count
  // below stays true.
  for (const auto &[key, property] : vwap.m_Properties.Items())
    if (!property.Value.empty())
      written[key] = property.Value;
  const std::map<std::string, std::string> expected = {{"$$Name", "TEMP"},
                                                       {"$ClassName", "VWAP"},
                                                       {"OrderSize", "100"},
                                                       {"RandomizePriceCentsBelow", "-1"},
                                                       {"StrategyLogRequested", "Y"},
                                                       {"VolumeIncrementToIgnore", "-1"}};
  EXPECT_EQ(written, expected);
  // Six of the 64 keys carry a value, as listed above; the other 58 exist because they were asked
  // for, and they are written out empty.
  EXPECT_EQ(vwap.m_Properties.Count(), 64u);
  EXPECT_TRUE(vwap.IsGoAlongKind());
  EXPECT_FALSE(maxShow.IsGoAlongKind());
}

TEST(StrategyTemplateTest, SettersWriteOnlyChangesAndMarkThem) {
  StrategyTemplate_MaxShow t(nullptr);
  // The mark is cleared first because a fresh template already carries it; without this the check
  // after the four setters could tell nothing.
  t.m_Modified = false;
  // Equality is judged on the typed reading and not on the text. The key is empty, which reads as
  // 0, so setting 0 changes nothing and the text stays empty instead of becoming "0".
  t.SetIntProperty("FixedQuantityToShow", 0);
  t.SetYesNoProperty("ReloadAfterEveryExecution", true);
  t.SetDoubleProperty("DiscretionCents__0", 0);
  t.SetDescription("");
  EXPECT_FALSE(t.m_Modified);
  EXPECT_EQ(t.m_Properties.GetProperty("FixedQuantityToShow").Value, "");

  t.SetIntProperty("FixedQuantityToShow", 300);
  EXPECT_TRUE(t.m_Modified);
  EXPECT_EQ(t.m_Properties.GetProperty("FixedQuantityToShow").Value, "300");

  t.SetDiscretionCents(1, 2.5);
  t.SetDiscretionMinimumQuantity(2, 500);
  EXPECT_EQ(t.m_Properties.GetProperty("DiscretionCents__1").Value, "2.5");
  // The quantity is an int32_t to the caller but is stored in the real-number form, hence the
  // point at its end, where SetIntProperty wrote a plain "300" above.
  EXPECT_EQ(t.m_Properties.GetProperty("DiscretionMinimumQuantity__2").Value, "500.");
  EXPECT_EQ(t.GetDiscretionMinimumQuantity(2), 500);
  EXPECT_DOUBLE_EQ(t.GetDiscretionCents(1), 2.5);

  // Switching off writes "N" and does not empty the value or remove the key.
  t.SetYesNoProperty("ReloadAfterEveryExecution", false);
  EXPECT_EQ(t.m_Properties.GetProperty("ReloadAfterEveryExecution").Value, "N");
  // The line feed is replaced before the value is stored, so the destination list stays on one
  // line of the template file.
  t.SetDestination("ARCA;\nINET;");
  EXPECT_EQ(t.GetDestination(), "ARCA;~INET;");
  t.SetStrategyLogRequested();
  EXPECT_TRUE(IsYes(t.m_Properties.GetProperty("StrategyLogRequested")));
}

TEST(StrategyTemplateTest, SetNameReplacesSeparatorsAndUpperCases) {
  StrategyTemplate_MaxShow t(nullptr);
  t.m_Modified = false;
  EXPECT_TRUE(t.SetName("ab:cd<ef>gh=ij"));
  EXPECT_EQ(t.GetName(), "AB_CD_EF_GH_IJ");
  EXPECT_TRUE(t.m_Modified);
  // 62 characters is the longest name accepted here, and the next test has 63 refused. A point is
  // allowed inside a name or at its end, though not at its start.
  for (const std::string &name :
       {std::string("a.b c"), std::string("x-1@2+3&4_5"), std::string("Z"), std::string("9."), std::string(62, 'q')})
    EXPECT_TRUE(t.SetName(name)) << name;
}

// Names the loader could not read back as the same template, or that would
// leave the template folder, are refused and change nothing.
TEST(StrategyTemplateTest, SetNameRefusesNamesThatCannotNameTheFile) {
  const dov::ScopedTraceLines trace;
  StrategyTemplate_VWAP t(nullptr);
  ASSERT_TRUE(t.SetName("KEEP"));
  t.m_Modified = false;
  // The list sets close pairs against the names accepted above: "a..b" is refused where "a.b c"
  // passes, a blank may stand inside but not in front, and a byte above 127 such as \xC4 is not
  // taken as a letter.
  const std::string refused[] = {"",     ".hidden", " lead", "a..b", "../x",  "a/b",
                                 "a\\b", "tab\tx",  "semi;", "q?",   "\xC4u", std::string(63, 'q')};
  for (const std::string &name : refused) {
    EXPECT_FALSE(t.SetName(name)) << name;
    EXPECT_EQ(t.GetName(), "KEEP") << name;
  }
  EXPECT_FALSE(t.m_Modified);
  // The log shows "../X" for the given "../x": the name is upper-cased before it is tested.
  EXPECT_TRUE(trace.Has("StrategyTemplate::SetName(\"../X\") refused"));
}

// The base kind builds nothing; a VWAP template without a manager still
// builds its strategy, unregistered, with the template's settings.
TEST(StrategyTemplateTest, OnlyTheKindsBuildStrategies) {
  StrategyTemplate base(nullptr);
  EXPECT_EQ(base.CreateStrategy(), nullptr);
  StrategyTemplate_VWAP t(nullptr);
  // 300 differs from the kind's default of 100, so the two checks below prove that the template's
  // own setting arrived. It has to reach both the first settings and the running order size.
  t.SetIntProperty("OrderSize", 300);
  std::unique_ptr<Strategy> strategy = t.CreateStrategy();
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetStrategyType(), 1);
  auto *vwap = dynamic_cast<Strategy_VWAP *>(strategy.get());
  ASSERT_NE(vwap, nullptr);
  EXPECT_EQ(vwap->m_firstSettings.OrderSize, 300);
  EXPECT_EQ(vwap->m_run.m_MyOrderSize, 300);
}

// --- the manager

class StrategyTemplateManagerTest : public ::testing::Test {
protected:
  std::string Folder() const { return m_env.File("StrategyTemplates"); }
  std::string FileOf(const std::string &name) const { return Folder() + "/" + name + ".StrategyTemplate"; }
  // The body must end each of its lines with CR LF itself. The closing "/>" follows directly, and
  // without that line end it would become part of the last value.
  void WriteTemplateFile(const std::string &fileName, const std::string &body) {
    // The manager creates the folder only when it loads, so a file written beforehand needs it
    // made here. Later calls find it present, and the result is not looked at.
    plat::CreateDirectory(Folder());
    WriteAll(Folder() + "/" + fileName, "<StrategyProperties \r\n" + body + "/>\r\n");
  }
  // Managers made here have no strategy manager and so nobody to announce changes to. Tests that
  // count announcements or build registered strategies set up their own.
  std::unique_ptr<StrategyTemplateManager> MakeManager() {
    return std::make_unique<StrategyTemplateManager>(nullptr, Folder());
  }

  // gtest builds a new fixture object for each test, so folder and settings do not carry over from
  // one test to the next.
  testkit::StationEnv m_env;
};

TEST_F(StrategyTemplateManagerTest, HideAwayBranchSettingIsReadAndAlwaysWritten) {
  auto manager = MakeManager();
  EXPECT_FALSE(manager->GetHideAwayBranchStrategies());
  // Building the manager has already written the default back; otherwise the fallback text
  // "missing" would be returned.
  EXPECT_EQ(dov::GetIniString("StrategyManager", "HideAwayBranchStrategies", "missing"), "0");
  manager->SetHideAwayBranchStrategies(true);
  EXPECT_EQ(dov::GetIniInt("StrategyManager", "HideAwayBranchStrategies", -1), 1);
  // A second manager sees the new value, so the setter stored it in the ini settings and not just
  // in its own member.
  EXPECT_TRUE(MakeManager()->GetHideAwayBranchStrategies());
}

TEST_F(StrategyTemplateManagerTest, MissingFolderIsCreatedAndNothingLoaded) {
  auto manager = MakeManager();
  // A missing folder is the normal state of a first start and counts as success, not as an error.
  EXPECT_EQ(manager->LoadAllTemplates(), 0);
  EXPECT_TRUE(manager->Templates().empty());
  EXPECT_TRUE(plat::FileExists(Folder()));
}

// A saved set reloads equal in a new session, one file per name.
TEST_F(StrategyTemplateManagerTest, SavedTemplatesReloadEqual) {
  // Holds the text of each template under its name. It is declared outside the inner block because
  // the first manager and its templates end there, and the second manager can then know them from
  // their files alone.
  std::map<std::string, std::string> before;
  {
    auto manager = MakeManager();
    auto maxShow = std::make_unique<StrategyTemplate_MaxShow>(manager.get());
    ASSERT_TRUE(maxShow->SetName("show 300"));
    maxShow->SetIntProperty("FixedQuantityToShow", 300);
    maxShow->SetDiscretionCents(0, 0.05);
    maxShow->SetAuthoredBy("B1_T1");
    auto vwap = std::make_unique<StrategyTemplate_VWAP>(manager.get());
    ASSERT_TRUE(vwap->SetName("vw.1"));
    vwap->SetDoubleProperty("PercentGoAlong", 12.5);
    // The text holds blanks, angle brackets and a second "=", so the reload proves that such a
    // value survives the split at the first "=".
    vwap->SetDescription("a = b <c>");
    for (StrategyTemplate *t :
         {static_cast<StrategyTemplate *>(maxShow.get()), static_cast<StrategyTemplate *>(vwap.get())}) {
      EXPECT_EQ(manager->SaveTemplate(*t), 0);
      // Both templates were marked by their setters; a successful save is what clears the mark.
      EXPECT_FALSE(t->m_Modified);
      std::ostringstream text;
      t->m_Properties.Write(text);
      before[t->GetName()] = text.str();
    }
    manager->AddTemplate(std::move(maxShow));
    manager->AddTemplate(std::move(vwap));
  }
  EXPECT_EQ(ReadAll(FileOf("SHOW 300")), before["SHOW 300"]);
  // Exactly two entries of whatever name: saving leaves no temporary or backup file beside the
  // templates.
  EXPECT_EQ(plat::FindFiles(Folder() + "/*").size(), 2u);

  auto manager = MakeManager();
  ASSERT_EQ(manager->LoadAllTemplates(), 0);
  ASSERT_EQ(manager->Templates().size(), 2u);
  for (const auto &[name, text] : before) {
    StrategyTemplate *loaded = manager->FindTemplate(name);
    ASSERT_NE(loaded, nullptr) << name;
    // The constructor marks every new template as modified, so loading has to clear that mark.
    // Otherwise each template would look changed right after the start.
    EXPECT_FALSE(loaded->m_Modified);
    std::ostringstream again;
    loaded->m_Properties.Write(again);
    EXPECT_EQ(again.str(), text) << name;
  }
  // The lookup ignores case but needs the whole name: "show 300" finds SHOW 300, while "SHOW"
  // below finds nothing. The casts show that $ClassName in the file chose the type of object.
  EXPECT_NE(dynamic_cast<StrategyTemplate_MaxShow *>(manager->FindTemplate("show 300")), nullptr);
  EXPECT_NE(dynamic_cast<StrategyTemplate_VWAP *>(manager->FindTemplate("Vw.1")), nullptr);
  EXPECT_EQ(manager->FindTemplate(""), nullptr);
  EXPECT_EQ(manager->FindTemplate("SHOW"), nullptr);
}

// What a file supplies overrides the kind's defaults; the defaults it lacks
// stay. Unknown keys are kept and written again.
TEST_F(StrategyTemplateManagerTest, FileOverridesDefaultsOfItsKind) {
  WriteTemplateFile("THIN.StrategyTemplate", "$$Name=THIN\r\n$ClassName=VWAP\r\nRandomizePriceCentsBelow=3\r\n"
                                             "FutureKey=x\r\n");
  auto manager = MakeManager();
  // The kind is taken from the file's $ClassName, and the object built for it brings its defaults.
  // The file's values go on top: RandomizePriceCentsBelow turns from -1 to 3, and OrderSize, which
  // the file lacks, stays 100.
  ASSERT_EQ(manager->LoadOneTemplate("THIN.StrategyTemplate"), 0);
  StrategyTemplate *t = manager->FindTemplate("thin");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_Properties.GetProperty("OrderSize").GetInt(), 100);
  EXPECT_EQ(t->m_Properties.GetProperty("RandomizePriceCentsBelow").GetInt(), 3);
  EXPECT_TRUE(IsYes(t->m_Properties.GetProperty("StrategyLogRequested")));
  EXPECT_EQ(t->m_Properties.GetProperty("FutureKey").Value, "x");
  EXPECT_FALSE(t->m_Modified);
  EXPECT_EQ(manager->LoadOneTemplate("NONE.StrategyTemplate"), -1);
}

// Bad files are skipped, logged when their kind is unknown, and the rest
// still load; a hand-edited lower-case name is found all the same.
TEST_F(StrategyTemplateManagerTest, BadFilesAreSkippedAndOthersLoad) {
  const dov::ScopedTraceLines trace;
  WriteTemplateFile("LOWER.StrategyTemplate", "$$Name=LOWER\r\n$ClassName=maxshow\r\n");
  WriteTemplateFile("NOCLASS.StrategyTemplate", "$$Name=NOCLASS\r\n");
  // The length of 6 keeps the leading zero byte in the file. The "==" line has an empty name and
  // is skipped, so the file yields no property and with that no class.
  WriteAll(Folder() + "/GARBAGE.StrategyTemplate", std::string("\0\xff\n==\n", 6));
  WriteTemplateFile("hand.StrategyTemplate", "$$Name=hand made\r\n$ClassName=MaxShow\r\n");
  WriteTemplateFile("NONAME.StrategyTemplate", "$ClassName=MaxShow\r\nFixedQuantityToShow=200\r\n");
  auto manager = MakeManager();
  // Template names are compared without regard to case, class names are not: "maxshow" is unknown
  // and gives -7.
  EXPECT_EQ(manager->LoadOneTemplate("LOWER.StrategyTemplate"), -7);
  EXPECT_TRUE(trace.Has("StrategyTemplateManager::LoadOneTemplate(\"LOWER.StrategyTemplate\") class 'maxshow' is not "
                        "known, Load of StrategyTemplate failed.."));
  // Three of the five files fail and the load still returns 0, so a caller learns of bad files
  // from the log and not from this result.
  ASSERT_EQ(manager->LoadAllTemplates(), 0);
  ASSERT_EQ(manager->Templates().size(), 2u);
  ASSERT_NE(manager->FindTemplate("Hand Made"), nullptr);
  // A file without $$Name leaves the name its constructor set, so the template is listed as TEMP
  // with the file's other settings in place.
  StrategyTemplate *noName = manager->FindTemplate("TEMP");
  ASSERT_NE(noName, nullptr);
  EXPECT_EQ(noName->m_Properties.GetProperty("FixedQuantityToShow").GetInt(), 200);
}

// A FIFO, a link to an endless device and a file past the bounds in the
// folder are refused at the start-up load; the good template loads, and a
// refused file changes nothing of a template of its name.
TEST_F(StrategyTemplateManagerTest, HostileFilesInTheFolderAreRefusedAndTheStartGoesOn) {
  const dov::ScopedTraceLines trace;
  WriteTemplateFile("GOOD.StrategyTemplate", "$$Name=GOOD\r\n$ClassName=MaxShow\r\n");
  // Opening a FIFO for reading normally waits for a writer, so a loader that opened it without
  // looking first would hang the start.
  testkit::FifoGuard fifo(Folder() + "/FIFO.StrategyTemplate");
  ASSERT_TRUE(fifo.made());
  std::filesystem::create_symlink("/dev/zero", Folder() + "/ZERO.StrategyTemplate");
  // The file bears the name GOOD on purpose. With 3 + 2000 = 2003 items it passes the bound of
  // 2000, and had its lines been merged while they were read, GOOD would now hold K0 and a
  // quantity of 900.
  std::string many = "$$Name=GOOD\r\n$ClassName=MaxShow\r\nFixedQuantityToShow=900\r\n";
  for (int i = 0; i < 2'000; ++i)
    many += "K" + std::to_string(i) + "=1\r\n";
  WriteTemplateFile("MANY.StrategyTemplate", many);
  // 300 * 1024 is 307200 bytes, above the bound of 262144.
  WriteAll(Folder() + "/HUGE.StrategyTemplate", std::string(300 * 1024, 'x'));
  auto manager = MakeManager();
  ASSERT_EQ(manager->LoadAllTemplates(), 0);
  ASSERT_EQ(manager->Templates().size(), 1u);
  ASSERT_NE(manager->FindTemplate("GOOD"), nullptr);
  // GetProperty creates K0 when it is missing, so the test looks at the value; the mere presence
  // of the key after this call would prove nothing.
  EXPECT_EQ(manager->FindTemplate("GOOD")->m_Properties.GetProperty("K0").Value, "")
      << "nothing of the refused file was kept";
  EXPECT_TRUE(trace.Has("is not a regular file."));
  EXPECT_TRUE(trace.Has("holds more than 2000 items (the bound of a strategy template)."));
  EXPECT_TRUE(trace.Has("is larger than 262144 bytes (the bound of a strategy template)."));
}

// A file named after a template loaded before it is read into that template.
TEST_F(StrategyTemplateManagerTest, FileOfALoadedNameIsReadIntoThatTemplate) {
  auto manager = MakeManager();
  auto t = std::make_unique<StrategyTemplate_MaxShow>(manager.get());
  ASSERT_TRUE(t->SetName("ONE"));
  t->SetIntProperty("FixedQuantityToShow", 100);
  t->SetIntProperty("RandomQuantityToShow_Low", 5);
  // The plain pointer is taken before the move. It stays good because moving a unique_ptr hands
  // over the object without relocating it.
  StrategyTemplate *kept = t.get();
  manager->AddTemplate(std::move(t));
  WriteTemplateFile("one.StrategyTemplate", "$$Name=ONE\r\n$ClassName=MaxShow\r\nFixedQuantityToShow=700\r\n");
  ASSERT_EQ(manager->LoadAllTemplates(), 0);
  ASSERT_EQ(manager->Templates().size(), 1u);
  EXPECT_EQ(kept->m_Properties.GetProperty("FixedQuantityToShow").GetInt(), 700);
  // The file does not mention this key, so the value set in memory survives: loading into an
  // existing template merges just as the property map does.
  EXPECT_EQ(kept->m_Properties.GetProperty("RandomQuantityToShow_Low").GetInt(), 5);
  // The setters above had marked the template; reading its file clears the mark.
  EXPECT_FALSE(kept->m_Modified);
}

TEST_F(StrategyTemplateManagerTest, AddingTheSameTemplateTwiceKeepsOneEntry) {
  auto manager = MakeManager();
  auto t = std::make_unique<StrategyTemplate_MaxShow>(manager.get());
  StrategyTemplate *raw = t.get();
  manager->AddTemplate(std::move(t));
  // A second owner of the same object is made deliberately. AddTemplate has to let go of it
  // without ending it, because the list still owns that object. A null pointer is ignored.
  manager->AddTemplate(std::unique_ptr<StrategyTemplate>(raw));
  manager->AddTemplate(nullptr);
  ASSERT_EQ(manager->Templates().size(), 1u);
  EXPECT_EQ(manager->Templates()[0].get(), raw);
}

// Saving under another template's name overwrites its file; a name that
// cannot name a file in the folder is not written anywhere.
TEST_F(StrategyTemplateManagerTest, SaveOverwritesAndRefusesUnsafeNames) {
  const dov::ScopedTraceLines trace;
  auto manager = MakeManager();
  // Neither template is added to the manager: saving needs only the template and its name, not a
  // place in the list.
  StrategyTemplate_MaxShow first(manager.get());
  ASSERT_TRUE(first.SetName("SAME"));
  first.SetIntProperty("FixedQuantityToShow", 1);
  StrategyTemplate_MaxShow second(manager.get());
  // SetName upper-cases "same", so both templates lead to one path and the later save is the one
  // found on disk.
  ASSERT_TRUE(second.SetName("same"));
  second.SetIntProperty("FixedQuantityToShow", 2);
  EXPECT_EQ(manager->SaveTemplate(first), 0);
  EXPECT_EQ(manager->SaveTemplate(second), 0);
  StrategyPropertyMap onDisk;
  ASSERT_EQ(onDisk.ReadFromFile(FileOf("SAME")), 0);
  EXPECT_EQ(onDisk.GetProperty("FixedQuantityToShow").Value, "2");

  StrategyTemplate_MaxShow unsafe(manager.get());
  // Writing Value directly goes around the checks of SetName, as a hand-edited file does, so
  // SaveTemplate has to test the name again for itself.
  unsafe.m_Properties.GetProperty("$$Name").Value = "../ESCAPE";
  EXPECT_EQ(manager->SaveTemplate(unsafe), -1);
  EXPECT_FALSE(unsafe.m_Modified);
  EXPECT_FALSE(plat::FileExists(m_env.File("ESCAPE.StrategyTemplate")));
  EXPECT_TRUE(trace.Has("name '../ESCAPE' cannot name a template file"));
}

TEST_F(StrategyTemplateManagerTest, RemoveTakesTheTemplateOutAndDeletesItsFile) {
  const dov::ScopedTraceLines trace;
  auto manager = MakeManager();
  auto t = std::make_unique<StrategyTemplate_MaxShow>(manager.get());
  ASSERT_TRUE(t->SetName("GONE"));
  StrategyTemplate &gone = *t;
  manager->AddTemplate(std::move(t));
  ASSERT_EQ(manager->SaveTemplate(gone), 0);

  // With somewhere to put it, the removed template lives on and "gone" stays usable. With nullptr
  // it would be ended and the reference would dangle.
  std::unique_ptr<StrategyTemplate> taken;
  EXPECT_EQ(manager->RemoveAndDeleteFile(gone, &taken), 0);
  EXPECT_EQ(taken.get(), &gone);
  EXPECT_TRUE(manager->Templates().empty());
  EXPECT_FALSE(plat::FileExists(FileOf("GONE")));

  // The file is missing now: the error is logged and returned.
  manager->AddTemplate(std::move(taken));
  // A failed delete does not undo the removal: the template still leaves the list and is handed
  // back, and only the result tells that no file was deleted.
  EXPECT_EQ(manager->RemoveAndDeleteFile(gone, &taken), static_cast<int>(plat::kErrorFileNotFound));
  EXPECT_TRUE(manager->Templates().empty());
  EXPECT_TRUE(trace.Has("StrategyTemplateManager::RemoveAndDeleteFile(..) Error Deleting file: "));

  // A hand-edited name that leads out of the folder deletes nothing there.
  WriteAll(m_env.File("victim.StrategyTemplate"), "x");
  taken->m_Properties.GetProperty("$$Name").Value = "../victim";
  // The template is in no list at this point, so passing nullptr ends nothing and "taken" remains
  // its owner.
  EXPECT_EQ(manager->RemoveAndDeleteFile(*taken, nullptr), static_cast<int>(plat::kErrorInvalidParameter));
  EXPECT_TRUE(plat::FileExists(m_env.File("victim.StrategyTemplate")));
}

// Every change of the set of templates refills the station's strategy lists
// once; a load of many files is one change.
TEST_F(StrategyTemplateManagerTest, TemplateSetChangesAreAnnouncedOnce) {
  plat::ManualLoop loop(m_env.clock);
  plat::SetLoop(&loop);
  // The order of these objects matters at the end of the test: they are destroyed in reverse, so
  // the template manager goes while the strategy manager and host it announces to still exist.
  FakeStrategyHost host;
  host.programFolder = m_env.path() + "/";
  StrategyManager strategies(RolesOf(host));
  StrategyTemplateManager manager(&strategies, Folder());
  WriteTemplateFile("A.StrategyTemplate", "$$Name=A\r\n$ClassName=MaxShow\r\n");
  WriteTemplateFile("B.StrategyTemplate", "$$Name=B\r\n$ClassName=VWAP\r\n");
  ASSERT_EQ(manager.LoadAllTemplates(), 0);
  // Two files were loaded and the host heard once: the loader adds quietly and announces at the
  // end.
  EXPECT_EQ(host.templateSetChanges, 1);

  auto added = std::make_unique<StrategyTemplate_MaxShow>(&manager);
  StrategyTemplate &c = *added;
  manager.AddTemplate(std::move(added));
  EXPECT_EQ(host.templateSetChanges, 2);
  manager.AddTemplate(std::unique_ptr<StrategyTemplate>(&c)); // ours already: no change
  EXPECT_EQ(host.templateSetChanges, 2);

  std::unique_ptr<StrategyTemplate> taken;
  manager.RemoveAndDeleteFile(*manager.FindTemplate("A"), &taken);
  EXPECT_EQ(host.templateSetChanges, 3);
  // This changes no template, but it affects what the strategy lists show, so it is announced in
  // the same way.
  manager.SetHideAwayBranchStrategies(true);
  EXPECT_EQ(host.templateSetChanges, 4);
  // Saving changes no list.
  manager.SaveTemplate(c);
  EXPECT_EQ(host.templateSetChanges, 4);
}

TEST_F(StrategyTemplateManagerTest, MaxShowTemplateBuildsARegisteredMaxShowStrategy) {
  plat::ManualLoop loop(m_env.clock);
  plat::SetLoop(&loop);
  FakeStrategyHost host;
  host.programFolder = m_env.path() + "/";
  StrategyManager strategies(RolesOf(host));
  StrategyTemplateManager manager(&strategies, Folder());
  StrategyTemplate_MaxShow maxShow(&manager);
  ASSERT_TRUE(maxShow.SetName("SHOW"));
  std::unique_ptr<Strategy> strategy = maxShow.CreateStrategy();
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetStrategyType(), 2);
  EXPECT_EQ(strategy->m_TemplateName, "SHOW");
  // The strategy manager lists plain pointers and the caller's unique_ptr is the owner. The
  // template was never added to its manager, which serves here just as the way to the strategy
  // manager.
  EXPECT_EQ(strategies.GetStrategies(), std::vector<Strategy *>{strategy.get()});
}

TEST_F(StrategyTemplateManagerTest, VwapTemplateBuildsARegisteredVwapStrategy) {
  plat::ManualLoop loop(m_env.clock);
  plat::SetLoop(&loop);
  FakeStrategyHost host;
  host.programFolder = m_env.path() + "/";
  StrategyManager strategies(RolesOf(host));
  StrategyTemplateManager manager(&strategies, Folder());
  StrategyTemplate_VWAP vwap(&manager);
  ASSERT_TRUE(vwap.SetName("SLOW"));
  std::unique_ptr<Strategy> strategy = vwap.CreateStrategy();
  ASSERT_NE(strategy, nullptr);
  EXPECT_NE(dynamic_cast<Strategy_VWAP *>(strategy.get()), nullptr);
  // The strategy keeps the name of the template it came from as text.
  EXPECT_EQ(strategy->m_TemplateName, "SLOW");
  EXPECT_EQ(strategies.GetStrategies(), std::vector<Strategy *>{strategy.get()});
  // Ending a strategy takes it off the strategy manager's list, so no pointer to it is left there.
  // The strategy must therefore end before the manager does.
  strategy.reset();
  EXPECT_TRUE(strategies.GetStrategies().empty());
}

} // namespace
} // namespace qel

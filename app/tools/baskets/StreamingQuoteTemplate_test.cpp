/*
 * Checks the stored line, the collection, the editor rules and the manager, mostly against a
 * settings store in memory that can be told to refuse writes. Store puts lines straight into that
 * store, so they reach the collection only through LoadAll, which Open calls before it builds a
 * manager. The manager tests share one scripted object that stands for the prompts, the editor and
 * the open windows; its editor function decides whether a run saves or cancels. One test goes
 * through the real settings functions to show that templates outlast their collection.
 */
#include "app/tools/baskets/StreamingQuoteTemplate.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/baskets/StreamingQuoteManager.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The settings file in memory: a written empty value stays as a key.
class MemoryTemplateSettings : public StreamingQuoteTemplateSettings {
public:
  // The default is returned only for a key that was never written. A key with an empty value gives
  // the empty value, which is the state a removed template leaves behind.
  std::string GetIniString(const std::string &section, const std::string &key,
                           const std::string &defaultValue) override {
    const auto found = values.find({section, key});
    return found == values.end() ? defaultValue : found->second;
  }
  bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) override {
    // Refuses before anything is stored or counted, so a test can show that a failed write left
    // both the values and the counter as they were.
    if (failWrites)
      return false;
    values[{section, key}] = value;
    ++writes;
    return true;
  }
  // Creates the key with an empty value when it is missing, so a test that asks whether a key
  // exists has to call Has first. It also goes around failWrites and the counter.
  std::string &Line(const std::string &key) { return values[{kStreamingQuoteTemplateSection, key}]; }
  bool Has(const std::string &key) const { return values.count({kStreamingQuoteTemplateSection, key}) != 0; }

  std::map<std::pair<std::string, std::string>, std::string> values;
  bool failWrites = false;
  // Counts accepted writes only.
  int writes = 0;
};

// The six offsets of levels 2 to 4 as Format writes them when they are unset, with the trailing
// comma so that it can be joined into a whole line.
constexpr const char *kUnsetLevels = "-1.000000,-1.000000,-1.000000,-1.000000,-1.000000,-1.000000,";

// Levels left out of the braces keep their default, which is unset: offsets of -1 and sizes of 0.
StreamingQuoteTemplate MakeTemplate(const std::string &key, const std::string &name, StreamingQuoteLevels levels,
                                    int32_t cents) {
  StreamingQuoteTemplate quoteTemplate(key);
  quoteTemplate.m_strName = name;
  quoteTemplate.m_levels = levels;
  quoteTemplate.m_nNeverImproveCents = cents;
  return quoteTemplate;
}

// A form the rules accept: the basic level only.
StreamingQuoteTemplateForm BasicForm(const std::string &name = "Tight") {
  StreamingQuoteTemplateForm form;
  form.description = name;
  // Amounts have two decimals because that is how the editor shows them again, which lets a saved
  // form be compared with the one that was typed.
  form.levels[0] = {"0.05", "0.07", "500", "600"};
  for (size_t level = 1; level < 4; ++level)
    form.levels[level] = {"", "", "0", "0"};
  return form;
}

// The form with levels 2 to 4 populated, each above the one before.
StreamingQuoteTemplateForm FourLevelForm(const std::string &name = "Tight") {
  StreamingQuoteTemplateForm form = BasicForm(name);
  // Both sides rise strictly from level to level, as the rules ask, and level 4 uses the largest
  // size allowed, 75000.
  form.levels[1] = {"0.10", "0.12", "1000", "1000"};
  form.levels[2] = {"0.20", "0.22", "2000", "2000"};
  form.levels[3] = {"0.30", "0.32", "75000", "75000"};
  return form;
}

// ---- the stored line ----

TEST(StreamingQuoteTemplateLine, FormatsTwentyTwoFieldsAndReadsBackTheSameTemplate) {
  // One level is given, so fields 4 to 9 are expected as -1.000000 and the cents field as -1, the
  // stored form of no limit.
  const StreamingQuoteTemplate basicOnly = MakeTemplate("Template3", "Tight", {{{0.05, 0.07, 500, 600}}}, -1);
  EXPECT_EQ(basicOnly.Format(),
            std::string("Tight,0.050000,0.070000,") + kUnsetLevels + "0.000000,0.000000,500,600,0,0,0,0,0,0,0,0,-1,");
  // Uses 0 where it is a real value: a bid offset at fair value and a limit of 0 cents. Both have
  // to stay distinct from the -1 of an unset one.
  const StreamingQuoteTemplate full = MakeTemplate(
      "Template4", "Wide 4",
      {{{0, 0.01, 100, 200}, {0.1, 0.2, 300, 400}, {0.25, 0.5, 500, 600}, {1.125, 2.75, 75000, 70000}}}, 0);
  EXPECT_EQ(full.Format(), "Wide 4,0.000000,0.010000,0.100000,0.200000,0.250000,0.500000,1.125000,2.750000,"
                           "0.000000,0.000000,100,200,300,400,500,600,75000,70000,0,0,0,");

  for (const StreamingQuoteTemplate *written : {&basicOnly, &full}) {
    // Built with the same key because the comparison includes the key, and Load does not set it.
    StreamingQuoteTemplate read(written->m_strKey);
    EXPECT_EQ(read.Load(written->Format()), 0);
    EXPECT_EQ(read, *written);
  }
}

TEST(StreamingQuoteTemplateLine, ReadsWhatItReachesAndRefusesBadNumbers) {
  dov::ScopedTraceLines trace;
  // Longer than the 511 characters that are read, so the cut falls inside the name and none of the
  // numbers after it is seen.
  const std::string longName(600, 'x');
  struct Case {
    std::string line;
    std::string name;
    StreamingQuoteLevels levels;
    int32_t cents;
    // Whether reading the line has to add a line to the trace, which is the case when a number is
    // refused.
    bool logged;
  };
  const StreamingQuoteLevels unset{};
  // The row with "abc" puts a bad text into fields 2, 3, 4, 12, 13, 14 and 22. Each of them is
  // refused by itself and leaves its cleared value, while the name is still read. The row with
  // "extra" shows that blanks around a size are accepted and that text after field 22 is ignored.
  const Case cases[] = {
      {"", "", unset, -1, false},
      {"Short,0.5", "Short", {{{0.5, -1, 0, 0}}}, -1, false},
      // Empty fields keep their cleared values; reserved fields are never read.
      {"N,,0.25,,,,,,,junk,junk,,700,,,,,,,x,x,,", "N", {{{-1, 0.25, 0, 700}}}, -1, false},
      {"Name that is longer than thirty-one characters,1,2",
       "Name that is longer than thirty",
       {{{1, 2, 0, 0}}},
       -1,
       false},
      // Only 511 characters of the line are read.
      {longName + ",1,2,3,4,5,6,7,8,0,0,100,100,100,100,100,100,100,100,0,0,5,", std::string(31, 'x'), unset, -1,
       false},
      {"N,abc,1e5,0x10,,,,,,,,-100,99999999999,12.5,,,,,,,,-2,", "N", unset, -1, true},
      {"N,-1.000000,-0.5,,,,,,,,,100 , 200,,,,,,,,,7,,extra,fields", "N", {{{-1, -0.5, 100, 200}}}, 7, false},
      // The line is a C text: a zero character ends it.
      {std::string("Z\0ero,1,2", 9), "Z", unset, -1, false},
  };
  for (const Case &c : cases) {
    StreamingQuoteTemplate read("Template1");
    // Old values are set first, so a Load that failed to clear them would show in the comparison.
    read.m_strName = "old";
    read.m_nNeverImproveCents = 40;
    const auto before = trace.Lines().size();
    EXPECT_EQ(read.Load(c.line), 0) << c.line;
    EXPECT_EQ(read, MakeTemplate("Template1", c.name, c.levels, c.cents)) << c.line;
    // Load also writes a level 4 line on entry; the rows that expect no log line hold only as long
    // as that one stays out of the trace.
    EXPECT_EQ(trace.Lines().size() > before, c.logged) << c.line;
  }
  EXPECT_TRUE(trace.Has("streaming quote template size \"-100\" refused"));

  // A null line gives -1 and still clears the template: just the key is left, which equals a newly
  // made one.
  StreamingQuoteTemplate none = MakeTemplate("Template2", "N", {{{1, 2, 100, 100}}}, 3);
  EXPECT_EQ(none.Load(nullptr), -1);
  EXPECT_EQ(none, StreamingQuoteTemplate("Template2"));
}

TEST(StreamingQuoteTemplateLine, SaveNeverWritesALineHalfOrWithoutKey) {
  dov::ScopedTraceLines trace;
  MemoryTemplateSettings settings;
  StreamingQuoteTemplate quoteTemplate("Template0");
  // With an empty name the line takes 122 characters, so a name of 133 fills the 255 exactly. Save
  // looks at the length of the line and not at the editor's limit of 31 for a name.
  const size_t room = kStreamingQuoteTemplateLineRoom - quoteTemplate.Format().size();
  quoteTemplate.m_strName = std::string(room, 'n');
  ASSERT_TRUE(quoteTemplate.Save(settings));
  EXPECT_EQ(settings.Line("Template0").size(), kStreamingQuoteTemplateLineRoom);

  // One character too many, a line end, a zero character and a missing key, one for each check
  // that Save makes before writing. The explicit length of 9 keeps the zero and the text after it
  // in the name.
  const std::pair<std::string, std::string> refused[] = {
      {"Template0", std::string(room + 1, 'm')},
      {"Template0", "two\nlines"},
      {"Template0", std::string("zero\0char", 9)},
      {"", "no key"},
  };
  for (const auto &[key, name] : refused) {
    StreamingQuoteTemplate bad(key);
    bad.m_strName = name;
    EXPECT_FALSE(bad.Save(settings)) << name;
  }
  // Still the one write from above, so none of the refused templates reached the settings.
  EXPECT_EQ(settings.writes, 1);
  EXPECT_TRUE(trace.Has("longer than 255: not written"));

  // The template is the one that was saved before, so the failed write is the only reason left for
  // false.
  settings.failWrites = true;
  EXPECT_FALSE(quoteTemplate.Save(settings));
}

// ---- the collection ----

class StreamingQuoteTemplatesTest : public ::testing::Test {
protected:
  // Templates with the given numbers, named "T<number>".
  void Store(std::initializer_list<int> numbers) {
    for (int number : numbers) {
      const std::string key = "Template" + std::to_string(number);
      // Writes the line directly, without Save, so the collection knows nothing of it until
      // LoadAll runs. A line already under the key is replaced.
      m_settings.Line(key) = MakeTemplate(key, "T" + std::to_string(number), {{{0.05, 0.07, 500, 600}}}, -1).Format();
    }
  }
  void StoreAll() {
    for (int number = 0; number < kMaxStreamingQuoteTemplates; ++number)
      Store({number});
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto &entry : m_templates.Templates())
      keys.push_back(entry.first);
    return keys;
  }

  // Declared before the collection, which keeps a reference to it: it is made first and destroyed
  // last.
  MemoryTemplateSettings m_settings;
  StreamingQuoteTemplateCollection m_templates{m_settings};
};

TEST_F(StreamingQuoteTemplatesTest, LoadAllReadsTheTwentyKeysInByteOrderAndSkipsEmptyValues) {
  // Stored out of order to show that the order of the keys comes from the map.
  Store({2, 10, 19, 0});
  m_settings.Line("Template5") = "";
  // The number 20 lies past the last key that LoadAll asks for, 19, so this line is not counted:
  // four are read.
  m_settings.Line("Template20") = "Beyond,1,2,";
  EXPECT_EQ(m_templates.LoadAll(), 4);
  // Keys are compared character by character, and the "1" of "Template10" comes before the "2" of
  // "Template2".
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Template0", "Template10", "Template19", "Template2"}));
  EXPECT_EQ(m_templates.Find("Template10")->m_strName, "T10");
  EXPECT_EQ(m_templates.Find("Template5"), nullptr);

  // Loading again reads into the registered templates.
  StreamingQuoteTemplate *first = m_templates.Find("Template2");
  m_settings.Line("Template2") = "Renamed,1,2,";
  EXPECT_EQ(m_templates.LoadAll(), 4);
  // The same address after the second load, with the new name in it: code that holds a template
  // sees the reload.
  EXPECT_EQ(m_templates.Find("Template2"), first);
  EXPECT_EQ(first->m_strName, "Renamed");
}

TEST_F(StreamingQuoteTemplatesTest, AddKeepsTheRegisteredTemplateAndRefusesOneWithoutKey) {
  dov::ScopedTraceLines trace;
  StreamingQuoteTemplate *added = m_templates.Add(std::make_unique<StreamingQuoteTemplate>("Template7"));
  ASSERT_NE(added, nullptr);
  auto second = std::make_unique<StreamingQuoteTemplate>("Template7");
  second->m_strName = "second";
  // The key is taken, so Add returns the first template and the second one is destroyed.
  EXPECT_EQ(m_templates.Add(std::move(second)), added);
  // The name is still empty, so nothing of the second template was copied into the first.
  EXPECT_EQ(added->m_strName, "");
  // Null comes back both for a template without a key and for a null pointer, and neither changes
  // the count.
  EXPECT_EQ(m_templates.Add(std::make_unique<StreamingQuoteTemplate>()), nullptr);
  EXPECT_EQ(m_templates.Add(nullptr), nullptr);
  EXPECT_EQ(m_templates.Count(), 1u);
  EXPECT_TRUE(trace.Has("has no key: dropped"));
}

TEST_F(StreamingQuoteTemplatesTest, FreeKeysAndRemovalLeaveAnEmptyValueThatTheNextStartSkips) {
  EXPECT_EQ(m_templates.GetFreeKey(), "Template0");
  // Puts 20 lines into the settings only; the keys count as used after the LoadAll below.
  StoreAll();
  EXPECT_EQ(m_templates.LoadAll(), 20);
  EXPECT_EQ(m_templates.GetFreeKey(), "");

  EXPECT_TRUE(m_templates.Remove("Template13"));
  EXPECT_TRUE(m_templates.Remove("Template4"));
  EXPECT_TRUE(m_templates.Remove("Template4")); // nothing left to remove
  // Both 13 and 4 are free now, and the smallest number is the one offered.
  EXPECT_EQ(m_templates.GetFreeKey(), "Template4");
  // Has is asked before Line, because Line would create the key and make this check pass by
  // itself.
  EXPECT_TRUE(m_settings.Has("Template4"));
  EXPECT_EQ(m_settings.Line("Template4"), "");

  // A second collection over the same settings plays the next start: 20 lines less the two emptied
  // ones gives 18.
  StreamingQuoteTemplateCollection nextStart(m_settings);
  EXPECT_EQ(nextStart.LoadAll(), 18);
  EXPECT_EQ(nextStart.Find("Template13"), nullptr);

  // A removal the file did not take keeps the template.
  m_settings.failWrites = true;
  EXPECT_FALSE(m_templates.Remove("Template2"));
  EXPECT_NE(m_templates.Find("Template2"), nullptr);
}

TEST(StreamingQuoteTemplateSettingsFile, TemplatesSurviveARestart) {
  testkit::StationEnv env;
  // The real settings class, which passes on to the dov functions, in place of the one in memory.
  IniStreamingQuoteTemplateSettings settings;
  StreamingQuoteTemplateCollection templates(settings);
  // The collection is empty, so this becomes "Template0" and the next one "Template1", the key
  // removed below.
  StreamingQuoteTemplate *saved = SaveStreamingQuoteTemplateForm(FourLevelForm(), templates, nullptr).saved;
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(SaveStreamingQuoteTemplateForm(BasicForm("Other"), templates, nullptr).saved);
  ASSERT_TRUE(templates.Remove("Template1"));
  // Read past the settings class, to show the section and key under which the line is found.
  EXPECT_EQ(dov::GetIniString("StreamingQuoteTemplate", "Template0", ""), saved->Format());

  StreamingQuoteTemplateCollection restarted(settings);
  EXPECT_EQ(restarted.LoadAll(), 1);
  ASSERT_NE(restarted.Find("Template0"), nullptr);
  // Whole templates are compared, so the amounts have to survive being written with six decimals
  // and read again.
  EXPECT_EQ(*restarted.Find("Template0"), *saved);
}

// ---- the editor ----

TEST(StreamingQuoteTemplateEditor, FillsTheFieldsOfATemplate) {
  EXPECT_EQ(FillStreamingQuoteTemplateForm(nullptr), StreamingQuoteTemplateForm{});

  // One template as levels and cents, with the texts and the check box state that the editor
  // should show for it.
  struct Case {
    StreamingQuoteLevels levels;
    int32_t cents;
    std::array<std::array<std::string, 4>, 4> shown;
    bool checked;
    std::string centsText;
  };
  // In the first row the basic bid of 0 has no size and is shown blank. In the second it has size
  // 500 and is shown as "0", while the 0 on level 2 stays blank whatever its size. Level 4 there
  // has amounts but no sizes and still shows both amounts. A limit of 0 cents checks the box, -1
  // leaves it unchecked with no text.
  const Case cases[] = {
      {{{{0, 0.07, 0, 600}, {0.1, 0.2, 300, 400}}},
       -1,
       {{{"", "0.07", "0", "600"}, {"0.10", "0.20", "300", "400"}, {"", "", "0", "0"}, {"", "", "0", "0"}}},
       false,
       ""},
      // The basic level shows a zero amount when its side has a size.
      {{{{0, -1, 500, 0}, {0, 0.5, 0, 100}, {-1, -1, 0, 0}, {1.125, 12345678.5, 0, 0}}},
       0,
       {{{"0", "", "500", "0"}, {"", "0.50", "0", "100"}, {"", "", "0", "0"}, {"1.125", "12345678.50", "0", "0"}}},
       true,
       "0"},
  };
  for (const Case &c : cases) {
    const StreamingQuoteTemplate quoteTemplate = MakeTemplate("Template0", "Desc", c.levels, c.cents);
    const StreamingQuoteTemplateForm form = FillStreamingQuoteTemplateForm(&quoteTemplate);
    EXPECT_EQ(form.description, "Desc");
    EXPECT_EQ(form.levels, c.shown);
    EXPECT_EQ(form.neverImprove, c.checked);
    EXPECT_EQ(form.neverImproveCents, c.centsText);
  }
}

TEST(StreamingQuoteTemplateEditor, ValidationStopsAtTheFirstFaultInItsOrder) {
  MemoryTemplateSettings settings;
  StreamingQuoteTemplateCollection templates(settings);
  // Two registered templates: one whose name the form may not take, and the one being edited,
  // which may keep its own.
  StreamingQuoteTemplate *other = templates.Add(std::make_unique<StreamingQuoteTemplate>("Template0"));
  other->m_strName = "Taken";
  StreamingQuoteTemplate *editing = templates.Add(std::make_unique<StreamingQuoteTemplate>("Template1"));
  editing->m_strName = "Mine";

  using Change = std::function<void(StreamingQuoteTemplateForm &)>;
  using F = StreamingQuoteFormFault;
  // Changes a single field. The capture is by value because the returned function runs later,
  // after this call has ended.
  const auto set = [](size_t level, size_t field, const char *text) -> Change {
    return [=](StreamingQuoteTemplateForm &form) { form.levels[level][field] = text; };
  };
  // Applies the first change and then the second. The order matters when the first one is full,
  // which replaces the whole form and would wipe out a change made before it.
  const auto both = [](Change a, Change b) -> Change {
    return [=](StreamingQuoteTemplateForm &form) {
      a(form);
      b(form);
    };
  };
  const auto level = [](size_t index, std::array<std::string, 4> values) -> Change {
    return [=](StreamingQuoteTemplateForm &form) { form.levels[index] = values; };
  };
  const auto describe = [](std::string text) -> Change {
    return [=](StreamingQuoteTemplateForm &form) { form.description = text; };
  };
  const auto improve = [](bool checked, const char *cents) -> Change {
    return [=](StreamingQuoteTemplateForm &form) {
      form.neverImprove = checked;
      form.neverImproveCents = cents;
    };
  };
  const Change none = [](StreamingQuoteTemplateForm &) {};
  // Keeps the description the form already has, so the name stays "Mine" and does not count as a
  // duplicate.
  const Change full = [](StreamingQuoteTemplateForm &form) { form = FourLevelForm(form.description); };
  // Holds the shared message; at puts in the control of the amount that is expected to fail.
  const F increase{"Levels must increase in value.", 0};
  const auto at = [](F fault, int32_t focus) { return F{fault.message, focus}; };

  struct Case {
    const char *what;
    Change change;
    std::optional<F> fault;
  };
  // Rows with two faults fix the order of the rules. An empty description wins over a size of 150,
  // and a partly filled level 2 is reported as missing a value and not as skipped. In "round lot
  // before maximum" the bid of 75100 is a round lot, so it fails on the limit before the offer of
  // 150 is looked at. The size 4294967300 is 4 more than 32 bits can hold and must be refused, not
  // wrapped to 4.
  const Case cases[] = {
      {"basic level", none, std::nullopt},
      {"four levels", full, std::nullopt},
      {"no description", describe(""), F{"Please enter a Description.", 1711}},
      {"no description before a bad size", both(describe(""), set(0, 2, "150")),
       F{"Please enter a Description.", 1711}},
      {"comma", describe("a,b"), F{"Commas are not allowed in the Description.", 1711}},
      {"31 characters", describe(std::string(31, 'd')), std::nullopt},
      {"32 characters", describe(std::string(32, 'd')),
       F{"The Description may not be longer than 31 characters.", 1711}},
      {"another's name", describe("Taken"),
       F{"Duplicate Template Descriptions not allowed.  Please use a unique Template Description.", 1711}},
      {"own name", describe("Mine"), std::nullopt},
      {"basic offer size 0", set(0, 3, "0"), F{"Please enter a Basic Quote.", 0}},
      {"basic bid amount empty", set(0, 0, ""), F{"Please enter a Basic Quote.", 0}},
      {"basic offer amount blank", set(0, 1, "  "), F{"Please enter a Basic Quote.", 0}},
      {"basic bid size empty", set(0, 2, ""), F{"Please enter a Basic Quote.", 0}},
      {"basic amounts zero", both(set(0, 0, "0"), set(0, 1, "0")), std::nullopt},
      {"level 2 bid size only", set(1, 2, "200"), F{"Missing value for Level 2.", 0}},
      {"level 3 bid size only", set(2, 2, "200"), F{"Missing value for Level 3.", 0}},
      {"level 4 offer amount only", set(3, 1, "0.5"), F{"Missing value for Level 4.", 0}},
      {"level 2 partial before level 3 skip", both(full, set(1, 3, "0")), F{"Missing value for Level 2.", 0}},
      {"level 2 skipped", both(full, level(1, {"", "", "0", "0"})),
       F{"Once a level has been skipped, subsequent levels may not be populated.", 0}},
      {"level 3 skipped", both(full, level(2, {"0", "0", "", ""})),
       F{"Once a level has been skipped, subsequent levels may not be populated.", 0}},
      {"level 4 empty", both(full, level(3, {"", "", "0", "0"})), std::nullopt},
      {"level 2 equals level 1", level(1, {"0.05", "0.07", "100", "100"}), at(increase, 2806)},
      {"level 2 offer equals level 1", level(1, {"0.06", "0.07", "100", "100"}), at(increase, 2802)},
      {"level 4 bid below level 3", both(full, set(3, 0, "0.19")), at(increase, 2808)},
      {"level 3 offer equals level 2", both(full, set(2, 1, "0.12")), at(increase, 2803)},
      {"bid 150", set(0, 2, "150"), F{"Bid size must be a round lot.", 2792}},
      {"offer 150", set(0, 3, "150"), F{"Ask size must be a round lot.", 2793}},
      {"bid 75100", set(0, 2, "75100"), F{"Size exceeds maximum.", 2792}},
      {"level 2 offer 75100", both(full, set(1, 3, "75100")), F{"Size exceeds maximum.", 2794}},
      {"round lot before maximum", both(set(0, 2, "75100"), set(0, 3, "150")), F{"Size exceeds maximum.", 2792}},
      {"level 4 sizes 75000", full, std::nullopt},
      {"checked without cents", improve(true, ""), F{"Missing value to Never Improve By More Than.", 0}},
      {"checked with cents", improve(true, "3"), std::nullopt},
      {"checked with zero cents", improve(true, " 0 "), std::nullopt},
      {"unchecked ignores cents", improve(false, "junk"), std::nullopt},
      {"negative cents", improve(true, "-1"), F{"Please enter a number of cents of 0 or more.", 2812}},
      {"cents past their type", improve(true, "3000000000"), F{"Please enter a number of cents of 0 or more.", 2812}},
      {"amount not a number", set(0, 1, "0.07x"), F{"Please enter an amount from 0 to 99999999.99.", 2791}},
      {"negative amount", set(0, 0, "-0.05"), F{"Please enter an amount from 0 to 99999999.99.", 2790}},
      {"amount too large", both(full, set(3, 1, "100000000")),
       F{"Please enter an amount from 0 to 99999999.99.", 2804}},
      {"largest amount", both(full, set(3, 1, "99999999.99")), std::nullopt},
      {"negative size", set(0, 2, "-100"), F{"Please enter a size from 0 to 75000.", 2792}},
      {"size with exponent", set(2, 3, "1e3"), F{"Please enter a size from 0 to 75000.", 2795}},
      {"size past its type", set(1, 2, "4294967300"), F{"Please enter a size from 0 to 75000.", 2798}},
  };
  dov::ScopedTraceLines trace;
  for (const Case &c : cases) {
    // Each case starts from a fresh valid form under the edited template's own name, so its change
    // is the only source of a fault.
    StreamingQuoteTemplateForm form = BasicForm("Mine");
    c.change(form);
    EXPECT_EQ(ValidateStreamingQuoteTemplateForm(form, templates, editing), c.fault) << c.what;
  }
  EXPECT_TRUE(trace.Has("streaming quote template size \"-100\" refused"));
}

TEST(StreamingQuoteTemplateEditor, SavingCreatesUpdatesOrRefusesWithoutChangingAnything) {
  MemoryTemplateSettings settings;
  StreamingQuoteTemplateCollection templates(settings);

  // None: a new template under the free key; a level without both sizes is
  // stored unset.
  StreamingQuoteTemplateForm form = BasicForm();
  // Two of the four numbers are non-zero, so the level counts as partial. That rule runs before
  // the one for skipped levels, although level 2 is empty as well.
  form.levels[2] = {"0.4", "0.5", "0", "0"}; // refused as a partial level...
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(form, templates, nullptr).fault,
            (StreamingQuoteFormFault{"Missing value for Level 3.", 0}));
  EXPECT_EQ(templates.Count(), 0u);
  // Neither the collection nor the settings were touched by the refused form.
  EXPECT_EQ(settings.writes, 0);
  form = BasicForm();
  const StreamingQuoteTemplateSave created = SaveStreamingQuoteTemplateForm(form, templates, nullptr);
  ASSERT_FALSE(created.fault);
  ASSERT_NE(created.saved, nullptr);
  EXPECT_EQ(created.saved, templates.Find("Template0"));
  // Levels 2 to 4 were typed as blanks and zeros and are stored as unset, equal to levels that
  // were never given.
  EXPECT_EQ(*created.saved, MakeTemplate("Template0", "Tight", {{{0.05, 0.07, 500, 600}}}, -1));
  EXPECT_EQ(settings.Line("Template0"),
            std::string("Tight,0.050000,0.070000,") + kUnsetLevels + "0.000000,0.000000,500,600,0,0,0,0,0,0,0,0,-1,");
  // What the editor shows again is what was typed.
  EXPECT_EQ(FillStreamingQuoteTemplateForm(created.saved), form);

  // A held template with a key is updated in place.
  StreamingQuoteTemplateForm changed = FourLevelForm();
  changed.neverImprove = true;
  changed.neverImproveCents = "2";
  // The form still carries the name "Tight", which is allowed because the template that owns it is
  // the one being edited.
  const StreamingQuoteTemplateSave updated = SaveStreamingQuoteTemplateForm(changed, templates, created.saved);
  ASSERT_FALSE(updated.fault);
  // The same address and still one template: the update wrote into the registered object, so
  // pointers to it stay valid.
  EXPECT_EQ(updated.saved, created.saved);
  EXPECT_EQ(templates.Count(), 1u);
  EXPECT_EQ(created.saved->m_nNeverImproveCents, 2);
  EXPECT_EQ(FillStreamingQuoteTemplateForm(created.saved), changed);

  // A pasted copy (no key) becomes a new template; the copy is the caller's.
  std::unique_ptr<StreamingQuoteTemplate> copy = created.saved->MakeCopy();
  EXPECT_EQ(copy->m_strKey, "");
  // MakeCopy keeps the name, so it is cleared here to make the first save fail on the missing
  // description.
  copy->m_strName.clear();
  StreamingQuoteTemplateForm pasted = FillStreamingQuoteTemplateForm(copy.get());
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(pasted, templates, copy.get()).fault->message,
            "Please enter a Description.");
  pasted.description = "Tight";
  // The name belongs to the source of the copy. The copy is not registered, so the exception for
  // the edited template does not help it.
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(pasted, templates, copy.get()).fault->focus, kSqtDescriptionId);
  pasted.description = "Pasted";
  const StreamingQuoteTemplateSave fromCopy = SaveStreamingQuoteTemplateForm(pasted, templates, copy.get());
  ASSERT_FALSE(fromCopy.fault);
  // "Template0" is in use, so the copy gets the next number.
  EXPECT_EQ(fromCopy.saved->m_strKey, "Template1");
  EXPECT_EQ(fromCopy.saved->m_levels, created.saved->m_levels);
  // The caller's copy still has no key: saving registered a new object and left the copy alone.
  EXPECT_EQ(copy->m_strKey, "");

  // A write the file refuses changes nothing.
  const StreamingQuoteTemplate before = *created.saved;
  settings.failWrites = true;
  const StreamingQuoteFormFault notSaved{"The template could not be saved.", 0};
  // The form itself is valid, so the fault can only come from the write.
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(BasicForm("Changed"), templates, created.saved).fault, notSaved);
  EXPECT_EQ(*created.saved, before);
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(BasicForm("New"), templates, nullptr).fault, notSaved);
  EXPECT_EQ(templates.Count(), 2u);
  settings.failWrites = false;

  // No free key: refused with the maximum message.
  for (int number = 2; number < kMaxStreamingQuoteTemplates; ++number)
    ASSERT_TRUE(templates.Add(std::make_unique<StreamingQuoteTemplate>("Template" + std::to_string(number))));
  // All 20 keys are registered by now. The form has a unique name and passes the rules, so the
  // refusal comes from the missing free key.
  EXPECT_EQ(SaveStreamingQuoteTemplateForm(BasicForm("One more"), templates, nullptr).fault,
            (StreamingQuoteFormFault{kStreamingQuoteTemplateMaximumText, 0}));
}

// ---- the manager ----

class ScriptedManagerPorts : public StreamingQuoteManagerPrompts,
                             public StreamingQuoteTemplateEditorRunner,
                             public StreamingQuoteWindowList {
public:
  // What the editor was given, noted as values when it was called, since the template may be gone
  // by the time a test looks.
  struct EditorRun {
    std::string key;
    std::string name;
    // Whether the template was one of the collection's own or a loose copy.
    bool registered = false;
  };

  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool RunTemplateEditor(StreamingQuoteTemplate *quoteTemplate) override {
    // A null template, which stands for creating a new one, is noted as "(none)" to keep it apart
    // from a copy with an empty key.
    runs.push_back(quoteTemplate ? EditorRun{quoteTemplate->m_strKey, quoteTemplate->m_strName,
                                             templates && templates->Holds(quoteTemplate)}
                                 : EditorRun{"(none)", "", false});
    // With no editor function set the run counts as cancelled.
    return editor ? editor(quoteTemplate) : false;
  }
  void RefreshTemplateLists() override { ++refreshes; }
  int32_t CountTemplateUse(const StreamingQuoteTemplate *quoteTemplate) const override {
    // Templates not listed count as unused, so a test names only those it wants kept from
    // deletion.
    const auto found = inUse.find(quoteTemplate);
    return found == inUse.end() ? 0 : found->second;
  }

  // Saves the form under the given description, as the editor's "&Save".
  std::function<bool(StreamingQuoteTemplate *)> SaveAs(const std::string &description) {
    return [this, description](StreamingQuoteTemplate *quoteTemplate) {
      // An existing template or a pasted copy keeps its levels and cents and changes only its
      // description; for none, the valid basic form is used.
      StreamingQuoteTemplateForm form =
          quoteTemplate ? FillStreamingQuoteTemplateForm(quoteTemplate) : BasicForm(description);
      form.description = description;
      // Goes through the real save, so the collection and the settings change as they would from
      // the editor. True stands for closing with OK.
      return !SaveStreamingQuoteTemplateForm(form, *templates, quoteTemplate).fault;
    };
  }

  // Set by the fixture's constructor; the functions made by SaveAs need it.
  StreamingQuoteTemplateCollection *templates = nullptr;
  std::function<bool(StreamingQuoteTemplate *)> editor;
  std::vector<std::string> messages;
  std::vector<EditorRun> runs;
  int refreshes = 0;
  // Uses per template, by address.
  std::map<const StreamingQuoteTemplate *, int32_t> inUse;
};

class StreamingQuoteManagerTest : public StreamingQuoteTemplatesTest {
protected:
  // The collection belongs to the base fixture and so exists before this body runs.
  StreamingQuoteManagerTest() { m_ports.templates = &m_templates; }

  std::unique_ptr<StreamingQuoteManagerCore> Open() {
    // Lines have to be stored before Open is called; later ones need another LoadAll and FillList
    // to show up as rows.
    m_templates.LoadAll();
    // The one scripted object is passed three times, once for each of its interfaces. The manager
    // is used while the fixture, and with it m_ports, is alive.
    return std::make_unique<StreamingQuoteManagerCore>(m_templates, m_ports, m_ports, m_ports);
  }
  static std::vector<std::string> RowKeys(const StreamingQuoteManagerCore &manager) {
    std::vector<std::string> keys;
    for (const StreamingQuoteManagerRow &row : manager.GetRows())
      keys.push_back(row.key);
    return keys;
  }
  static size_t RowOf(const StreamingQuoteManagerCore &manager, const std::string &key) {
    for (size_t index = 0; index < manager.GetRows().size(); ++index)
      if (manager.GetRows()[index].key == key)
        return index;
    // Marks the test as failed but lets it go on with row 0, so checks that follow may fail for
    // this reason too.
    ADD_FAILURE() << key;
    return 0;
  }

  ScriptedManagerPorts m_ports;
};

TEST_F(StreamingQuoteManagerTest, RowsHoldKeyAndNameInKeyOrderWithTheCount) {
  Store({2, 10, 1});
  const auto manager = Open();
  // The rows come in key order, so "Template10" is second although its number is the largest.
  // Tests therefore look rows up by key once there are two-digit numbers.
  EXPECT_EQ(manager->GetRows(),
            (std::vector<StreamingQuoteManagerRow>{{"Template1", "T1", m_templates.Find("Template1")},
                                                   {"Template10", "T10", m_templates.Find("Template10")},
                                                   {"Template2", "T2", m_templates.Find("Template2")}}));
  EXPECT_EQ(manager->GetCountText(), "3");
}

TEST_F(StreamingQuoteManagerTest, CreateNewStopsAtTwentyAndTakesAFreedKey) {
  Store({0, 1});
  const auto manager = Open();
  // The free key is "Template2", as 0 and 1 are stored.
  m_ports.editor = m_ports.SaveAs("Fresh");
  manager->OnCreateNew();
  EXPECT_EQ(m_ports.runs.back().key, "(none)");
  EXPECT_EQ(RowKeys(*manager), (std::vector<std::string>{"Template0", "Template1", "Template2"}));
  EXPECT_EQ(m_ports.refreshes, 1);

  // Cancel: nothing refreshed.
  m_ports.editor = nullptr;
  manager->OnCreateNew();
  EXPECT_EQ(m_ports.refreshes, 1);
  EXPECT_EQ(manager->GetCountText(), "3");

  // Also overwrites the line of the template just created; LoadAll reads it into the object that
  // is already registered.
  StoreAll();
  m_templates.LoadAll();
  // The load went past the manager, so its rows have to be filled again.
  manager->FillList();
  const size_t runs = m_ports.runs.size();
  manager->OnCreateNew();
  // The limit is checked before the editor opens: the number of runs is unchanged and the user
  // sees the message instead.
  EXPECT_EQ(m_ports.runs.size(), runs);
  EXPECT_EQ(m_ports.messages, std::vector<std::string>{kStreamingQuoteTemplateMaximumText});

  // The row is found by key, since "Template10" to "Template19" come before it in the list.
  manager->OnDelete(RowOf(*manager, "Template7"));
  EXPECT_EQ(manager->GetCountText(), "19");
  m_ports.editor = m_ports.SaveAs("Reused");
  manager->OnCreateNew();
  // The one freed key is used again, which brings the count back to 20.
  EXPECT_EQ(m_templates.Find("Template7")->m_strName, "Reused");
  EXPECT_EQ(manager->GetCountText(), "20");
}

TEST_F(StreamingQuoteManagerTest, ModifyEditsTheSelectedRowsTemplate) {
  Store({3, 5});
  const auto manager = Open();
  manager->OnModify(std::nullopt);
  // There are two rows, so index 7 is past the end and is answered like no selection.
  manager->OnModify(7);
  EXPECT_EQ(m_ports.messages, std::vector<std::string>(2, "Please select a Template from the left before selecting "
                                                          "'Modify'"));
  EXPECT_TRUE(m_ports.runs.empty());

  m_ports.editor = m_ports.SaveAs("Five");
  manager->OnModify(RowOf(*manager, "Template5"));
  ASSERT_EQ(m_ports.runs.size(), 1u);
  EXPECT_EQ(m_ports.runs[0].key, "Template5");
  // The editor gets the registered template itself and not a copy, so saving updates it in place.
  EXPECT_TRUE(m_ports.runs[0].registered);
  EXPECT_EQ(manager->GetRows()[1].name, "Five");
  EXPECT_EQ(m_ports.refreshes, 1);

  // A row whose template has gone does nothing.
  m_templates.Remove("Template3");
  manager->OnModify(0);
  EXPECT_EQ(m_ports.runs.size(), 1u);
  EXPECT_EQ(m_ports.messages.size(), 2u);
}

TEST_F(StreamingQuoteManagerTest, CopyAndPasteMakeOneUnnamedCopyPerCopy) {
  Store({0, 1});
  // Replaces the plain line with one that has a second level and a limit of 4 cents, so that a
  // paste which lost either would be noticed. Empty fields 6 to 9 leave the offsets of levels 3
  // and 4 unset.
  m_settings.Line("Template1") = "Deep,0.05,0.07,0.1,0.2,,,,,0,0,500,600,100,100,0,0,0,0,0,0,4,";
  const auto manager = Open();
  manager->OnPaste();
  manager->OnCopy(std::nullopt);
  EXPECT_EQ(m_ports.messages, (std::vector<std::string>{"Please select a Template to copy before selecting 'Paste'",
                                                        "Please select a Template from the left before selecting "
                                                        "'Copy'"}));

  manager->OnCopy(1);
  // Copying only remembers which template was chosen; the copy itself is made when it is pasted.
  EXPECT_EQ(manager->GetCopiedTemplate(), m_templates.Find("Template1"));
  StreamingQuoteTemplate seen;
  m_ports.editor = [&](StreamingQuoteTemplate *copy) {
    // Taken by value inside the run, since the pasted copy need not outlive it.
    seen = *copy;
    return false;
  };
  manager->OnPaste();
  ASSERT_EQ(m_ports.runs.size(), 1u);
  EXPECT_FALSE(m_ports.runs[0].registered);
  // The manager is expected to clear the name on top of what MakeCopy does, so the user has to
  // enter a new one.
  StreamingQuoteTemplate expected = *m_templates.Find("Template1")->MakeCopy();
  expected.m_strName = "";
  EXPECT_EQ(seen, expected);
  // The editor was cancelled, so nothing was registered and no window list was refreshed.
  EXPECT_EQ(m_templates.Count(), 2u);
  EXPECT_EQ(m_ports.refreshes, 0);

  // A paste uses up the copy.
  manager->OnPaste();
  // The copy is used up even though the editor was cancelled.
  EXPECT_EQ(m_ports.messages.back(), "Please select a Template to copy before selecting 'Paste'");

  manager->OnCopy(1);
  m_ports.editor = m_ports.SaveAs("Deep copy");
  manager->OnPaste();
  EXPECT_EQ(RowKeys(*manager), (std::vector<std::string>{"Template0", "Template1", "Template2"}));
  // Levels and limit come through the form texts and back unchanged; just the key and the name
  // differ.
  EXPECT_EQ(m_templates.Find("Template2")->m_levels, m_templates.Find("Template1")->m_levels);
  EXPECT_EQ(m_templates.Find("Template2")->m_nNeverImproveCents, 4);
  EXPECT_EQ(m_ports.refreshes, 1);

  // A failed copy forgets what was copied before.
  manager->OnCopy(0);
  manager->OnCopy(std::nullopt);
  EXPECT_EQ(manager->GetCopiedTemplate(), nullptr);

  // Twenty templates: no paste.
  StoreAll();
  m_templates.LoadAll();
  manager->FillList();
  // There is a template to paste, so the refusal below can only come from the limit of 20.
  manager->OnCopy(0);
  const size_t runs = m_ports.runs.size();
  manager->OnPaste();
  EXPECT_EQ(m_ports.runs.size(), runs);
  EXPECT_EQ(m_ports.messages.back(), kStreamingQuoteTemplateMaximumText);
}

TEST_F(StreamingQuoteManagerTest, DeleteRefusesATemplateInUseAndForgetsADeletedCopy) {
  Store({0, 1, 2});
  const auto manager = Open();
  manager->OnDelete(std::nullopt);
  EXPECT_EQ(m_ports.messages.back(), "Please select a Template from the left before selecting 'Delete'");

  // Any count above 0 should do; 2 stands for a template chosen in two places.
  m_ports.inUse[m_templates.Find("Template1")] = 2;
  manager->OnDelete(1);
  EXPECT_EQ(m_ports.messages.back(), "Cannot delete a currently active template.");
  EXPECT_NE(m_templates.Find("Template1"), nullptr);
  // A refused deletion does not refresh the window lists.
  EXPECT_EQ(m_ports.refreshes, 0);

  // The same template is copied and then deleted, so the manager must not go on holding a pointer
  // to it.
  manager->OnCopy(2);
  manager->OnDelete(2);
  EXPECT_EQ(m_templates.Find("Template2"), nullptr);
  EXPECT_EQ(m_settings.Line("Template2"), "");
  EXPECT_EQ(RowKeys(*manager), (std::vector<std::string>{"Template0", "Template1"}));
  EXPECT_EQ(m_ports.refreshes, 1);
  EXPECT_EQ(manager->GetCopiedTemplate(), nullptr);
  manager->OnPaste();
  EXPECT_EQ(m_ports.messages.back(), "Please select a Template to copy before selecting 'Paste'");
  EXPECT_TRUE(m_ports.runs.empty());

  // A copy whose template went another way is not pasted either.
  manager->OnCopy(0);
  // Deleted without the manager's knowledge, so its copied pointer is stale; pasting must refuse
  // without opening the editor.
  ASSERT_TRUE(m_templates.Remove("Template0"));
  manager->OnPaste();
  EXPECT_EQ(m_ports.messages.back(), "Please select a Template to copy before selecting 'Paste'");
  EXPECT_TRUE(m_ports.runs.empty());

  // A deletion the file refused keeps the row.
  manager->FillList();
  // "Template1" was marked as in use above, which would refuse the deletion before the write is
  // tried.
  m_ports.inUse.clear();
  m_settings.failWrites = true;
  manager->OnDelete(0);
  EXPECT_EQ(m_ports.messages.back(), "The template could not be deleted.");
  // The row stays because the template does: Remove keeps it when the settings refuse the write.
  EXPECT_EQ(RowKeys(*manager), std::vector<std::string>{"Template1"});
}

} // namespace
} // namespace qel

// The base currency switch over a scratch settings file, recording listeners
// in every slot and pairs that answer from fields: the same currency does
// nothing, active pairs refuse it with the error text, defined pairs get
// the warning before the change, and the listeners hear of it in their order.
#include "app/document/BaseCurrencySwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Handed to GetIniString as the default, so a key missing from the file can be told from one
// stored as empty text.
constexpr char kNotWritten[] = "(not written)";

class FieldPairs : public BaseCurrencyPairs {
public:
  int CountActive() const override { return active; }
  bool AnyDefined() const override { return defined; }
  int active = 0;
  bool defined = false;
};

// The listeners share one vector by reference, so their entries show the order across slots; the
// vector must outlive them.
class RecordingListener : public BaseCurrencyListener {
public:
  RecordingListener(std::string name, std::vector<std::string> &heard) : m_name(std::move(name)), m_heard(heard) {}
  void OnBaseCurrencyChanged(const std::string &currency) override { m_heard.push_back(m_name + " " + currency); }

private:
  std::string m_name;
  std::vector<std::string> &m_heard;
};

// m_switch is built last because it takes the settings and the session, and m_scopedPrompts
// follows m_prompts because it takes that service.
class BaseCurrencySwitchTest : public ::testing::Test {
protected:
  BaseCurrencySwitchTest() { m_switch.SetPairs(&m_pairs); }

  // Reads the settings file, not m_settings, so a change kept only in memory would not pass.
  std::string Written() const { return dov::GetIniString(kBaseCurrencySection, kBaseCurrencyKey, kNotWritten); }

  testkit::StationEnv m_env;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  DocumentSettings m_settings;
  UserSession m_session;
  FieldPairs m_pairs;
  BaseCurrencySwitch m_switch{m_settings, m_session, [] { return plat::WindowId{77}; }};
};

// The rows share one fixture, so their order counts: the first three leave USD in place, the
// fourth moves to EUR and the fifth from EUR to GBP. The first row has an active pair yet expects
// no box, so the currency comparison has to come before the pair check. The row with a line end
// expects a silent refusal; written out, it would put a [X] line into the settings file.
TEST_F(BaseCurrencySwitchTest, TheSwitchRefusesWarnsOrChangesByThePairs) {
  struct Case {
    const char *what;
    std::string currency;
    int active;
    bool defined;
    bool changed;
    const char *caption; // of the one box shown, or none
    const char *text;
  } cases[] = {
      {"the current currency", "USD", 1, true, false, nullptr, nullptr},
      {"an active pair", "GBP", 1, true, false, "Error!!", kActivePairsCurrencyText},
      {"a currency with a line end", "GBP\n[X]", 0, false, false, nullptr, nullptr},
      {"no pair at all", "EUR", 0, false, true, nullptr, nullptr},
      {"pairs defined, all stopped", "GBP", 0, true, true, "Warning!!", kDefinedPairsCurrencyText},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the box of an earlier row would be counted again.
    m_prompts.Clear();
    const std::string before = m_settings.baseCurrency;
    const std::string writtenBefore = Written();
    m_pairs.active = c.active;
    m_pairs.defined = c.defined;

    // A warning does not stop the change: the last row expects both a box and true.
    EXPECT_EQ(m_switch.Set(c.currency), c.changed);
    if (c.caption) {
      ASSERT_EQ(m_prompts.shown().size(), 1u);
      EXPECT_EQ(m_prompts.shown()[0].caption, c.caption);
      EXPECT_EQ(m_prompts.shown()[0].text, c.text);
      EXPECT_EQ(m_prompts.shown()[0].owner, 77u);
      EXPECT_EQ(m_prompts.shown()[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    } else {
      EXPECT_TRUE(m_prompts.shown().empty());
    }
    EXPECT_EQ(m_switch.Get(), c.changed ? c.currency : before);
    EXPECT_EQ(Written(), c.changed ? c.currency : writtenBefore);
    // The shared text stays empty until the first successful switch, so a refused row that starts
    // at USD expects an empty text.
    EXPECT_EQ(m_session.GetSharedText(), c.changed ? c.currency : (before == "USD" ? "" : before));
  }
  // Spelled out in full because the loop compares the box with the same constant and would miss a
  // change to its wording.
  EXPECT_EQ(std::string(kActivePairsCurrencyText),
            "You have active arbs running.  Please be aware that the spread values for pairs trading are NOT converted "
            "when \nyou switch currencies.  Shutdown all pairs trading before changing currencies, then double check "
            "your spreads \nbefore resuming pairs trading.\n\nThe currency has NOT been changed.\n");
}

TEST_F(BaseCurrencySwitchTest, ListenersHearTheNewCurrencyInTheirSlotsOrder) {
  std::vector<std::string> heard;
  RecordingListener frame("frame", heard), flex("flex", heard), quotes("quotes", heard), lists("lists", heard);
  // Registered out of order, one slot left empty.
  m_switch.SetListener(BaseCurrencySlot::kMainWindow, &frame);
  m_switch.SetListener(BaseCurrencySlot::kListAnalysis, &lists);
  m_switch.SetListener(BaseCurrencySlot::kFlexPL, &flex);
  m_switch.SetListener(BaseCurrencySlot::kStreamingQuotes, &quotes);

  ASSERT_TRUE(m_switch.Set("JPY"));
  // Slot order decides, not the order of registration, which was frame, lists, flex, quotes.
  EXPECT_EQ(heard, (std::vector<std::string>{"flex JPY", "quotes JPY", "lists JPY", "frame JPY"}));

  heard.clear();
  // A null listener empties the slot, so quotes is missing from the CHF round below.
  m_switch.SetListener(BaseCurrencySlot::kStreamingQuotes, nullptr);
  m_pairs.active = 1;
  EXPECT_FALSE(m_switch.Set("CHF"));
  EXPECT_TRUE(heard.empty()) << "a refused switch tells nobody";
  m_pairs.active = 0;
  ASSERT_TRUE(m_switch.Set("CHF"));
  EXPECT_EQ(heard, (std::vector<std::string>{"flex CHF", "lists CHF", "frame CHF"}));
}

} // namespace
} // namespace qel

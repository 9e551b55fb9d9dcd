// The saved integrated quote watches' commands and menu, and the colour
// tables the document loads for the point-and-click windows.
#include "app/document/commands/QuoteWatchColorCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// Keeps each fill separately, so a test can tell how often the menu was refreshed as well as what
// it last received.
class QuoteWatchColorCommandsMenu : public IntegratedQuoteWatchMenu {
public:
  void SetIntegratedQuoteWatchEntries(const std::vector<IntegratedQuoteWatchMenuEntry> &entries) override {
    fills.push_back(entries);
  }
  std::vector<std::vector<IntegratedQuoteWatchMenuEntry>> fills;
};

class QuoteWatchColorCommandsTest : public testkit::DocumentFixture {
protected:
  QuoteWatchColorCommandsTest() {
    MakeDocument();
    // Without this kind in the port the watch commands are greyed.
    m_ports.windows.kinds.insert(kIntegratedQuoteWatchKind.text);
    m_doc->Modules().Find<IntegratedQuoteWatchMenuFill>()->SetIntegratedQuoteWatchMenu(&menu);
  }
  // The menu member is destroyed before the base fixture's document, so the module's pointer to it
  // is cleared first.
  ~QuoteWatchColorCommandsTest() override {
    if (auto *fill = m_doc->Modules().Find<IntegratedQuoteWatchMenuFill>())
      fill->SetIntegratedQuoteWatchMenu(nullptr);
  }
  // Writes straight to the settings. The module reads names from there at each command, so nothing
  // has to be reloaded.
  static void Name(int slot, const std::string &name) {
    dov::WriteIniString("IQW" + std::to_string(slot), "DisplayName", name);
  }
  // The fake port records a kind and an argument for each opened window; for a watch the argument
  // is its settings section.
  std::vector<std::string> OpenedWatches() const {
    std::vector<std::string> sections;
    for (const auto &[kind, argument] : m_ports.windows.opened)
      if (kind == kIntegratedQuoteWatchKind.text)
        sections.push_back(argument);
    return sections;
  }

  QuoteWatchColorCommandsMenu menu;
};

// Slot 3 is a gap between named slots, which tells the first free slot apart from the one after
// the last name.
TEST_F(QuoteWatchColorCommandsTest, NewTakesTheFirstFreeSlotAndRefreshesTheMenu) {
  Name(1, "Techs");
  Name(2, "Banks");
  Name(4, "Oil");
  ASSERT_TRUE(m_doc->Modules().IsCommandEnabled(kCmdIntegratedQuoteWatchNew));
  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdIntegratedQuoteWatchNew));
  EXPECT_EQ(OpenedWatches(), std::vector<std::string>{"IQW3"});
  ASSERT_EQ(menu.fills.size(), 1u);
  // The ids follow the slots: slot 4 is 20533 + 4 = 20537 although it is third in the list. Slot 3
  // is absent because no name was stored for it.
  EXPECT_EQ(menu.fills.back(),
            (std::vector<IntegratedQuoteWatchMenuEntry>{{20534, "Techs..."}, {20535, "Banks..."}, {20537, "Oil..."}}));
  EXPECT_TRUE(m_ports.notifier.boxes.empty());
}

TEST_F(QuoteWatchColorCommandsTest, NewWithEverySlotNamedShowsTheLimitAndOpensNothing) {
  for (int slot = 1; slot <= 15; ++slot)
    Name(slot, "W" + std::to_string(slot));
  // The command counts as handled even at the limit, because the registered handler drops the
  // false that OnIntegratedQuoteWatchNew returns.
  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdIntegratedQuoteWatchNew));
  EXPECT_TRUE(OpenedWatches().empty());
  // The limit returns before the refill, so the menu is left alone.
  EXPECT_TRUE(menu.fills.empty());
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "You can define a maximum of 15 Quote Watch windows.");
  EXPECT_EQ(m_ports.notifier.boxes[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

TEST_F(QuoteWatchColorCommandsTest, SavedWatchIsRaisedByTitleOrOpenedUnderItsSection) {
  struct Case {
    const char *what;
    int slot;
    std::string stored;    // "DisplayName" before
    bool open;             // a window of its title is there
    std::string nameAfter; // "DisplayName" after
    bool opensNew;
  };
  const Case cases[] = {
      {"named, closed", 3, "Techs", false, "Techs", true},
      {"named, open", 3, "Techs", true, "Techs", false},
      // A slot without a name opens as "Window n" and keeps that name.
      {"unnamed", 7, "", false, "Window 7", true},
      {"the last slot", 15, "Last", false, "Last", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one document and port, so what the previous row recorded is cleared first.
    m_ports.windows.opened.clear();
    m_ports.windows.broughtToTop.clear();
    m_ports.windows.titles.clear();
    Name(c.slot, c.stored);
    // The fake finds windows by title, so this text has to match IntegratedQuoteWatchTitle letter
    // for letter.
    if (c.open)
      m_ports.windows.titles.insert("Quote Watch - " + c.stored);
    // The literal base pins the command ids: slot 7 is 20540.
    ASSERT_TRUE(m_doc->Modules().OnCommand(20533 + c.slot));
    // The "?" default would show up if the key were missing, which keeps that apart from a name
    // stored as empty.
    EXPECT_EQ(dov::GetIniString("IQW" + std::to_string(c.slot), "DisplayName", "?"), c.nameAfter);
    EXPECT_EQ(OpenedWatches(),
              c.opensNew ? std::vector<std::string>{"IQW" + std::to_string(c.slot)} : std::vector<std::string>{});
    // A raised window must be the one with the watch's title, and the check above has shown that
    // no second one was opened.
    if (!c.opensNew)
      EXPECT_EQ(m_ports.windows.broughtToTop, std::vector<std::string>{"Quote Watch - " + c.stored});
  }
}

TEST_F(QuoteWatchColorCommandsTest, WithoutTheWindowKindTheCommandsAreGreyed) {
  m_ports.windows.kinds.clear();
  // Clearing the kinds after the document was made still greys the commands, since the port is
  // asked each time.
  for (int command : {kCmdIntegratedQuoteWatchNew, kCmdIntegratedQuoteWatchOpenFirst, kCmdIntegratedQuoteWatchOpenLast})
    EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(command)) << command;
  // The window kind decides, not the stored name.
  Name(2, "Banks");
  // A named watch too.
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdIntegratedQuoteWatchOpenFirst + 1));
}

TEST(QuoteWatchColorCommandsLabels, MenuLabelsKeepThirtyCharactersAndWholeLetters) {
  EXPECT_EQ(IntegratedQuoteWatchMenuLabel("Techs"), "Techs...");
  EXPECT_EQ(IntegratedQuoteWatchMenuLabel(std::string(40, 'A')), std::string(30, 'A') + "...");
  // At exactly 30 bytes nothing is cut, so the step back over split letters must not run.
  EXPECT_EQ(IntegratedQuoteWatchMenuLabel(std::string(30, 'B')), std::string(30, 'B') + "...");
  // A two-byte letter across the 30th byte is left out whole.
  const std::string name = std::string(29, 'C') + "\xC3\xA9" + "x";
  // Byte 30 is the second half of the letter, so the cut moves back to 29 and both of its bytes
  // go.
  EXPECT_EQ(IntegratedQuoteWatchMenuLabel(name), std::string(29, 'C') + "...");
}

TEST_F(QuoteWatchColorCommandsTest, ColourSchemesLoadFromTheSettings) {
  auto *schemes = m_doc->Modules().Find<PointNClickColorSchemes>();
  ASSERT_NE(schemes, nullptr);
  dov::WriteIniString("PointNClick", "ColorScheme", "Primary");
  dov::WriteIniString("OptionPointNClick", "ColorScheme", "pastel");
  dov::WriteIniString("OptionPositionAnalyticsDlg", "AlternateColorScheme", "2");
  // One call loads all three tables, each from its own section.
  schemes->LoadColorSchemes();
  EXPECT_EQ(schemes->StockPointNClickColorScheme(), StockPointNClickColorTable("Primary"));
  // Lower case is not the pastel table.
  EXPECT_EQ(schemes->OptionPointNClickColorScheme(), OptionPointNClickColorTable("Single"));
  // A stored 2 selects the same table as 1, while the loader below still returns the 2 it read.
  EXPECT_EQ(schemes->OptionPositionColorScheme(), OptionPositionColorTable(1));
  EXPECT_EQ(schemes->LoadOptionPositionColorScheme(), 2);
}

TEST_F(QuoteWatchColorCommandsTest, CloseoutCentringIsWrittenBackAndTheNewsTestIsExact) {
  EXPECT_FALSE(IsCenterForCloseout());
  // The "none" default would come back if the read above had not written its value.
  EXPECT_EQ(dov::GetIniString("Display", "CenterForCloseout", "none"), "0");
  // Uses 3 to show that the test is for not 0 and not for exactly 1.
  dov::WriteIniString("Display", "CenterForCloseout", "3");
  EXPECT_TRUE(IsCenterForCloseout());

  EXPECT_FALSE(IsNewsEdgeProvider()); // "Yahoo" by default
  // The first two differ from the accepted name in case alone.
  for (const char *provider : {"newsedge", "NEWSEDGE", "Yahoo"}) {
    dov::WriteIniString("News", "Provider", provider);
    EXPECT_FALSE(IsNewsEdgeProvider()) << provider;
  }
  dov::WriteIniString("News", "Provider", "NewsEdge");
  EXPECT_TRUE(IsNewsEdgeProvider());
}

} // namespace
} // namespace qel

// The Help menu on a headless document: each reference box with its title,
// an OK button and the texts traders know (misspellings kept, the en dash in
// UTF-8); the hand end of start-up mode and its menu state, which also keeps
// the display refresh in step with the settings.
#include "app/document/commands/HelpCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// The three UTF-8 bytes of U+2013. They stand in a constant of their own because a hex escape
// takes in every hex digit that follows it: written inline before a letter such as "B", the last
// escape would run on into the text.
const std::string kEnDash = "\xE2\x80\x93";

// GoogleTest builds a new fixture for each test, so each one starts with its own document, still
// in start-up mode, and an empty record of boxes and windows.
class HelpCommandsTest : public testkit::DocumentFixture {
protected:
  HelpCommandsTest() { MakeDocument(); }

  // The count holds only if the caller cleared the boxes before running its command; a box left
  // from an earlier case fails it.
  const FakeUserNotifier::Box &OnlyBox() {
    EXPECT_EQ(m_ports.notifier.boxes.size(), 1u);
    return m_ports.notifier.boxes.back();
  }
};

// Every command goes through the document's module table, so the test covers the registration of
// each box as well as its text.
TEST_F(HelpCommandsTest, EachAboutBoxHasItsTitleAnOkButtonAndItsText) {
  struct Case {
    int command;
    const char *title;
    // A piece may span a line break, which pins "\n" against "\r\n" at that spot; the texts mix
    // the two.
    std::vector<std::string> pieces; // each in the text, in this order
    // Compared with the tail of the text, trailing blanks included. An empty ending matches any
    // text, so that case checks only its pieces.
    std::string ending;
  };
  // Spellings such as "NASDAQNational" and "N\tational" are expected as they stand. The order of
  // pieces counts too: in the FIX box 167 is listed ahead of 150, so sorting the tags by number
  // would fail the case.
  const std::vector<Case> cases = {
      {kCmdAboutCurrency,
       "About Currency",
       {"Values that refer to a position are expressed in the currency of trade for the security.  \n", "\n\n",
        "asterisk (*)"},
       "rate to get the value in terms of your base currency.  "},
      {kCmdAboutLuldIndicators,
       "About LULD Indicators",
       {"(blank)\tLimit Up-Limit Down Not Applicable\n",
        "B\tNASDAQNational Best Bid below Lower Limit Price Band " + kEnDash + "\r\n\tNational Best Bid is Non-",
        "Upper Limit Price Band " + kEnDash + "\n\tNational Best Bid and National Best Offer are Non-Executable\n",
        "F\tNational Best Offer equals Lower Limit Price Band " + kEnDash + "\r\nN\tational Best Offer",
        "I\tNational Best Bid equals Upper Limit Price Band -\r\n"},
       "Lower Limit Price Band -\r\n\tNational Best Offer is in Limit State\n"},
      {kCmdAboutForeignExchanges,
       "About Foreign Exchanges",
       {"AS\tAmsterdam\nBE\tBerlin\n", "MI\tMilan\nMA\tSibe\n", "T\t TSX TORONTO\nV\t TSX VENTURE\n"},
       "VX\tVirtx / SWX Europe\nZ\tZurich\n"},
      {kCmdAboutExchangeCodes, "Exchange Codes", {"U.S. Stocks\r\n", "Options\r\n"}, ""},
      {kCmdAboutNasdaqRouting,
       "About NASDAQ Routing",
       {"(blank)\texecutes with NASDAQ (default)\n", "O\tNASDAQ \n", "DOTA\t", "TFTY\t",
        "Directed Order " + kEnDash +
            "This unique order is directed to a market center other than NASDAQ as specified\n",
        "ISAM\tAMEX\n", "ISFL\tLavaFlow\n"},
       "ISBZ\tBATS\n"},
      {kCmdAboutFixTags,
       "About FIX Tags",
       {"6\tAverage Price\n11\tClient Order ID\n",
        "35\tMessage Type (3=Reject, 8=Execution Report, D=Order-Single,\n\tE=Order-List,",
        "59\tTime In Force (0=Day, 1=GTC, 2=OPG, 3=IOC, 4=FOK, 5=GTX\n60\t",
        "77\tOpen Close (O=Open, C=Close)\n110\tMinimum Quantity\n115\t", "167\tSecurity Type", "150\tExecution Type",
        "10043\tReport Flags\n"},
       "11000\tCustomer Extra\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    m_ports.notifier.boxes.clear();
    ASSERT_TRUE(m_doc->Modules().OnCommand(c.command));
    const FakeUserNotifier::Box &box = OnlyBox();
    EXPECT_EQ(box.caption, c.title);
    EXPECT_EQ(box.kind, plat::kMbOk);
    // 0x96 is the en dash in Windows-1252. It is not among the bytes E2 80 93 of the UTF-8 form,
    // so finding it means a text was left unconverted.
    EXPECT_FALSE(box.modeless);
    // No byte of the old code page reaches the frame.
    EXPECT_EQ(box.text.find('\x96'), std::string::npos);
    // Each search starts where the last match ended, which is what enforces the order. A piece
    // that is not found leaves the position alone, so the later ones are still looked for and
    // reported.
    size_t at = 0;
    for (const std::string &piece : c.pieces) {
      const size_t found = box.text.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece;
      if (found != std::string::npos)
        at = found + piece.size();
    }
    // The size test comes first because compare() throws when its start lies past the end, and the
    // unsigned subtraction would wrap for a text shorter than its ending.
    EXPECT_TRUE(box.text.size() >= c.ending.size() &&
                box.text.compare(box.text.size() - c.ending.size(), c.ending.size(), c.ending) == 0)
        << box.text;
    EXPECT_TRUE(m_doc->Router().IsStartupMode()) << "an About box changes nothing";
  }
}

TEST_F(HelpCommandsTest, EndStartupModeEndsItOnceAndIsThenGreyed) {
  ASSERT_TRUE(m_doc->Router().IsStartupMode());
  // Asked by both routes, the module table and the document's own forwarder, which must agree.
  EXPECT_TRUE(m_doc->Modules().IsCommandEnabled(kCmdEndStartupMode));
  EXPECT_TRUE(m_doc->OnUpdateEndStartupMode());

  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdEndStartupMode));
  EXPECT_FALSE(m_doc->Router().IsStartupMode());
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdEndStartupMode));
  // The startup window went with it.
  EXPECT_EQ(m_ports.windows.destroyed, std::vector<std::string>{"QEL Startup"});
  // The forwarder is called directly, past the greyed menu item. A second end must do nothing, so
  // the count of destroyed windows stays at one.
  m_doc->OnHelpEndStartupMode();
  EXPECT_EQ(m_ports.windows.destroyed.size(), 1u);
}

TEST_F(HelpCommandsTest, LogonTroubleshootingOpensItsLegendByKind) {
  // The fake window side has no such kind: the command is greyed.
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdLogonTroubleshooting));
  // True although the command is greyed: the enabled state does not stop OnCommand from running
  // the handler. The fake records the request to open even for a kind it does not have, which lets
  // the kind's name be checked.
  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdLogonTroubleshooting));
  ASSERT_EQ(m_ports.windows.opened.size(), 1u);
  EXPECT_EQ(m_ports.windows.opened[0].first, "LogonTroubleshooting");
}

// The tenth is a tenth of a second, not a tenth of the value: from 0.5, a stored 0.58 is 16
// percent more yet is ignored, while 0.62 is taken over.
TEST_F(HelpCommandsTest, MenuStateTakesOverARefreshRateThatMovedMoreThanATenth) {
  struct Step {
    const char *stored;
    int64_t period; // in use afterwards
  };
  // The steps run in order on one document, each starting from the period the last one left. In
  // units of 100 ns, 0.7 gives 7,000,000; 0.2 and -3 end at the floor of half a second, 5,000,000;
  // "abc" and the empty text leave 20,000,000 in use.
  const Step steps[] = {
      {"0.5", 5'000'000},   {"0.55", 5'000'000}, {"0.7", 7'000'000},  {"0.2", 5'000'000},
      {"2", 20'000'000},    {"abc", 20'000'000}, {"", 20'000'000},    {"-3", 5'000'000},
      {"1e400", 5'000'000}, {"0.58", 5'000'000}, {"0.62", 6'200'000},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.stored);
    dov::WriteIniString("Display", "RefreshRateInSeconds", step.stored);
    // Called for its side effect: asking for the menu state is what reads the setting again, so
    // the result is dropped.
    m_doc->Modules().IsCommandEnabled(kCmdEndStartupMode);
    EXPECT_EQ(m_doc->Connection().refreshPeriod, step.period);
  }
}

} // namespace
} // namespace qel

/*
 * Runs the list editor against fake windows, securities and a fake list station, and checks what
 * the user sees and what is filed. A dialog test queues a script that plays the user: it types and
 * clicks through the surface, reads the boxes back from the fake prompt, and ends the dialog with
 * Save or Cancel. The view stands for the rest of the application, and its public fields set the
 * answers before the dialog opens. Saving writes real files into the fixture's folder, so cases
 * that save have to mind what an earlier one left there.
 */
#include "app/tools/windows/LiztCreate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using LC = CLiztCreate;

// Answers the editor's questions from plain fields, so a test changes an answer by assigning a
// field before it runs the dialog. Both branch questions answer BR1, so these tests cannot tell
// which of the two the editor asked.
class LiztCreateTestView : public LiztCreateView {
public:
  // The collection is built on the station, so the station has to exist before the view.
  explicit LiztCreateTestView(FakeListStation &station) : lizts(station) {}
  std::vector<std::string> TraderAccounts() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  std::string GetBranch() override { return "BR1"; }
  std::string StationId() override { return "ST1"; }
  std::string LogonBranch() override { return "BR1"; }
  // One answer for every account. The test that sets it to false expects the branch field to be
  // disabled.
  bool CanTradeAccount(const std::string &) override { return allAccounts; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return templates; }
  Securities *GetSecurities() override { return &securities; }
  // Null stands for a station without lists; otherwise the collection stays owned by the view.
  LiztCollection *Lizts() override { return hasLists ? &lizts : nullptr; }
  LiztDollarLimit DollarLimit() override { return limit; }
  // A rate of 0 means unknown, which the CHF case relies on. Dollars are not in the table either,
  // so the editor has to value them without this rate, or the USD cases would come out as
  // unpriced.
  double RateToUsd(const std::string &currency) override {
    const auto found = rates.find(currency);
    return found == rates.end() ? 0 : found->second;
  }
  // Joins the three parts so that one comparison checks them all.
  void MakeCurrentList(const std::string &branch, const std::string &station, const std::string &listId) override {
    current = branch + "_" + station + "_" + listId;
  }
  // An empty answer means that no option was picked, and the editor then goes back to Stock.
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return option; }

  FakeSecuritiesOf<FakeQuotedSecurity> securities;
  LiztCollection lizts;
  bool hasLists = true;
  bool allAccounts = true;
  std::optional<StrategyTemplateList> templates;
  LiztDollarLimit limit;
  // A pound at 1.25 dollars, so a penny at 0.0125.
  std::map<std::string, double> rates{{"GBP", 1.25}, {"GBX", 0.0125}};
  std::string current;
  std::optional<std::string> option;
};

class LiztCreateTest : public ::testing::Test {
protected:
  // The folder is created before the station's setting points at it, because saving writes the
  // list file there.
  LiztCreateTest() {
    fakes.services.SetLoop(&loop);
    folder = env.File("lists");
    std::filesystem::create_directories(folder);
    station.settings[{"Basket", "FilesDirectory"}] = folder;
  }

  // The script is queued first because DoModal runs it and returns only when the dialog is over;
  // the lambda may therefore hold the script by reference. The cast holds because the dialog
  // opened right here is the one that takes the script. The result is kIdOk after a save and
  // kIdCancel otherwise.
  int Run(LC &dialog, std::function<void(plat::FakeSurface &, LC &)> script) {
    fakes.dialogs.QueueScript(
        [&](plat::FakeSurface &s, plat::CDialogModel &model) { script(s, static_cast<LC &>(model)); });
    return dialog.DoModal();
  }
  // Fills the entry as a user would. Typing replaces a field's text, so even an empty price or id
  // is typed: otherwise the 10-1 of a refused case would still stand there in the next one. A side
  // of 0 leaves the side buttons as they are.
  static void Enter(plat::FakeSurface &s, int side, const std::string &quantity, const std::string &symbol,
                    const std::string &price = "", const std::string &clOrdId = "") {
    if (side != 0)
      s.Click(side);
    s.Type(LC::kQuantity, quantity);
    s.Type(LC::kSymbol, symbol);
    s.Type(LC::kPrice, price);
    s.Type(LC::kClOrdId, clOrdId);
  }
  // Gives each row as its six columns with bars between them: BUY|100|IBM||| is side, quantity and
  // symbol with no price, client order id or strategy. An empty column still has its bar, so a
  // value in the wrong column fails the comparison.
  static std::vector<std::string> Rows(LC &d) {
    std::vector<std::string> rows;
    for (int i = 0; i < d.Rows().GetItemCount(); ++i) {
      std::string row;
      for (int c = 0; c < 6; ++c)
        row += (c ? "|" : "") + d.Rows().GetItemText(i, c);
      rows.push_back(row);
    }
    return rows;
  }

  // The order of these members matters: loop uses env's clock and view uses station, so each is
  // built before its user and destroyed after it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeListStation station;
  LiztCreateTestView view{station};
  std::string folder;
};

// One dialog takes all the cases in turn, so their order counts. The case without a side has to
// come first, while no side has been picked, and the last case needs the IBM row added earlier.
TEST_F(LiztCreateTest, AddChecksRunInOrderAndASymbolKeepsOneRow) {
  struct Case {
    int side;
    const char *quantity;
    std::string symbol;
    const char *price;
    const char *clOrdId;
    std::string refusal; // empty: added
    int focus;           // after a refusal
  };
  const std::string invalid = basketedit::kInvalidSymbol;
  // Each refused case breaks one rule and keeps the others, so the message tells which check
  // spoke. 1O0 holds a letter O, 99999999999 is more than an order's quantity can hold, and
  // ABCDEFGHIJK has 11 characters. A refusal puts the focus on the field at fault; a missing side
  // has no such field and leaves it on the Add button just clicked.
  const Case cases[] = {
      {0, "100", "IBM", "", "", liztcreate::kMissingInstruction, LC::kAdd},
      {LC::kBuy, "0", "IBM", "", "", basketedit::kBadQuantity, LC::kQuantity},
      {LC::kBuy, "-5", "IBM", "", "", basketedit::kBadQuantity, LC::kQuantity},
      {LC::kBuy, "1O0", "IBM", "", "", basketedit::kBadQuantity, LC::kQuantity},
      {LC::kBuy, "99999999999", "IBM", "", "", basketedit::kBadQuantity, LC::kQuantity},
      {LC::kBuy, "100", "   ", "", "", basketedit::kMissingSymbol, LC::kSymbol},
      {LC::kBuy, "100", std::string(20, 'A'), "", "", basketedit::kSymbolTooLong, LC::kSymbol},
      {LC::kBuy, "100", "BRK.B", "", "", invalid, LC::kSymbol},
      {LC::kBuy, "100", "A$-B", "", "", invalid + basketedit::kInvalidForeign, LC::kSymbol},
      {LC::kBuy, "100", "IBM_CALL_X;1", "", "", invalid, LC::kSymbol},
      {LC::kBuy, "100", "IBM", "10-1", "", liztcreate::kInvalidPrice, LC::kPrice},
      {LC::kBuy, "100", "IBM", "", "ABCDEFGHIJK", "Maximum ClOrdID length exceeded.", LC::kClOrdId},
      {LC::kBuy, "100", "IBM", "", "A.B",
       "Invalid ClOrdID is entered.  ClOrdID may only contain letters, numbers, and dashes.", LC::kClOrdId},
      {LC::kBuy, "100", "IBM", "", "", "", LC::kBuy},
      {LC::kSellShort, "250", "BRK-B", "MKT", "", "", LC::kBuy},
      {LC::kSell, "10", "AB/C-1", "12.50 CLO", "C-1", "", LC::kBuy},
      {LC::kShortExempt, "5", "IBM_CALL_17JAN15_120_OPEN", "", "", "", LC::kBuy},
      {LC::kBuyToCover, "300", "IBM", "", "", "", LC::kBuy}, // replaces IBM's row
  };
  LC dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, LC &d) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.symbol + " " + c.quantity);
      // An added row shows no box, and its expected text is empty. Without clearing, the box of
      // the refusal before it would still be the last one.
      fakes.prompt.Clear();
      Enter(s, c.side, c.quantity, c.symbol, c.price, c.clOrdId);
      s.Click(LC::kAdd);
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      if (!c.refusal.empty()) {
        EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
        // Nothing typed is lost by a refusal.
        EXPECT_EQ(s.GetText(LC::kQuantity), c.quantity);
      } else {
        // After an add the entry is back at its start: quantity 0, the placeholder for the price
        // and no side, so the next row needs a side of its own.
        EXPECT_EQ(s.GetText(LC::kQuantity), "0");
        EXPECT_EQ(s.GetText(LC::kPrice), liztcreate::kNone);
        EXPECT_EQ(s.GetCheck(LC::kBuy), plat::kBstUnchecked);
      }
      EXPECT_EQ(s.GetFocus(), c.focus);
    }
    // IBM keeps the first place although its side and quantity come from the last case: a replaced
    // row is changed where it stands. The price 12.50 CLO is written back as 12.5 CLO, and the
    // option symbol loses its _OPEN ending.
    EXPECT_EQ(Rows(d),
              (std::vector<std::string>{"BUY TO COVER|300|IBM|||", "SSHRT|250|BRK-B|MKT||",
                                        "SL|10|AB/C-1|12.5 CLO|C-1|", "SSHRT EXEMPT|5|IBM_CALL_17JAN15_120|||"}));
    const Lizt &list = *d.Building();
    ASSERT_EQ(list.Items().size(), 4U);
    const LiztItem &ibm = *list.FindItem("IBM");
    EXPECT_EQ(ibm.m_side, 'C');
    EXPECT_EQ(ibm.m_targetQuantity, 300);
    // No limit is held as 0 and MKT as -1. The two have to stay apart, since the table shows an
    // empty column for one and MKT for the other.
    EXPECT_EQ(ibm.m_targetPrice, 0);
    EXPECT_EQ(list.FindItem("BRK-B")->m_targetPrice, -1);
    const LiztItem &abc = *list.FindItem("AB/C-1");
    EXPECT_EQ(abc.m_targetPrice, 12.5);
    // The CLO ending goes into its own flag, and the number before it, 12.5, becomes both the
    // target and the bench price.
    EXPECT_TRUE(abc.m_targetOnClose);
    EXPECT_EQ(abc.m_benchPrice, 12.5);
    EXPECT_EQ(abc.m_ClOrdId, "C-1");
    s.Click(plat::kIdCancel);
  });
  // Cancel drops the list: nothing was filed.
  EXPECT_TRUE(view.lizts.Lists().empty());
  EXPECT_EQ(dialog.Building(), nullptr);
}

// The steps build on each other: X1 and MSFT, typed in the focus part, are still in the entry when
// Enter adds the row, and that row is then modified and deleted.
TEST_F(LiztCreateTest, PlaceholdersEnterKeyAndRowCommands) {
  LC dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, LC &d) {
    // The placeholders leave while their field has the focus.
    s.SetFocus(LC::kPrice);
    EXPECT_EQ(s.GetText(LC::kPrice), "");
    s.SetFocus(LC::kClOrdId);
    EXPECT_EQ(s.GetText(LC::kPrice), liztcreate::kNone);
    EXPECT_EQ(s.GetText(LC::kClOrdId), "");
    // Typed text is not a placeholder, so it has to outlast the loss of focus.
    s.Type(LC::kClOrdId, "X1");
    s.SetFocus(LC::kSymbol);
    EXPECT_EQ(s.GetText(LC::kClOrdId), "X1");
    // The symbol is trimmed when it loses the focus, and looked up.
    s.Type(LC::kSymbol, "  MSFT ");
    s.SetFocus(LC::kQuantity);
    EXPECT_EQ(s.GetText(LC::kSymbol), "MSFT");
    // One lookup, under the trimmed name: the blanks typed around MSFT must not reach the
    // securities.
    EXPECT_EQ(view.securities.Asked("MSFT"), 1U);

    // Enter walks side, quantity, symbol, then adds; never closes.
    s.Click(LC::kSell);
    EXPECT_TRUE(s.PressKey(plat::kVkReturn));
    EXPECT_EQ(s.GetFocus(), LC::kQuantity);
    s.Type(LC::kQuantity, "");
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(s.GetFocus(), LC::kQuantity); // empty: nothing
    // With a quantity Enter moves on to the symbol, which still holds MSFT, so the next Enter has
    // all it needs and adds the row.
    s.Type(LC::kQuantity, "100");
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(s.GetFocus(), LC::kSymbol);
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(Rows(d), std::vector<std::string>{"SL|100|MSFT||X1|"});
    EXPECT_FALSE(s.modal_ended());

    // Delete and Modify need a row.
    fakes.prompt.Clear();
    s.Click(LC::kDelete);
    EXPECT_EQ(fakes.prompt.last().text, liztcreate::kSelectToDelete);
    s.Click(LC::kModify);
    EXPECT_EQ(fakes.prompt.last().text, liztcreate::kSelectToModify);

    // Modify fills the entry from the row; Add with the same symbol replaces
    // the row.
    d.SelectRow(0);
    s.Click(LC::kModify);
    EXPECT_EQ(s.GetCheck(LC::kSell), plat::kBstChecked);
    EXPECT_EQ(s.GetText(LC::kQuantity), "100");
    EXPECT_EQ(s.GetText(LC::kSymbol), "MSFT");
    // The row's empty price comes back as the placeholder, just as in a fresh entry.
    EXPECT_EQ(s.GetText(LC::kPrice), liztcreate::kNone);
    EXPECT_EQ(s.GetText(LC::kClOrdId), "X1");
    s.Type(LC::kQuantity, "150");
    s.Click(LC::kAdd);
    EXPECT_EQ(Rows(d), std::vector<std::string>{"SL|150|MSFT||X1|"});

    d.SelectRow(0);
    s.Click(LC::kDelete);
    EXPECT_TRUE(Rows(d).empty());
    // The table and the list being built have to lose the item together, or a later save would
    // file a row the user had deleted.
    EXPECT_TRUE(d.Building()->Items().empty());
    s.Click(plat::kIdCancel);
  });
}

// The words of the side column read back to the side letters in either case. BUY MINUS and SL PLUS
// fold into plain B and S, so that detail is lost on the way. SELL SHORT gives 0, as the empty
// word does, because the table's word for that side is SSHRT.
TEST_F(LiztCreateTest, SideWordsReadBack) {
  const std::pair<const char *, char> cases[] = {{"BUY", 'B'},          {"buy minus", 'B'}, {"BUY TO COVER", 'C'},
                                                 {"SL", 'S'},           {"SL PLUS", 'S'},   {"SSHRT", 'H'},
                                                 {"sshrt exempt", 'X'}, {"SELL SHORT", 0},  {"", 0}};
  for (const auto &[word, side] : cases)
    EXPECT_EQ(LiztSideOfWord(word), side) << word;
}

// The cases follow the order of the checks: customer, branch, then the dollar value. Each refused
// case passes the checks before its own, so the box shown belongs to the check meant.
TEST_F(LiztCreateTest, SaveChecksAccountBranchAndDollarLimitInOrder) {
  struct Case {
    const char *account;
    const char *branch;
    double price; // IBM's last trade; 0 unpriced
    const char *currency;
    bool disallow;
    // With 0 no answer is queued, because the case expects no question.
    int answer; // to a question
    std::string box;
    uint32_t kind;
    bool saved;
  };
  // 10000 x 100.000001 is 1,000,000.01, one cent above the limit of 1,000,000.
  const std::string over = "Your list order for $1,000,000.01 exceeds your dollar limit.";
  // An item counts as unpriced when its last price is 0 and also when its currency has no rate, so
  // both kinds of case expect this text.
  const std::string unpriced =
      "Prices are unknown for 1 items of this list; its dollar value cannot be checked against your limit.";
  // The blank account counts as missing, the next one has 21 letters, and BR123 is too long where
  // BR1 passes. In pence, 10000 x 8000.0008 x 0.0125 is 1,000,000.10, just over the limit, while
  // 10000 x 80 pounds x 1.25 meets it exactly. When the limit forbids going above it there is no
  // question, only a refusal.
  const Case cases[] = {
      {" ", "BR1", 100, "USD", false, 0, "Missing Customer.", plat::kMbOk | plat::kMbIconError, false},
      {"ABCDEFGHIJKLMNOPQRSTU", "BR1", 100, "USD", false, 0, "Maximum Customer length exceeded.",
       plat::kMbOk | plat::kMbIconError, false},
      {"AC.1", "BR1", 100, "USD", false, 0,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       plat::kMbOk | plat::kMbIconError, false},
      {"ACC1", "", 100, "USD", false, 0, liztcreate::kMissingBranch, plat::kMbOk | plat::kMbIconError, false},
      {"ACC1", "BR123", 100, "USD", false, 0, "Maximum Branch length exceeded.", plat::kMbOk | plat::kMbIconError,
       false},
      {"ACC1", "B-1", 100, "USD", false, 0, "Invalid Branch is entered.  Branch may only contain letters and numbers.",
       plat::kMbOk | plat::kMbIconError, false},
      // 10000 x 100.00 is the limit exactly: no question.
      {"ACC1", "BR1", 100, "USD", false, 0, "List 'BR1_ST1_NA.LST' created.", plat::kMbOk | plat::kMbIconInformation,
       true},
      {"ACC1", "BR1", 100.000001, "USD", false, plat::kIdNo, over + "\nDo you still want to send it?",
       plat::kMbYesNo | plat::kMbIconQuestion, false},
      {"ACC1", "BR1", 100.000001, "USD", true, 0, over + "  List not sent.", plat::kMbOk | plat::kMbIconError, false},
      {"ACC1", "BR1", 0, "USD", false, plat::kIdNo, unpriced + "\nDo you still want to send it?",
       plat::kMbYesNo | plat::kMbIconQuestion, false},
      {"ACC1", "BR1", 0, "USD", true, 0, unpriced + "  List not sent.", plat::kMbOk | plat::kMbIconError, false},
      // The limit is in dollars: 10000 x 8000 pence at 1.25 is 1,000,000.
      {"ACC1", "BR1", 8000, "GBX", false, 0, "List 'BR1_ST1_NA.LST' created.", plat::kMbOk | plat::kMbIconInformation,
       true},
      {"ACC1", "BR1", 8000.0008, "GBX", true, 0,
       "Your list order for $1,000,000.10 exceeds your dollar limit.  List not sent.", plat::kMbOk | plat::kMbIconError,
       false},
      {"ACC1", "BR1", 80, "GBP", false, 0, "List 'BR1_ST1_NA.LST' created.", plat::kMbOk | plat::kMbIconInformation,
       true},
      // No rate for the currency: its value is unknown.
      {"ACC1", "BR1", 100, "CHF", true, 0, unpriced + "  List not sent.", plat::kMbOk | plat::kMbIconError, false},
      {"ACC1", "BR1", 0, "USD", false, plat::kIdYes, "List 'BR1_ST1_NA.LST' created.",
       plat::kMbOk | plat::kMbIconInformation, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.box);
    // A fresh station and view for each case: a list saved by one case would otherwise be counted
    // in the next.
    FakeListStation caseStation;
    caseStation.settings[{"Basket", "FilesDirectory"}] = folder;
    LiztCreateTestView caseView(caseStation);
    caseView.limit = {.limit = 1000000, .disallowAboveLimit = c.disallow};
    FakeQuotedSecurity &ibm = caseView.securities.Add("IBM");
    ibm.last = c.price;
    ibm.currencyCode = c.currency;
    fakes.prompt.Clear();
    LC dialog(fakes.services, caseView);
    const int result = Run(dialog, [&](plat::FakeSurface &s, LC &) {
      Enter(s, LC::kBuy, "10000", "IBM");
      s.Click(LC::kAdd);
      s.Type(LC::kAccount, c.account);
      s.Type(LC::kBranch, c.branch);
      // Queued before Save is clicked, since the question is asked and answered inside that click.
      if (c.answer != 0)
        fakes.prompt.QueueAnswer(c.answer);
      s.Click(LC::kSave);
      // A refused save leaves the editor open, so the script has to close it. That is why the
      // cases that save nothing expect kIdCancel.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    ASSERT_FALSE(fakes.prompt.shown().empty());
    // The last box is the outcome: after a Yes the question is followed by the message that the
    // list was created.
    const plat::ShownPrompt box = fakes.prompt.last();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.caption, "QEL");
    EXPECT_EQ(result, c.saved ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(caseView.lizts.Lists().size(), c.saved ? 1U : 0U);
    // The cases share the folder and the file name, so a saved file must not be there for the next
    // one. Where nothing was saved, remove finds no file and just returns false.
    std::filesystem::remove(folder + "/BR1_ST1_NA.LST");
  }
}

// The rows go in through the constructor, the way an import hands them to the editor, and the test
// follows them from the table into the filed list and its file.
TEST_F(LiztCreateTest, ASavedListIsFiledAsOursAndCurrent) {
  view.securities.Add("IBM").last = 50;
  view.securities.Add("MSFT").last = 20;
  const std::vector<ListImportRow> rows = {
      {.side = 'B', .quantity = 100, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = ""},
      {.side = 'S', .quantity = 200, .price = "21.5", .symbol = "MSFT", .clOrdId = "M1", .strategy = "VWAP1"},
  };
  view.allAccounts = false;
  LC dialog(fakes.services, view, rows);
  const int result = Run(dialog, [&](plat::FakeSurface &s, LC &d) {
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"BUY|100|IBM|||", "SL|200|MSFT|21.5|M1|VWAP1"}));
    EXPECT_FALSE(s.IsEnabled(LC::kBranch));
    EXPECT_EQ(s.GetText(LC::kAccount), "ACC1");
    EXPECT_EQ(s.GetText(LC::kBranch), "BR1");
    // A description of blanks counts as none, and the list's own name is filed in its place, as
    // checked below.
    s.Type(LC::kDescription, "  ");
    s.Click(LC::kSave);
  });
  EXPECT_EQ(result, plat::kIdOk);
  Lizt *filed = view.lizts.FindByName("BR1_ST1_NA.LST");
  ASSERT_NE(filed, nullptr);
  // The list manager's table leaves out lists without this flag, so a saved list that lacked it
  // would not show up there.
  EXPECT_TRUE(filed->m_IOriginatedThisList);
  EXPECT_EQ(filed->m_Customer, "ACC1");
  EXPECT_EQ(filed->m_Description, "BR1_ST1_NA.LST");
  EXPECT_EQ(filed->FindItem("MSFT")->m_Strategy, "VWAP1");
  // The current list is named by branch, station and list id, without the .LST of the file name.
  EXPECT_EQ(view.current, "BR1_ST1_NA");
  EXPECT_TRUE(std::filesystem::exists(folder + "/BR1_ST1_NA.LST"));

  // Read back, the file holds the list as saved the second time.
  Lizt read(nullptr, &station);
  // Load answers 0 for success. The list is read into a separate object, so what is checked comes
  // from the file and not from the collection.
  ASSERT_EQ(read.Load(folder + "/BR1_ST1_NA.LST"), 0);
  EXPECT_EQ(read.Items().size(), 2U);
  EXPECT_TRUE(read.m_IOriginatedThisList);
}

// Save is clicked with nothing entered, and the box still speaks of the lists that are not there.
// The editor stays open, so the user's work is not lost.
TEST_F(LiztCreateTest, WithoutListsSaveSaysItCannotAndKeepsTheEditorOpen) {
  view.hasLists = false;
  LC dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, LC &) {
    s.Click(LC::kSave);
    EXPECT_EQ(fakes.prompt.last().text, liztcreate::kCannotSave);
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
}

TEST_F(LiztCreateTest, OptionAndStockChoices) {
  // Two templates are called MINE, by BR1_joe and BR1, and the name is offered once. AWAY belongs
  // to BR2, and with away strategies hidden a BR1 station must not see it.
  view.templates = StrategyTemplateList{.hideAwayBranchStrategies = true,
                                        .templates = {{.name = "MINE", .authoredBy = "BR1_joe"},
                                                      {.name = "AWAY", .authoredBy = "BR2_ann"},
                                                      {.name = "MINE", .authoredBy = "BR1"}}};
  LC dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, LC &) {
    EXPECT_EQ(s.GetCount(LC::kStrategy), 2); // the empty entry and MINE once
    // MINE is chosen first so that the switch to Option has a strategy to clear.
    s.Choose(LC::kStrategy, 1);
    view.option = "IBM CALL 17JAN15 120 OPEN";
    s.Click(LC::kOption);
    EXPECT_EQ(s.GetText(LC::kQuantityLabel), "Contracts");
    EXPECT_EQ(s.GetText(LC::kSymbol), "IBM_CALL_17JAN15_120_OPEN");
    // The symbol comes from the option window, with its blanks turned into underscores, so it
    // cannot be typed over while Option is chosen.
    EXPECT_FALSE(s.IsEnabled(LC::kSymbol));
    EXPECT_FALSE(s.IsEnabled(LC::kStrategy));
    EXPECT_EQ(s.GetText(LC::kStrategy), "");

    // Now the option window gives nothing back. An option entry without a symbol would be of no
    // use, so the editor returns to Stock, empties the symbol and puts the focus there.
    view.option.reset();
    s.Click(LC::kOption);
    EXPECT_EQ(s.GetCheck(LC::kStock), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(LC::kOption), plat::kBstUnchecked);
    EXPECT_EQ(s.GetText(LC::kSymbol), "");
    EXPECT_TRUE(s.IsEnabled(LC::kSymbol));
    EXPECT_EQ(s.GetFocus(), LC::kSymbol);

    s.Click(LC::kStock);
    // The template starts with the text Quantity :, so Shares shows that the click on Stock set
    // the label.
    EXPECT_EQ(s.GetText(LC::kQuantityLabel), "Shares");
    EXPECT_TRUE(s.IsEnabled(LC::kStrategy));
    s.Click(plat::kIdCancel);
  });
}

// Goes through the registered window kind instead of building the dialog directly, so it covers
// the path from the opener through the context to the view.
TEST_F(LiztCreateTest, TheOpenerReportsASaveOnly) {
  WindowKinds kinds;
  RegisterLiztCreateWindow(kinds);
  WindowContext context(fakes.services);
  context.views.Offer<LiztCreateView>(&view);
  LiztCreateOpener opener([&](const WindowCall &call) { kinds.Open(call, context); });
  // Queued before CreateList, because the dialog opens and closes within that call.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_FALSE(opener.CreateList());
  view.securities.Add("IBM").last = 1;
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(LC::kSave); });
  EXPECT_TRUE(
      opener.CreateList({{.side = 'B', .quantity = 1, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = ""}}));
  EXPECT_EQ(view.lizts.Lists().size(), 1U);
  // An opener given no function to open windows with answers false, the same as a cancelled
  // editor.
  EXPECT_FALSE(LiztCreateOpener({}).CreateList());
}

} // namespace
} // namespace qel

/*
 * Drives BasketManagerCore without a window: scripted prompts, windows and a fake host record what
 * the core asks of them, while a real BasketTemplateStore reads template files from a temporary
 * folder. A test writes files or sets script fields first, then opens or refreshes the list,
 * selects a row by name and calls a button's method. The outcome is read from the recorded boxes,
 * edits and raises, from the store, and from End and SendFlag. Recorded lists grow through a test,
 * so the tables that check them whole build fresh prompts and windows for each case or clear the
 * boxes first.
 */
#include "app/tools/baskets/BasketManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketManager.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using Texts = std::vector<std::string>;

// Three templates on disk, one written in small letters, read by the store
// as the program reads them at start-up.
class BasketManagerTest : public ::testing::Test {
protected:
  // The files must exist before LoadAll, which reads the folder once; a file written later in a
  // test reaches the store only through a refresh. The item lines use a tab in one file and a
  // space in the others, and the parser takes both as the end of the quantity.
  BasketManagerTest() {
    Write("TECH.BSK", "Description=Tech names\r\nCUSTOMER=ACC1\r\nCURRENCY=EUR\r\nUNDERLYING=QQQ\r\n"
                      "BASKETTYPE=CapWeighted\r\n100\tIBM\r\n50\tMSFT\r\n");
    Write("DOW.BSK", "Description=Dow\r\nUNDERLYING=DIA\r\nBASKETTYPE=PriceWeighted\r\n10 IBM\r\n");
    Write("plain.bsk", "Description=No underlying\r\nBASKETTYPE=EqualDollarWeighted\r\n10 AAPL\r\n");
    m_store.LoadAll(m_dir.path());
    m_host.filesFolder = m_dir.path() + "/";
  }

  void Write(const std::string &name, const std::string &content) { testkit::WriteAll(m_dir.File(name), content); }

  // The names come out in row order, so comparing the result with a list also checks the sorting.
  Texts Names() const {
    Texts names;
    for (const BasketManagerRow &row : m_core.Rows())
      names.push_back(row.name);
    return names;
  }
  // A refresh can move a row, so tests look the index up by name just before they use it. An
  // unknown name gives nullopt, which SelectRow would take as no selection.
  std::optional<size_t> RowOf(const std::string &name) const {
    const auto &rows = m_core.Rows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const BasketManagerRow &row) { return row.name == name; });
    return found == rows.end() ? std::nullopt : std::optional<size_t>(found - rows.begin());
  }
  void Open() { m_core.OnInitDialog(); }
  // ASSERT_TRUE leaves only this helper when the row is missing; the calling test runs on with its
  // former selection and reports the failure.
  void Select(const std::string &name) {
    const std::optional<size_t> row = RowOf(name);
    ASSERT_TRUE(row) << name;
    m_core.SelectRow(row);
  }

  // Members are built in this order and destroyed in reverse. The store needs the services, and
  // the core is handed the host, prompts, windows and store, so it stays last.
  testkit::TempDir m_dir;
  FakeBasketServices m_services;
  BasketTemplateStore m_store{m_services};
  FakeBasketManagerHost m_host;
  ScriptedBasketManagerPrompts m_prompts;
  ScriptedBasketManagerWindows m_windows;
  BasketManagerCore m_core{m_host, m_prompts, m_windows, m_store};
};

TEST_F(BasketManagerTest, ListShowsTheStoreInNameOrderAndRefreshReadsNewFiles) {
  // The fixture's constructor has already loaded the store, so this file can only show up if
  // opening the dialog reads the folder again.
  Write("NEW.BSK", "Description=Written since start-up\r\n5 SAP\r\n");
  Open();
  EXPECT_EQ(Names(), (Texts{"DOW.BSK", "NEW.BSK", "PLAIN.BSK", "TECH.BSK"}));
  EXPECT_EQ(m_core.Rows()[3].description, "Tech names");
  // The pointers are compared, not the contents: the row shares the store's own object rather than
  // a copy.
  EXPECT_EQ(m_core.Rows()[3].basketTemplate, m_store.Find("TECH.BSK"));
  EXPECT_EQ(m_core.CountText(), "4");
  EXPECT_FALSE(m_core.Selection());
  EXPECT_TRUE(m_core.IsModifyEnabled());
  EXPECT_FALSE(m_core.IsStreamQuotesEnabled());

  // Without a Description line, Load takes the file name up to its dot, hence "ZED". The name
  // sorts last, which puts it at index 4 of the five rows.
  Write("ZED.BSK", "5 SAP\r\n");
  m_core.OnRefresh();
  EXPECT_EQ(m_core.CountText(), "5");
  EXPECT_EQ(m_core.Rows()[4].description, "ZED");
  EXPECT_TRUE(m_prompts.boxes.empty());
}

// LoadAll is not called here, so the store is empty and the list is filled straight from it.
// Modify stays enabled with no rows, and the refusal comes from the click itself.
TEST(BasketManagerEmpty, CountIsZeroAndModifyAsksForASelection) {
  FakeBasketServices services;
  BasketTemplateStore store{services};
  FakeBasketManagerHost host;
  ScriptedBasketManagerPrompts prompts;
  ScriptedBasketManagerWindows windows;
  BasketManagerCore core{host, prompts, windows, store};
  core.RefreshList();
  EXPECT_EQ(core.CountText(), "0");
  EXPECT_TRUE(core.IsModifyEnabled());
  core.OnModify();
  EXPECT_EQ(prompts.boxes, (Texts{"error box: Please select a Basket from the left before selecting 'Modify'"}));
  EXPECT_TRUE(windows.edits.empty());
}

TEST_F(BasketManagerTest, EveryButtonNeedingASelectionRefusesWithItsOwnText) {
  Open();
  Select("TECH.BSK");
  m_core.RefreshList(); // the refresh drops the selection
  // Each button is paired with the word its refusal must quote, so a message copied from another
  // button fails the comparison.
  const std::pair<const char *, std::function<void()>> buttons[] = {
      {"Modify", [&] { m_core.OnModify(); }}, {"Delete", [&] { m_core.OnDelete(); }},
      {"Send", [&] { m_core.OnSend(); }},     {"Analyze", [&] { m_core.OnAnalyze(); }},
      {"Copy", [&] { m_core.OnCopy(); }},     {"Streaming Quotes", [&] { m_core.OnStreamQuotes(); }},
  };
  for (const auto &[action, click] : buttons) {
    m_prompts.boxes.clear();
    click();
    EXPECT_EQ(m_prompts.boxes,
              (Texts{std::string("error box: Please select a Basket from the left before selecting '") + action + "'"}))
        << action;
  }
  // After the six refusals nothing else may have happened: the dialog is still open, nothing is
  // marked for sending, the clipboard is untouched and the three templates remain.
  EXPECT_EQ(m_core.End(), BasketManagerEnd::kOpen);
  EXPECT_EQ(m_core.SendFlag(), 0u);
  EXPECT_EQ(m_prompts.clipboard, "");
  EXPECT_TRUE(m_windows.edits.empty() && m_windows.raised.empty() && m_windows.quoteRaises.empty());
  EXPECT_EQ(m_store.Templates().size(), 3u);
}

TEST_F(BasketManagerTest, MarkedTemplateOpensInTheEditorOnceAfterTheListIsFilled) {
  // The mark has to be set before Open, because the dialog's opening consumes it and leaves the
  // host's field empty. That is why the two later refreshes do not bring up the editor a second
  // time.
  m_host.templateToModify = "TECH.BSK";
  Open();
  EXPECT_EQ(m_windows.edits, (Texts{"TECH.BSK"}));
  EXPECT_EQ(m_host.templateToModify, "");
  EXPECT_EQ(m_host.currentTemplate->m_name, "TECH.BSK"); // selected as by a click
  EXPECT_EQ(m_store.Find("TECH.BSK")->m_description, "Edited");
  EXPECT_EQ(m_core.Rows()[*RowOf("TECH.BSK")].description, "Edited");

  m_core.RefreshList();
  m_core.OnRefresh();
  EXPECT_EQ(m_windows.edits.size(), 1u);
}

// Follows three ends of the new-template editor, namely cancelled, saved under a good name and
// saved under a refused one, and then a cancelled edit of an existing template.
TEST_F(BasketManagerTest, EditorResultsAreStoredOnlyWhenSavedUnderATemplateName) {
  dov::ScopedTraceLines trace;
  Open();
  m_core.OnCreateNew();
  ASSERT_EQ(m_windows.newEdits.size(), 1u);
  EXPECT_TRUE(m_windows.newEdits[0].empty()); // no import lines
  EXPECT_EQ(m_core.CountText(), "3");         // cancelled

  // The name is given in small letters and the row is looked up in capitals, so the name must be
  // raised before the template is stored.
  m_windows.saveAs = "made.bsk";
  m_core.OnCreateNew();
  EXPECT_TRUE(RowOf("MADE.BSK"));

  // The slash and the dots before it break the template name rule. The count stays at 4, the three
  // fixture files plus MADE.BSK, and the refusal is seen only in the trace.
  m_windows.saveAs = "../evil.bsk";
  m_core.OnCreateNew();
  EXPECT_EQ(m_core.CountText(), "4");
  EXPECT_TRUE(trace.Has("'../EVIL.BSK' not stored"));

  Select("DOW.BSK");
  m_windows.saveEdits = false;
  m_core.OnModify();
  EXPECT_EQ(m_store.Find("DOW.BSK")->m_description, "Dow");
  // A refresh drops the selection, so a selection that is still there shows that the list was not
  // rebuilt.
  EXPECT_EQ(m_core.Selection(), RowOf("DOW.BSK")); // no refresh after Cancel
}

TEST(BasketManagerDelete, AsksWithTheFullPathAndKeepsTheTemplateWhenTheFileStays) {
  // How "FilesDirectory" is written.
  enum class Folder { kWithSeparator, kWithoutSeparator, kBackslashes };
  // The row and file names are kept apart because the store raises names to capitals while the
  // file on disk keeps its own letters. The last two flags are the expected state of the disk and
  // of the store, which differ from a plain success when the file was already gone.
  struct Case {
    const char *name;
    Folder folder;
    const char *row;
    const char *file;
    bool yes;
    bool goneBefore;
    Texts afterQuestion;
    bool fileGone;
    bool stored;
  };
  const Case cases[] = {
      {"no", Folder::kWithSeparator, "TECH.BSK", "TECH.BSK", false, false, {}, false, true},
      {"yes", Folder::kWithSeparator, "TECH.BSK", "TECH.BSK", true, false, {}, true, false},
      {"folder without separator", Folder::kWithoutSeparator, "TECH.BSK", "TECH.BSK", true, false, {}, true, false},
      {"backslashes", Folder::kBackslashes, "TECH.BSK", "TECH.BSK", true, false, {}, true, false},
      {"file in small letters", Folder::kWithSeparator, "PLAIN.BSK", "plain.bsk", true, false, {}, true, false},
      {"file gone",
       Folder::kWithSeparator,
       "TECH.BSK",
       "TECH.BSK",
       true,
       true,
       {"error box: No such file or directory"},
       true,
       true},
  };
  for (const Case &c : cases) {
    testkit::TempDir dir;
    testkit::WriteAll(dir.File(c.file), "10 IBM\r\n");
    FakeBasketServices services;
    BasketTemplateStore store{services};
    store.LoadAll(dir.path());
    FakeBasketManagerHost host;
    host.filesFolder = dir.path();
    if (c.folder == Folder::kWithSeparator)
      host.filesFolder += "/";
    // The folder is turned to backslashes throughout, yet the question is still expected with '/'
    // between the parts, so the core has to normalise the folder before it builds the path.
    if (c.folder == Folder::kBackslashes) {
      std::replace(host.filesFolder.begin(), host.filesFolder.end(), '/', '\\');
      host.filesFolder += "\\";
    }
    ScriptedBasketManagerPrompts prompts;
    prompts.yes = c.yes;
    ScriptedBasketManagerWindows windows;
    BasketManagerCore core{host, prompts, windows, store};
    core.OnInitDialog();
    core.SelectRow(0);
    // The file goes after the row is selected, so the delete itself fails. The template must then
    // stay in the store, beside the system's error text.
    if (c.goneBefore)
      plat::DeleteFile(dir.File(c.file));
    // A template that joined the store since the list was filled shows once
    // the list is refreshed, whatever the answer.
    auto extra = std::make_shared<BasketTemplate>();
    extra->m_name = "EXTRA.BSK";
    store.Add(extra);

    core.OnDelete();
    Texts boxes{"question: Are you sure you want to delete '" + dir.path() + "/" + c.row + "'?"};
    boxes.insert(boxes.end(), c.afterQuestion.begin(), c.afterQuestion.end());
    EXPECT_EQ(prompts.boxes, boxes) << c.name;
    EXPECT_EQ(plat::FileExists(dir.File(c.file)), !c.fileGone) << c.name;
    EXPECT_EQ(store.Find(c.row) != nullptr, c.stored) << c.name;
    // EXTRA.BSK is counted in both outcomes: 2 is the kept template plus EXTRA, 1 is EXTRA alone.
    // The selection is gone even after a "no", because the list was refreshed then too.
    EXPECT_EQ(core.CountText(), c.stored ? "2" : "1") << c.name;
    EXPECT_FALSE(core.Selection()) << c.name;
  }
}

// Covers the two halves of a send. The dialog only records the template, the flag and its end;
// FinishBasketManager acts on them afterwards.
TEST_F(BasketManagerTest, SendEndsWithOkAndTheCommandSendsThroughTheCreditGate) {
  Open();
  Select("DOW.BSK");
  m_core.OnSend();
  EXPECT_EQ(m_host.currentTemplate, m_store.Find("DOW.BSK"));
  EXPECT_EQ(m_core.SendFlag(), 1u);
  EXPECT_EQ(m_core.End(), BasketManagerEnd::kOk);

  struct Case {
    BasketManagerEnd end;
    uint32_t sendFlag;
    bool houseDesk;
    bool creditConnected;
    int orders;
    Texts reports;
  };
  // An order needs both kOk and a flag of 1. A house desk sends with the credit connection down,
  // while another desk gets the report instead. With a flag of 0 the same lost connection is not
  // reported, since nothing was to be sent.
  const Case cases[] = {
      {BasketManagerEnd::kOk, 1, false, true, 1, {}},
      {BasketManagerEnd::kOk, 1, true, false, 1, {}},
      {BasketManagerEnd::kOk, 1, false, false, 0, {"Tarv6 connection is down.  Basket NOT SENT."}},
      {BasketManagerEnd::kOk, 0, false, false, 0, {}}, // a new analysis window
      {BasketManagerEnd::kCancel, 1, true, true, 0, {}},
  };
  for (const Case &c : cases) {
    FakeBasketManagerHost host;
    host.houseDesk = c.houseDesk;
    host.creditConnected = c.creditConnected;
    FinishBasketManager(c.end, c.sendFlag, host);
    EXPECT_EQ(host.basketOrders, c.orders);
    EXPECT_EQ(host.tarv6Reports, c.reports);
  }

  // A second core is used because m_core has already ended with kOk and a flag of 1.
  BasketManagerCore closed{m_host, m_prompts, m_windows, m_store};
  closed.OnCancel();
  EXPECT_EQ(closed.End(), BasketManagerEnd::kCancel);
  EXPECT_EQ(closed.SendFlag(), 0u);
}

TEST_F(BasketManagerTest, AnalyzeRaisesAVisibleWindowOrClosesOnANewOne) {
  Open();
  struct Case {
    bool visible;
    bool created;
    BasketManagerEnd end;
    Texts analyses;
    Texts boxes;
  };
  // An attempt to raise the window comes first in all three cases. If it is visible, no analysis
  // is created and the dialog stays open; otherwise a created one ends the dialog with kOk, and a
  // failed one leaves it open with an error. The send flag stays 0, so that kOk sends nothing.
  const Case cases[] = {
      {true, true, BasketManagerEnd::kOpen, {}, {}},
      {false, true, BasketManagerEnd::kOk, {"TECH.BSK"}, {}},
      {false, false, BasketManagerEnd::kOpen, {"TECH.BSK"}, {"error: " + std::string(kBasketAnalysisFailed)}},
  };
  for (const Case &c : cases) {
    ScriptedBasketManagerPrompts prompts;
    ScriptedBasketManagerWindows windows;
    windows.windowVisible = c.visible;
    windows.analysisCreated = c.created;
    BasketManagerCore core{m_host, prompts, windows, m_store};
    core.RefreshList();
    core.SelectRow(RowOf("TECH.BSK"));
    core.OnAnalyze();
    EXPECT_EQ(windows.raised, (Texts{"Basket Analysis : TECH.BSK"}));
    EXPECT_EQ(windows.analyses, c.analyses);
    EXPECT_EQ(prompts.boxes, c.boxes);
    EXPECT_EQ(core.End(), c.end);
    EXPECT_EQ(core.SendFlag(), 0u);
  }
}

TEST_F(BasketManagerTest, CopiedTemplatePastesBackAsANewTemplate) {
  Open();
  Select("TECH.BSK");
  m_core.OnCopy();
  // The clipboard text is the template's own FormatText, header lines included, which is what the
  // paste below has to read back.
  EXPECT_EQ(m_prompts.clipboard, m_store.Find("TECH.BSK")->FormatText());

  m_windows.saveAs = "AGAIN.BSK";
  m_core.OnPaste();
  // The currency key is no header line of the import and is listed.
  EXPECT_EQ(m_prompts.boxes, (Texts{"error box: Errors occurred on '1' items.\n\nCURRENCY=EUR\n"}));
  // The line listed as an error does not stop the paste: the editor still opens once, and the two
  // items arrive with their quantities.
  ASSERT_EQ(m_windows.newEdits.size(), 1u);
  EXPECT_EQ(m_store.Find("AGAIN.BSK")->m_items, (std::vector<BasketTemplateItem>{{100, "IBM"}, {50, "MSFT"}}));
  EXPECT_TRUE(RowOf("AGAIN.BSK"));
}

TEST_F(BasketManagerTest, ImportsReadTheirSourceAndRefreshAfterTheEditorSaves) {
  Open();
  m_windows.saveAs = "FROMFILE.BSK";
  // saveAs is already set, so an editor that opened by mistake would save a template; the empty
  // newEdits shows that leaving the file prompt ends the import before that.
  m_core.OnImport(); // cancelled
  EXPECT_EQ(m_prompts.filters, (Texts{kBasketManagerImportFilter}));
  EXPECT_TRUE(m_windows.newEdits.empty());

  Write("lines.csv", "100,ibm,12.5\r\n");
  m_prompts.openFile = m_dir.File("lines.csv");
  m_core.OnImport();
  ASSERT_EQ(m_windows.newEdits.size(), 1u);
  // The price is compared with a value built from the number 12.5, so it must have been read as a
  // number and not kept as text.
  EXPECT_EQ(m_windows.newEdits[0][1][3], BasketImportValue(12.5));
  EXPECT_TRUE(RowOf("FROMFILE.BSK"));

  // Thousands separators from a spreadsheet; a plain paste splits at them.
  m_prompts.clipboard = "1,000\tABC\n";
  m_windows.saveAs = "EXCEL.BSK";
  m_core.OnPasteFromExcel();
  m_windows.saveAs = "PLAIN2.BSK";
  // The same clipboard goes through both pastes. The spreadsheet one reads "1,000" as 1000 with
  // symbol ABC; the plain one ends the quantity at the comma and the symbol at the tab, giving 1
  // and "000".
  m_core.OnPaste();
  EXPECT_EQ(m_store.Find("EXCEL.BSK")->m_items, (std::vector<BasketTemplateItem>{{1000, "ABC"}}));
  EXPECT_EQ(m_store.Find("PLAIN2.BSK")->m_items, (std::vector<BasketTemplateItem>{{1, "000"}}));

  // A clipboard that cannot be copied out ends silently; an empty one has
  // no items.
  m_prompts.clipboard = std::nullopt;
  m_core.OnPaste();
  m_prompts.clipboard = "";
  m_core.OnPasteFromExcel();
  EXPECT_EQ(m_prompts.boxes, (Texts{"error box: No items to show."}));
  // Three fixture files plus FROMFILE, EXCEL and PLAIN2; the two pastes without items added
  // nothing.
  EXPECT_EQ(m_core.CountText(), "6");
}

TEST_F(BasketManagerTest, SelectionMakesTheTemplateCurrentAndSetsStreamQuotes) {
  Open();
  const std::shared_ptr<BasketTemplate> tech = m_store.Find("TECH.BSK");
  struct Case {
    const char *name;
    int32_t weighting;
    const char *underlying;
    Texts choices;
    bool enabled;
  };
  // Each row but the repeats changes one condition from the first: the weighting, the underlying
  // or the choices. Enabled rows are cap or equal dollar weighted, have an underlying and have
  // ACC1 among the choices. The equal dollar row returns after a disabled one, so the button must
  // also come back on.
  const Case cases[] = {
      {"cap weighted", kCapWeighted, "QQQ", {"ACC1"}, true},
      {"price weighted", kPriceWeighted, "QQQ", {"ACC1"}, false},
      {"equal dollar", kEqualDollarWeighted, "QQQ", {"ACC1"}, true},
      {"other weighting", kWeightingNone, "QQQ", {"ACC1"}, false},
      {"equal dollar again", kEqualDollarWeighted, "QQQ", {"ACC1"}, true},
      {"no underlying", kCapWeighted, "", {"ACC1"}, false},
      {"one of the choices mine", kCapWeighted, "QQQ", {"ACC7", "ACC1"}, true},
      {"none of the choices mine", kCapWeighted, "QQQ", {"ACC7", "ACC8"}, false},
      {"no choices", kCapWeighted, "QQQ", {}, false},
  };
  for (const Case &c : cases) {
    // tech is the object the rows share with the store, so changing it here is enough and no
    // refresh is needed.
    tech->m_weighting = c.weighting;
    tech->m_underlying = c.underlying;
    m_host.customerChoices = c.choices;
    // Current template and clear count are set back or noted per case, because selecting the row
    // that is already selected must still do the full work.
    m_host.currentTemplate = nullptr;
    const int clears = m_host.currentBasketClears;
    Select("TECH.BSK");
    EXPECT_EQ(m_core.IsStreamQuotesEnabled(), c.enabled) << c.name;
    EXPECT_EQ(m_host.currentTemplate, tech) << c.name;
    EXPECT_EQ(m_host.currentBasketClears, clears + 1) << c.name;
  }
}

TEST_F(BasketManagerTest, StreamQuotesRefusesInOrderThenRaisesOrOpensTheDesk) {
  Open();
  struct Case {
    const char *name;
    bool startup;
    bool connected;
    bool selected;
    bool open;
    Texts boxes;
    Texts raises;
    Texts opens;
  };
  // The first row fails all three checks and the second fails two, yet each expects a single box,
  // which fixes the order of the checks. In the last two rows a raise by underlying is tried
  // first, and a desk is opened only when none was there.
  const Case cases[] = {
      {"start-up first", true, false, false, false, {"error box: " + std::string(kBasketStreamingInStartup)}, {}, {}},
      {"then the router", false, false, false, false, {"error box: " + std::string(kBasketStreamingNoRouter)}, {}, {}},
      {"then the selection",
       false,
       true,
       false,
       false,
       {"error box: Please select a Basket from the left before selecting 'Streaming Quotes'"},
       {},
       {}},
      {"open desk raised", false, true, true, true, {}, {"QQQ|"}, {}},
      {"new desk", false, true, true, false, {}, {"QQQ|"}, {"TECH.BSK|"}},
  };
  for (const Case &c : cases) {
    m_host.startupMode = c.startup;
    m_host.routerConnected = c.connected;
    ScriptedBasketManagerPrompts prompts;
    ScriptedBasketManagerWindows windows;
    windows.quotesOpen = c.open;
    BasketManagerCore core{m_host, prompts, windows, m_store};
    core.RefreshList();
    if (c.selected)
      core.SelectRow(RowOf("TECH.BSK"));
    core.OnStreamQuotes();
    EXPECT_EQ(prompts.boxes, c.boxes) << c.name;
    EXPECT_EQ(windows.quoteRaises, c.raises) << c.name;
    EXPECT_EQ(windows.quoteOpens, c.opens) << c.name;
  }
}

TEST_F(BasketManagerTest, TemplateGoneFromTheStoreLeavesItsRowInert) {
  Open();
  Select("TECH.BSK");
  const std::shared_ptr<BasketTemplate> tech = m_host.currentTemplate;
  m_store.Remove("TECH.BSK");
  // The earlier selection made the template current; clearing it lets the check below see whether
  // selecting the dead row sets it again.
  m_host.currentTemplate = nullptr;

  m_core.SelectRow(RowOf("TECH.BSK"));
  m_core.OnModify();
  m_core.OnCopy();
  m_core.OnStreamQuotes();
  EXPECT_EQ(m_host.currentTemplate, nullptr);
  EXPECT_TRUE(m_windows.edits.empty());
  EXPECT_EQ(m_prompts.clipboard, "");
  EXPECT_TRUE(m_windows.quoteRaises.empty() && m_windows.quoteOpens.empty());
  // The row is still selected, so the buttons do not ask for a selection; they find no stored
  // template and end without a box.
  EXPECT_TRUE(m_prompts.boxes.empty());

  // Send hands over the row's own template, which the row keeps whole.
  m_core.OnSend();
  EXPECT_EQ(m_host.currentTemplate, tech);
  EXPECT_EQ(m_core.SendFlag(), 1u);
}

} // namespace
} // namespace qel

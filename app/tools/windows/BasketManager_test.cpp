/*
 * Plays the trader at the basket manager dialog and checks what the fakes around it recorded. Run
 * queues a script that clicks controls while DoModal is running, then keeps the result, the end
 * state and the send flag for checks after the dialog is gone. The dialog works on template files
 * in a temporary folder, a store loaded from them and a scripted host, so a test can compare disk,
 * store and list. Files, answers and host settings have to be in place before the click that uses
 * them, and the fakes keep their records from one Run to the next within a test.
 */
#include "app/tools/windows/BasketManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketManager.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "platform/core/File.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using BM = CBasketManager;
using BasketManagerWindowTexts = std::vector<std::string>;

class BasketManagerWindowFiles final : public BasketManagerFileQuestion {
public:
  // Notes the filter of each question, so that a test can check both its text and how often it was
  // asked. An unset answer goes back as it is, as an optional without a value.
  std::optional<std::string> AskOpenFile(plat::WindowId, const std::string &filter) override {
    filters.push_back(filter);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<std::string> filters;
};

// Three templates on disk, read as the station reads them at start-up: an
// index basket that may be quoted, a price-weighted one and one without an
// underlying.
class BasketManagerWindowTest : public ::testing::Test {
protected:
  // The files are written before LoadAll reads the folder. Members are constructed before this
  // body runs, so the folder and the store are ready here.
  BasketManagerWindowTest() {
    Write("TECH.BSK", "Description=Tech names\r\nUNDERLYING=QQQ\r\nBASKETTYPE=CapWeighted\r\n100\tIBM\r\n50\tMSFT\r\n");
    Write("DOW.BSK", "Description=Dow\r\nUNDERLYING=DIA\r\nBASKETTYPE=PriceWeighted\r\n10 IBM\r\n");
    Write("PLAIN.BSK", "Description=No underlying\r\nBASKETTYPE=CapWeighted\r\n10 AAPL\r\n");
    store.LoadAll(dir.path());
    // The folder carries its closing slash; the delete test expects the file name straight after a
    // single slash.
    host.filesFolder = dir.path() + "/";
  }
  void Write(const std::string &name, const std::string &content) { testkit::WriteAll(dir.File(name), content); }

  // Runs the window with the script as the user; closes it when the script
  // leaves it open. The run's result.
  int Run(const std::function<void(plat::FakeSurface &, BM &)> &script) {
    // Each run gets a new dialog over the fixture's store, host and windows, so what an earlier
    // run changed there is still seen by the next.
    BM dialog(fakes.services, host, windows, store, files);
    // The script has to be queued first, since DoModal returns only after the dialog has ended.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      // A script that pressed Send, for example, has already ended the dialog with its own result;
      // Close is only for the others.
      if (!s.modal_ended())
        s.Click(BM::kClose);
    });
    const int result = dialog.DoModal();
    // Copied out because the dialog is destroyed when Run returns.
    end = dialog.End();
    sendFlag = dialog.SendFlag();
    return result;
  }
  // One text for each row, name and description joined by a bar, as in "DOW.BSK|Dow".
  static BasketManagerWindowTexts Rows(BM &dialog) {
    BasketManagerWindowTexts rows;
    for (int i = 0; i < dialog.List().GetItemCount(); ++i)
      rows.push_back(dialog.List().GetItemText(i, 0) + "|" + dialog.List().GetItemText(i, 1));
    return rows;
  }
  // Gives -1 for a name that is not listed, which Click hands on to the list as the row.
  static int RowOf(BM &dialog, const std::string &name) {
    for (int i = 0; i < dialog.List().GetItemCount(); ++i)
      if (dialog.List().GetItemText(i, 0) == name)
        return i;
    return -1;
  }
  static void Click(BM &dialog, const std::string &name) { dialog.List().OnRowPress(RowOf(dialog, name), true, 0); }
  BasketManagerWindowTexts Boxes() const {
    BasketManagerWindowTexts texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }

  // The order of these members matters: the store takes the services by reference, so they must be
  // constructed before it and destroyed after it.
  testkit::StationEnv env;
  testkit::TempDir dir{true};
  FakeBasketServices services;
  BasketTemplateStore store{services};
  FakeBasketManagerHost host;
  ScriptedBasketManagerWindows windows;
  BasketManagerWindowFiles files;
  plat::FakeWindowServices fakes;
  // These two hold the values of the latest run only.
  BasketManagerEnd end = BasketManagerEnd::kOpen;
  uint32_t sendFlag = 0;
};

TEST_F(BasketManagerWindowTest, TheListTheCountAndStreamQuotesFollowTheTemplatesAndTheSelection) {
  const int result = Run([&](plat::FakeSurface &s, BM &dialog) {
    EXPECT_EQ(s.GetTitle(), "Basket Manager");
    // The rows are expected in name order, although TECH.BSK was written first.
    EXPECT_EQ(Rows(dialog),
              (BasketManagerWindowTexts{"DOW.BSK|Dow", "PLAIN.BSK|No underlying", "TECH.BSK|Tech names"}));
    EXPECT_EQ(s.GetText(BM::kCount), "3");
    EXPECT_EQ(s.GetText(BM::kImportHint), "Import Format: Quantity*, Symbol*, Benchmark Price (* = required)");
    // Modify is enabled with nothing selected and answers such a press with a message, while
    // Stream Quotes stays disabled until a suitable row is selected.
    EXPECT_TRUE(s.IsEnabled(BM::kModify));
    EXPECT_FALSE(s.IsEnabled(BM::kStreamQuotes));

    struct Case {
      const char *row;
      std::vector<std::string> mine; // the trader's own customers
      bool streams;
    };
    // The first and the last case use the same template and differ only in the trader's customers,
    // so that the change from enabled to disabled can come from nothing else.
    const Case cases[] = {
        {"TECH.BSK", {"ACC1"}, true},   // cap weighted with an underlying
        {"DOW.BSK", {"ACC1"}, false},   // price weighted
        {"PLAIN.BSK", {"ACC1"}, false}, // no underlying
        {"TECH.BSK", {}, false},        // no customer choice is the trader's own
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.row) + (c.mine.empty() ? " (none mine)" : ""));
      // Set before the click, because the button is expected to follow the customers at the moment
      // a row is selected.
      host.myCustomers = c.mine;
      Click(dialog, c.row);
      EXPECT_EQ(s.IsEnabled(BM::kStreamQuotes), c.streams);
      // A failing ASSERT leaves only the script, not the test; Run then still closes the window,
      // so DoModal can return.
      ASSERT_TRUE(host.currentTemplate);
      EXPECT_EQ(host.currentTemplate->m_name, c.row);
    }
    // A new file shows after Refresh; the selection does not survive it.
    Write("ZED.BSK", "5 SAP\r\n");
    // ZED.BSK has no header lines, yet it is listed like the others. By name it comes last of
    // four, hence row 3.
    s.Click(BM::kRefresh);
    EXPECT_EQ(s.GetText(BM::kCount), "4");
    EXPECT_EQ(RowOf(dialog, "ZED.BSK"), 3);
    EXPECT_FALSE(dialog.Core().Selection());
  });
  // The script left the window open, so this is the result of the Close that Run clicked.
  EXPECT_EQ(result, plat::kIdCancel);
  EXPECT_EQ(end, BasketManagerEnd::kCancel);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BasketManagerWindowTest, SendWantsASelectionThenEndsWithOkAndTheSendFlag) {
  const int result = Run([&](plat::FakeSurface &s, BM &dialog) {
    // Nothing is selected yet: the press must show one error box and leave the dialog running.
    s.Click(BM::kSend);
    EXPECT_FALSE(s.modal_ended());
    ASSERT_EQ(fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fakes.prompt.last().text, "Please select a Basket from the left before selecting 'Send'");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    Click(dialog, "DOW.BSK");
    s.Click(BM::kSend);
  });
  EXPECT_EQ(result, plat::kIdOk);
  EXPECT_EQ(sendFlag, 1u);
  // The host still holds the chosen template after the dialog is gone.
  ASSERT_TRUE(host.currentTemplate);
  EXPECT_EQ(host.currentTemplate->m_name, "DOW.BSK");
}

TEST_F(BasketManagerWindowTest, DeleteAsksWithTheFullPathAndNoKeepsTheFile) {
  Run([&](plat::FakeSurface &s, BM &dialog) {
    Click(dialog, "PLAIN.BSK");
    // The answer is queued before the click, as the question is put and answered while the click
    // is handled.
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(BM::kDelete);
    ASSERT_EQ(fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fakes.prompt.last().text, "Are you sure you want to delete '" + dir.path() + "/PLAIN.BSK'?");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo | plat::kMbIconQuestion);
    EXPECT_TRUE(plat::FileExists(dir.File("PLAIN.BSK")));
    EXPECT_EQ(s.GetText(BM::kCount), "3");

    // Selected afresh, so the second half does not depend on whether the selection survives a No.
    Click(dialog, "PLAIN.BSK");
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(BM::kDelete);
    EXPECT_FALSE(plat::FileExists(dir.File("PLAIN.BSK")));
    EXPECT_EQ(Rows(dialog), (BasketManagerWindowTexts{"DOW.BSK|Dow", "TECH.BSK|Tech names"}));
    EXPECT_EQ(s.GetText(BM::kCount), "2");
  });
  // The template must be gone from the store as well as from the disk and the list.
  EXPECT_FALSE(store.Find("PLAIN.BSK"));
  EXPECT_EQ(sendFlag, 0u);
}

TEST_F(BasketManagerWindowTest, CopyAndPasteGoThroughTheClipboardAndTheEditor) {
  // The name under which the scripted editor saves a new template; the pasted row is looked up by
  // it below.
  windows.saveAs = "PASTED.BSK";
  Run([&](plat::FakeSurface &s, BM &dialog) {
    Click(dialog, "TECH.BSK");
    s.Click(BM::kCopy);
    std::string copied;
    ASSERT_TRUE(fakes.clipboard.GetText(copied));
    EXPECT_NE(copied.find("IBM"), std::string::npos);
    // The template was looked for under the wait cursor, which is gone again.
    EXPECT_EQ(fakes.cursor.shown, 1);
    EXPECT_EQ(fakes.cursor.depth, 0);

    // The copied text pasted back makes a new template through the editor.
    s.Click(BM::kPaste);
    ASSERT_EQ(windows.newEdits.size(), 1u);
    EXPECT_EQ(s.GetText(BM::kCount), "4");
    EXPECT_GE(RowOf(dialog, "PASTED.BSK"), 0);

    EXPECT_TRUE(Boxes().empty());

    // An empty clipboard opens no editor.
    fakes.clipboard.SetText("");
    // The count of one is still the earlier paste; this press adds only the message.
    s.Click(BM::kPasteFromExcel);
    EXPECT_EQ(windows.newEdits.size(), 1u);
    EXPECT_EQ(Boxes(), (BasketManagerWindowTexts{"No items to show."}));
  });
}

TEST_F(BasketManagerWindowTest, ADoubleClickAndModifyOpenTheEditorOnTheRow) {
  Run([&](plat::FakeSurface &s, BM &dialog) {
    dialog.List().OnRowDoubleClick(RowOf(dialog, "DOW.BSK"), 0, false);
    EXPECT_EQ(windows.edits, (BasketManagerWindowTexts{"DOW.BSK"}));
    // The new description shows that the row is redrawn from the template once the editor is done.
    EXPECT_EQ(Rows(dialog)[0], "DOW.BSK|Edited");
    // A double click below the rows opens nothing.
    dialog.List().OnRowDoubleClick(-1, 0, false);
    EXPECT_EQ(windows.edits.size(), 1u);
    // No row counts as selected after the double clicks, so Modify asks for one and opens no
    // editor.
    s.Click(BM::kModify);
    EXPECT_EQ(fakes.prompt.last().text, "Please select a Basket from the left before selecting 'Modify'");
  });
}

TEST_F(BasketManagerWindowTest, ATemplateMarkedForChangeOpensInTheEditorOnceAtOpening) {
  // Set before Run, because the mark is taken up while the window opens, before the script has
  // clicked anything.
  host.templateToModify = "TECH.BSK";
  Run([&](plat::FakeSurface &s, BM &) {
    EXPECT_EQ(windows.edits, (BasketManagerWindowTexts{"TECH.BSK"}));
    EXPECT_TRUE(host.templateToModify.empty());
    // The mark was cleared when it was used, so a later refresh must not open the editor again.
    s.Click(BM::kRefresh);
    EXPECT_EQ(windows.edits.size(), 1u);
  });
}

TEST_F(BasketManagerWindowTest, AnalyzeRaisesAnOpenWindowOrOpensOneAndCloses) {
  windows.windowVisible = true;
  const int kept = Run([&](plat::FakeSurface &s, BM &dialog) {
    Click(dialog, "TECH.BSK");
    s.Click(BM::kAnalyze);
    EXPECT_FALSE(s.modal_ended());
  });
  // Raising an existing window does not end the dialog; the result comes from Run's Close.
  EXPECT_EQ(kept, plat::kIdCancel);
  EXPECT_EQ(windows.raised, (BasketManagerWindowTexts{"Basket Analysis : TECH.BSK"}));
  EXPECT_TRUE(windows.analyses.empty());

  windows.windowVisible = false;
  const int opened = Run([&](plat::FakeSurface &s, BM &dialog) {
    Click(dialog, "TECH.BSK");
    s.Click(BM::kAnalyze);
  });
  EXPECT_EQ(opened, plat::kIdOk);
  // Send also ends with kIdOk, so the flag is what tells the two apart: 1 after Send, 0 after
  // Analyze.
  EXPECT_EQ(sendFlag, 0u);
  EXPECT_EQ(windows.analyses, (BasketManagerWindowTexts{"TECH.BSK"}));

  // When no analysis can be created the dialog must stay open and say so.
  windows.analysisCreated = false;
  Run([&](plat::FakeSurface &s, BM &dialog) {
    Click(dialog, "TECH.BSK");
    s.Click(BM::kAnalyze);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(fakes.prompt.last().text, "Could not create analysis for the selected basket file");
  });
}

TEST_F(BasketManagerWindowTest, StreamQuotesRefusesInStartupAndWithoutTheRouterThenOpensTheWindow) {
  struct Case {
    const char *name;
    bool startup;
    bool router;
    std::string box;
    BasketManagerWindowTexts opens;
  };
  // Each refusal sets only one obstacle: the startup case has the router connected, and the case
  // without the router is past startup.
  const Case cases[] = {
      {"startup",
       true,
       true,
       "Currently in startup mode.  Streaming quotes may be initiated after startup is complete.",
       {}},
      {"no router",
       false,
       false,
       "Currently not connected to the RTR.  Streaming quotes may be initiated after connection is complete.",
       {}},
      {"ready", false, true, "", {"TECH.BSK|"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.startupMode = c.startup;
    host.routerConnected = c.router;
    // The fixture lives through the whole loop, so the records of the previous case are emptied
    // first.
    windows.quoteOpens.clear();
    fakes.prompt.Clear();
    Run([&](plat::FakeSurface &s, BM &dialog) {
      Click(dialog, "TECH.BSK");
      // The button stays enabled in all three cases; the refusal comes only on the press.
      ASSERT_TRUE(s.IsEnabled(BM::kStreamQuotes));
      s.Click(BM::kStreamQuotes);
      EXPECT_FALSE(s.modal_ended());
    });
    // An empty text in the table means that no box was shown at all, not a box without text.
    EXPECT_EQ(Boxes(), c.box.empty() ? BasketManagerWindowTexts{} : BasketManagerWindowTexts{c.box});
    EXPECT_EQ(windows.quoteOpens, c.opens);
  }
}

TEST_F(BasketManagerWindowTest, ImportAsksForTheFileOverTheStation) {
  // The second line has no third field, since the benchmark price is optional in the import
  // format.
  Write("import.txt", "100\tIBM\t101.5\r\n200\tMSFT\r\n");
  files.answer = dir.File("import.txt");
  windows.saveAs = "IMPORTED.BSK";
  Run([&](plat::FakeSurface &s, BM &) {
    s.Click(BM::kImport);
    EXPECT_EQ(s.GetText(BM::kCount), "4");
  });
  // Comparing the whole list also proves that the file was asked for just once.
  EXPECT_EQ(files.filters, (BasketManagerWindowTexts{kBasketManagerImportFilter}));
  ASSERT_EQ(windows.newEdits.size(), 1u);
  EXPECT_EQ(windows.newEdits[0].size(), 3u); // the header and two lines
}

} // namespace
} // namespace qel

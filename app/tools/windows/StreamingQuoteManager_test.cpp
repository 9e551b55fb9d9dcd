/*
 * Runs the template editor and the manager window on fake window services, with the settings held
 * in a map, and checks both what the user sees and what is stored. For the editor, a queued script
 * plays the user while the modal dialog runs. The manager is modeless, so its tests open it and
 * then click its controls through a fake surface. The fixture loads two stored templates for every
 * test, Template2 named Tight and Template10 named Wide.
 */
#include "app/tools/windows/StreamingQuoteManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using SQE = CStreamingQuoteTemplateDlg;
using SQM = CStreamingQuoteManager;
using StreamingQuoteManagerWindowTexts = std::vector<std::string>;

// Settings kept in memory. The section name is ignored, so keys such as Template2 share one flat
// map, and a missing key gives back the caller's default.
class StreamingQuoteManagerWindowSettings final : public StreamingQuoteTemplateSettings {
public:
  std::string GetIniString(const std::string &, const std::string &key, const std::string &defaultValue) override {
    const auto found = lines.find(key);
    return found == lines.end() ? defaultValue : found->second;
  }
  bool WriteIniString(const std::string &, const std::string &key, const std::string &value) override {
    lines[key] = value;
    return true;
  }
  std::map<std::string, std::string> lines;
};

// Stands in for the open quotes windows: it counts the refresh calls and reports one use of the
// single template set in inUse. The match is by address, and a null template is never in use.
class StreamingQuoteManagerWindowList final : public StreamingQuoteWindowList {
public:
  void RefreshTemplateLists() override { ++refreshes; }
  int32_t CountTemplateUse(const StreamingQuoteTemplate *quoteTemplate) const override {
    return quoteTemplate && quoteTemplate == inUse ? 1 : 0;
  }
  int refreshes = 0;
  const StreamingQuoteTemplate *inUse = nullptr;
};

// Level 1 at 0.05 / 0.05 for 100 x 100, level 2 at 0.10 / 0.10 for 200 x 200,
// never improving by more than 3 cents.
constexpr const char *kStreamingQuoteManagerWindowLine =
    "Tight,0.05,0.05,0.10,0.10,-1,-1,-1,-1,0,0,100,100,200,200,0,0,0,0,0,0,3,";

class StreamingQuoteManagerWindowTest : public ::testing::Test {
protected:
  // The lines must be in the settings before LoadAll reads them. The line for Wide stops early and
  // leaves its amounts after level 1 empty, so short lines are loaded as well.
  StreamingQuoteManagerWindowTest() {
    settings.lines["Template2"] = kStreamingQuoteManagerWindowLine;
    settings.lines["Template10"] = "Wide,0.20,0.20,,,,,,,,,500,500,";
    templates.LoadAll();
  }
  // Runs the editor on the template (null: a new one) with the script as
  // the user; closes it when the script leaves it open.
  int RunEditor(StreamingQuoteTemplate *quoteTemplate, const std::function<void(plat::FakeSurface &)> &script) {
    SQE editor(fakes.services, templates, quoteTemplate);
    // The script is queued before DoModal, which runs it and returns only once the dialog has
    // ended. The Cancel click covers scripts that leave the editor open, as after a refused save;
    // a script that has already saved must not be cancelled on top.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    return editor.DoModal();
  }
  // A valid basic quote typed into an empty editor.
  static void TypeBasicQuote(plat::FakeSurface &s, const std::string &description) {
    s.SetText(SQE::kDescription, description);
    // Index 0 is level 1, the basic quote. These two amounts and two sizes are enough for a save
    // without any further level.
    const auto &market = kSqtLevelControlIds[0];
    s.SetText(market[kSqtBidAmount], "0.05");
    s.SetText(market[kSqtOfferAmount], "0.05");
    s.SetText(market[kSqtBidSize], "100");
    s.SetText(market[kSqtOfferSize], "100");
  }
  // A manager over the desktop and its surface.
  SQM *OpenManager() {
    // The window deletes itself on closing, so the returned pointer must not be used after a click
    // on Close. The surface is looked up by dialog id once Create has made it.
    auto *window = new SQM(fakes.services, templates, windows);
    window->SetAutoDelete(true);
    EXPECT_TRUE(window->Create(0));
    surface = fakes.dialogs.OpenSurface(SQM::kIdd);
    return window;
  }
  // Joins the hidden key column and the name column as "Template2|Tight", so one comparison covers
  // keys, names and order.
  static StreamingQuoteManagerWindowTexts Rows(SQM &manager) {
    StreamingQuoteManagerWindowTexts rows;
    for (int i = 0; i < manager.List().GetItemCount(); ++i)
      rows.push_back(manager.List().GetItemText(i, 0) + "|" + manager.List().GetItemText(i, 1));
    return rows;
  }

  testkit::StationEnv env;
  StreamingQuoteManagerWindowSettings settings;
  // The collection refers to the settings, so it is declared after them and goes before them.
  StreamingQuoteTemplateCollection templates{settings};
  StreamingQuoteManagerWindowList windows;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(StreamingQuoteManagerWindowTest, TheEditorShowsAStoredTemplate) {
  RunEditor(templates.Find("Template2"), [&](plat::FakeSurface &s) {
    EXPECT_EQ(s.GetTitle(), "Streaming Quote Template");
    EXPECT_EQ(s.GetText(SQE::kDescription), "Tight");
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[0][kSqtBidAmount]), "0.05");
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[1][kSqtOfferAmount]), "0.10");
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[1][kSqtBidSize]), "200");
    // Level 3 is not quoted in the stored line: its amount of -1 is shown as an empty text, while
    // its size of 0 is shown as "0".
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[2][kSqtBidAmount]), "");
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[2][kSqtBidSize]), "0");
    EXPECT_EQ(s.GetCheck(SQE::kNeverImprove), 1);
    EXPECT_EQ(s.GetText(SQE::kNeverImproveCents), "3");
    // The amount spins step by a cent and never below zero.
    s.Spin(SQE::kFirstAmountSpin, true);
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[0][kSqtBidAmount]), "0.06");
    s.SetText(kSqtLevelControlIds[0][kSqtOfferAmount], "0.00");
    // The amount spins follow each other in id, bid then offer for each level, so the first id
    // plus 1 is the offer of level 1.
    s.Spin(SQE::kFirstAmountSpin + 1, false);
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[0][kSqtOfferAmount]), "0.00");
  });
  // The script moved the bid to 0.06 and the offer to 0.00, then left without saving, so the
  // stored line must still be the seeded one.
  EXPECT_EQ(settings.lines["Template2"], kStreamingQuoteManagerWindowLine) << "Cancel writes nothing";
}

TEST_F(StreamingQuoteManagerWindowTest, EachFaultOfTheFormIsShownWithItsFocusAndNothingIsSaved) {
  // One edit to the stored Tight template and the fault it must raise. Several values sit just
  // past a bound: 32 characters against 31, and 75100 against 75000, which is still a round lot
  // and so reaches the check of the maximum. Level 2 at 0.05 equals level 1, which shows that
  // equal amounts are refused too.
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> edit;
    std::string message;
    int focus; // 0: the focus stays where it was
  };
  // Takes the level as the user counts it, from 1, and turns it into an index from 0: level(3,
  // kSqtBidSize) reads entry 2 of the table.
  const auto level = [](int l, size_t field) { return kSqtLevelControlIds[static_cast<size_t>(l - 1)][field]; };
  const Case cases[] = {
      {"no description", [](plat::FakeSurface &s) { s.SetText(SQE::kDescription, ""); }, "Please enter a Description.",
       SQE::kDescription},
      {"a comma", [](plat::FakeSurface &s) { s.SetText(SQE::kDescription, "A,B"); },
       "Commas are not allowed in the Description.", SQE::kDescription},
      {"longer than a stored line keeps",
       [](plat::FakeSurface &s) { s.SetText(SQE::kDescription, std::string(32, 'x')); },
       "The Description may not be longer than 31 characters.", SQE::kDescription},
      {"another template's name", [](plat::FakeSurface &s) { s.SetText(SQE::kDescription, "Wide"); },
       "Duplicate Template Descriptions not allowed.  Please use a unique Template Description.", SQE::kDescription},
      {"the basic offer size is 0", [&](plat::FakeSurface &s) { s.SetText(level(1, kSqtOfferSize), "0"); },
       "Please enter a Basic Quote.", 0},
      {"level 3 half filled", [&](plat::FakeSurface &s) { s.SetText(level(3, kSqtBidSize), "200"); },
       "Missing value for Level 3.", 0},
      {"a skipped level",
       [&](plat::FakeSurface &s) {
         // The first two fields are amounts and the last two are sizes, so an empty level has two
         // empty texts and two zeros. Level 2 must be cleared by hand because the stored template
         // fills it.
         for (size_t field = 0; field < 4; ++field)
           s.SetText(level(2, field), field < 2 ? "" : "0");
         s.SetText(level(3, kSqtBidAmount), "0.20");
         s.SetText(level(3, kSqtOfferAmount), "0.20");
         s.SetText(level(3, kSqtBidSize), "300");
         s.SetText(level(3, kSqtOfferSize), "300");
       },
       "Once a level has been skipped, subsequent levels may not be populated.", 0},
      {"level 2 not above level 1", [&](plat::FakeSurface &s) { s.SetText(level(2, kSqtBidAmount), "0.05"); },
       "Levels must increase in value.", level(2, kSqtBidAmount)},
      {"an odd lot", [&](plat::FakeSurface &s) { s.SetText(level(1, kSqtBidSize), "150"); },
       "Bid size must be a round lot.", level(1, kSqtBidSize)},
      {"an odd ask lot", [&](plat::FakeSurface &s) { s.SetText(level(2, kSqtOfferSize), "250"); },
       "Ask size must be a round lot.", level(2, kSqtOfferSize)},
      {"over the maximum", [&](plat::FakeSurface &s) { s.SetText(level(2, kSqtOfferSize), "75100"); },
       "Size exceeds maximum.", level(2, kSqtOfferSize)},
      {"a limit checked but empty", [](plat::FakeSurface &s) { s.SetText(SQE::kNeverImproveCents, ""); },
       "Missing value to Never Improve By More Than.", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Prompts from the case before are dropped, so the size check below proves that this save
    // showed exactly one message.
    fakes.prompt.Clear();
    const int result = RunEditor(templates.Find("Template2"), [&](plat::FakeSurface &s) {
      // The focus is put on Save before the edit. A fault without a focus of its own must leave it
      // there, and one with a focus must move it.
      s.SetFocus(SQE::kSave);
      c.edit(s);
      s.Click(SQE::kSave);
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(s.GetFocus(), c.focus == 0 ? int(SQE::kSave) : c.focus);
    });
    // The refused save leaves the dialog open, so it is RunEditor's own Cancel click that ends it
    // and gives this result.
    EXPECT_EQ(result, plat::kIdCancel);
    ASSERT_EQ(fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fakes.prompt.last().text, c.message);
    EXPECT_EQ(settings.lines["Template2"], kStreamingQuoteManagerWindowLine);
  }
  // 75000 is the largest size a level may quote.
  const int saved = RunEditor(templates.Find("Template2"), [&](plat::FakeSurface &s) {
    s.SetText(level(2, kSqtBidSize), "75000");
    s.Click(SQE::kSave);
  });
  EXPECT_EQ(saved, plat::kIdOk);
  // Level 2 is entry 1 of m_levels. The bound itself is accepted, where 75100 was refused above.
  EXPECT_EQ(templates.Find("Template2")->m_levels[1].bidSize, 75000);
}

TEST_F(StreamingQuoteManagerWindowTest, TheManagerListsByKeyAndItsButtonsRunTheEditor) {
  SQM *manager = OpenManager();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Streaming Quote Template Manager");
  // The key column is hidden and sorts as bytes: template 10 before 2.
  EXPECT_EQ(Rows(*manager), (StreamingQuoteManagerWindowTexts{"Template10|Wide", "Template2|Tight"}));
  EXPECT_EQ(manager->List().GetHeaderCtrl().GetItem(0)->width, 0);
  EXPECT_EQ(surface->GetText(SQM::kCount), "2");

  // Nothing is selected yet, so the click must end in a message. No script is queued for an editor
  // here.
  surface->Click(SQM::kModify);
  EXPECT_EQ(fakes.prompt.last().text, "Please select a Template from the left before selecting 'Modify'");

  // Create New: a new template under the first free key; the open quotes
  // windows refill their lists.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    TypeBasicQuote(s, "Fresh");
    s.Click(SQE::kSave);
  });
  // Template0 is the first free key, as only 2 and 10 are taken. It sorts ahead of both, so
  // Template2 moves from row 1 to row 2.
  surface->Click(SQM::kCreateNew);
  EXPECT_EQ(Rows(*manager),
            (StreamingQuoteManagerWindowTexts{"Template0|Fresh", "Template10|Wide", "Template2|Tight"}));
  EXPECT_EQ(surface->GetText(SQM::kCount), "3");
  EXPECT_EQ(windows.refreshes, 1);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the stored line begins with the new name.
  EXPECT_EQ(settings.lines["Template0"].rfind("Fresh,", 0), 0u);

  // Copy and Paste: the editor opens on an unnamed copy.
  manager->List().OnRowPress(2, true, 0);
  surface->Click(SQM::kCopy);
  // The copy arrives without a name, and the script must give it one that differs from "Tight",
  // since an empty or duplicate description is refused.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(SQE::kDescription), "");
    EXPECT_EQ(s.GetText(kSqtLevelControlIds[1][kSqtBidAmount]), "0.10");
    s.SetText(SQE::kDescription, "Tight copy");
    s.Click(SQE::kSave);
  });
  surface->Click(SQM::kPaste);
  EXPECT_EQ(surface->GetText(SQM::kCount), "4");
  // Keys 0, 2 and 10 are taken by now, so the pasted template gets the first gap, 1.
  EXPECT_EQ(templates.Find("Template1")->m_strName, "Tight copy");

  // A double click opens the editor on the row.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(SQE::kDescription), "Wide");
    s.Click(plat::kIdCancel);
  });
  // The rows are now Template0, Template1, Template10 and Template2, so row 2 is Wide. The double
  // click selects the row itself; Tight was selected until then.
  manager->List().OnRowDoubleClick(2, 1, false);
  surface->Click(SQM::kClose);
}

TEST_F(StreamingQuoteManagerWindowTest, ATemplateInUseIsNeverDeleted) {
  SQM *manager = OpenManager();
  // The fake list now counts one use of this very template, which is what must block the deletion.
  windows.inUse = templates.Find("Template2");
  manager->List().OnRowPress(1, true, 0);
  surface->Click(SQM::kDelete);
  EXPECT_EQ(fakes.prompt.last().text, "Cannot delete a currently active template.");
  EXPECT_NE(templates.Find("Template2"), nullptr);

  windows.inUse = nullptr;
  // The row is not pressed again: the refused deletion rebuilt the list, but the selection is kept
  // by key and still points to Template2.
  surface->Click(SQM::kDelete);
  EXPECT_EQ(templates.Find("Template2"), nullptr);
  EXPECT_EQ(Rows(*manager), (StreamingQuoteManagerWindowTexts{"Template10|Wide"}));
  EXPECT_EQ(settings.lines["Template2"], "") << "the key stays with no value";
  // Two Delete clicks but one refresh: only the deletion that went through tells the quotes
  // windows.
  EXPECT_EQ(windows.refreshes, 1);
  // The deleted row's selection went with it.
  fakes.prompt.Clear();
  surface->Click(SQM::kDelete);
  EXPECT_EQ(fakes.prompt.last().text, "Please select a Template from the left before selecting 'Delete'");
  surface->Click(SQM::kClose);
}

TEST_F(StreamingQuoteManagerWindowTest, TheKindRaisesTheVisibleManagerInsteadOfASecond) {
  // A station view with fixed answers. Null templates stand for a station whose document has none,
  // in which case Open must return false and make no window.
  class View final : public StreamingQuoteManagerView {
  public:
    View(StreamingQuoteTemplateCollection *templates, StreamingQuoteWindowList &windows)
        : m_templates(templates), m_windows(windows) {}
    StreamingQuoteTemplateCollection *QuoteTemplates() override { return m_templates; }
    StreamingQuoteWindowList &QuoteWindows() override { return m_windows; }

  private:
    StreamingQuoteTemplateCollection *m_templates;
    StreamingQuoteWindowList &m_windows;
  };
  View none(nullptr, windows);
  WindowContext without(fakes.services);
  without.Offer<StreamingQuoteManagerView>(&none);
  EXPECT_FALSE(SQM::Open(without));

  View view(&templates, windows);
  WindowContext context(fakes.services);
  context.Offer<StreamingQuoteManagerView>(&view);
  ASSERT_TRUE(SQM::Open(context));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  // The station's registry knows the open manager by its title: it is
  // raised, and no second one is made.
  bool raised = false;
  plat::RegisteredWindow open;
  // The id must not be zero, because Open takes a zero from the title look-up to mean that no
  // manager is up.
  open.id = 4242;
  open.class_name = "#32770";
  open.title = [] { return std::string(SQM::kTitle); };
  open.visible = [] { return true; };
  open.show = [](int) {};
  open.raise = [&raised] { raised = true; };
  fakes.services.windows().Add(open);
  ASSERT_TRUE(SQM::Open(context));
  // The count stays at 1 after the second Open, so that call ended at the raise and did not reach
  // the creation of a window.
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  EXPECT_TRUE(raised);
  // The entry's raise function refers to a local of this test, so it must leave the registry
  // before the test returns.
  fakes.services.windows().Remove(open.id);
}

} // namespace
} // namespace qel

/*
 * Checks the Max Show settings rules on plain form values, then drives the editor itself through a
 * fake surface and looks at what is left in the template manager and its folder. The dialog tests
 * queue a script, open the window kind through the registry and compare prompts, focus, templates
 * and file names. The fixture registers the kind and offers the desk in its constructor, so a test
 * only prepares routes and templates before it calls Run. A script has to end its dialog itself,
 * by Cancel or by a save that is accepted.
 */
#include "app/tools/windows/MaxShowTemplateEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/tools/testing/FakeStrategyWindowViews.h"
#include "app/tools/testing/StrategyEngineTest.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using E = CStrategyMaxShow;

// The smallest form that passes: one amount choice with a quantity above zero and one reload
// choice. The check cases start from it, so a refusal comes from the case's own change.
MaxShowForm MaxShowFixedEvery() {
  MaxShowForm form;
  form.fixed = true;
  form.fixedQuantity = 300;
  form.reloadEvery = true;
  return form;
}

TEST(MaxShowChecksTest, TheFirstFailingCheckNamesItsTextAndFocus) {
  struct Case {
    const char *name;
    std::function<void(MaxShowForm &)> change;
    std::optional<MaxShowRefusal> refusal;
  };
  const Case cases[] = {
      {"fixed, reload every", [](MaxShowForm &) {}, std::nullopt},
      {"level 1 without cents before level 2's",
       [](MaxShowForm &f) {
         // Level 1 has shares but no cents, level 2 has neither. The focus expected on level 1's
         // cents shows that the levels are checked upwards and that the unchecked level 0 is
         // passed over.
         f.discretion = {false, true, true};
         f.shares = {0, 100, 0};
       },
       MaxShowRefusal{"To apply discretion, you need to select cents amount greater than zero.", E::kCents1}},
      {"level 0 cents before its shares",
       [](MaxShowForm &f) {
         // Cents of 2 satisfy the first check of the level, so the shares, still 0, are what is
         // refused.
         f.discretion[0] = true;
         f.cents[0] = 2;
       },
       MaxShowRefusal{"To apply discretion, you need to select a share amount greater than zero.", E::kShares0}},
      {"an unchecked level is not checked", [](MaxShowForm &f) { f.cents[2] = -5; }, std::nullopt},
      {"no amount", [](MaxShowForm &f) { f.fixed = false; },
       MaxShowRefusal{"You need to select an Amount to Show.", E::kFixed}},
      {"no reload", [](MaxShowForm &f) { f.reloadEvery = false; },
       MaxShowRefusal{"You need to select a Reload Strategy.", E::kReloadCompleted}},
      {"fixed at 0", [](MaxShowForm &f) { f.fixedQuantity = 0; },
       MaxShowRefusal{"You need to select a Fixed Amount to Show.", E::kFixedQuantity}},
      {"random 300 to 500",
       [](MaxShowForm &f) {
         // The starting form has the fixed amount on, so the random cases turn it off first;
         // otherwise the form would hold two amount choices.
         f.fixed = false;
         f.random = true;
         f.randomLow = 300;
         f.randomHigh = 500;
       },
       std::nullopt},
      {"random 500 to 300",
       [](MaxShowForm &f) {
         // Both bounds are above zero, so only their order can be refused, and the focus goes to
         // the high box.
         f.fixed = false;
         f.random = true;
         f.randomLow = 500;
         f.randomHigh = 300;
       },
       MaxShowRefusal{"Maximum shares must be greater than or equal to minimum share amount.", E::kRandomHigh}},
      {"random low 0",
       [](MaxShowForm &f) {
         // The low bound stays 0 while the high is 300: the order is right, so only the check for
         // zero can fail.
         f.fixed = false;
         f.random = true;
         f.randomHigh = 300;
       },
       MaxShowRefusal{"You need to select a Random Low Amount to Show.", E::kRandomLow}},
      {"random high 0",
       [](MaxShowForm &f) {
         // A high of 0 is also below the low of 300. The text expected here shows that the check
         // for zero comes before the comparison of the two bounds.
         f.fixed = false;
         f.random = true;
         f.randomLow = 300;
       },
       MaxShowRefusal{"You need to select a Random High Amount to Show.", E::kRandomHigh}},
      {"delay low 0",
       [](MaxShowForm &f) {
         f.reloadEvery = false;
         f.reloadDelayed = true;
         f.delayHigh = 5;
       },
       MaxShowRefusal{"You need to select Random Low Seconds.", E::kDelayLow}},
      {"delay high 0",
       [](MaxShowForm &f) {
         // As with the random amounts, a high of 0 is below the low of 5, yet the missing value is
         // reported and not the order.
         f.reloadEvery = false;
         f.reloadDelayed = true;
         f.delayLow = 5;
       },
       MaxShowRefusal{"You need to select Random High Seconds.", E::kDelayHigh}},
      {"delay high below low",
       [](MaxShowForm &f) {
         f.reloadEvery = false;
         f.reloadDelayed = true;
         f.delayLow = 9;
         f.delayHigh = 5;
       },
       MaxShowRefusal{"Random High Seconds must be greater than or equal to Random Low Seconds.", E::kDelayHigh}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so no change carries over. The comparison covers both message
    // and focus, and an empty optional stands for an accepted form.
    MaxShowForm form = MaxShowFixedEvery();
    c.change(form);
    EXPECT_EQ(CheckMaxShowSettings(form), c.refusal);
  }
}

class MaxShowEditorTest : public StrategyEngineTest {
protected:
  MaxShowEditorTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterMaxShowTemplateEditorWindows(kinds);
    desk.OfferTo(context);
  }

  // Puts a template into the manager without asking for it to be written; a test that needs its
  // file calls SaveTemplate afterwards.
  StrategyTemplate &Add(const std::string &name, const std::map<std::string, std::string> &values) {
    auto made = std::make_unique<StrategyTemplate_MaxShow>(templates.get());
    made->SetName(name);
    // Off unless the case says: the class turns it on.
    made->m_Properties.SetProperty("ReloadAfterEveryExecution", "N");
    // Applied after the default above, so a case that gives "ReloadAfterEveryExecution" as "Y"
    // wins over it.
    for (const auto &[key, value] : values)
      made->m_Properties.SetProperty(key, value);
    // Taken before the move: only the pointer changes owner, the object stays where it is, so the
    // reference holds as long as the manager keeps the template.
    StrategyTemplate &added = *made;
    templates->AddTemplate(std::move(made));
    return added;
  }

  // The script is queued before Open because Open returns only with the dialog's result code. That
  // is also why capturing the caller's script by reference works: it runs before Run returns.
  int Run(const std::string &name, const std::function<void(plat::FakeSurface &)> &script) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    return kinds.Open(kMaxShowTemplateEditorKind, context, StrategyEditorRequest{.name = name}).code;
  }

  // Lists the whole folder, so a file left under an old name shows up too. Sorted because a
  // directory iterator gives no fixed order.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(templates->GetFolder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order matters: context is built from fakes.services and so comes after fakes. The desk
  // reads templates.get() while the members are initialised, so the base class must have the
  // manager by then.
  plat::FakeWindowServices fakes;
  WindowKinds kinds;
  FakeStrategyTemplateDesk desk{templates.get()};
  WindowContext context{fakes.services};
};

TEST_F(MaxShowEditorTest, TheSettingsOpenAsTheTemplateHoldsThem) {
  struct Case {
    const char *name;
    std::map<std::string, std::string> values;
    std::vector<int> checked;
    std::map<int, std::string> texts;
  };
  // A template may hold values for several choices, but the form opens with one of each group:
  // fixed 200 beats random low 100, and reload every beats both completed and a delay of 3. A
  // random high of 500 is enough to choose random.
  const Case cases[] = {
      {"nothing to show", {{"DontShowAnyBid", "N"}}, {}, {}},
      {"fixed wins over random and every over completed",
       {{"FixedQuantityToShow", "200"},
        {"RandomQuantityToShow_Low", "100"},
        {"ReloadAfterEveryExecution", "Y"},
        {"ReloadAfterSlaveIsCompleted", "Y"},
        {"ReloadAfterDelay_Low", "3"}},
       {E::kFixed, E::kReloadEvery},
       {{E::kFixedQuantity, "200"}}},
      {"random and delayed",
       {{"RandomQuantityToShow_High", "500"}, {"ReloadAfterDelay_Low", "3"}, {"ReloadAfterDelay_High", "9"}},
       {E::kRandom, E::kReloadDelayed},
       {{E::kRandomHigh, "500"}, {E::kDelayLow, "3"}, {E::kDelayHigh, "9"}}},
      {"don't show, a level without cents shows its shares unchecked",
       {{"DontShowAnyBid", "Y"},
        {"ReloadAfterSlaveIsCompleted", "Y"},
        {"DiscretionMinimumQuantity__0", "500"},
        {"DiscretionCents__1", "2"},
        {"DiscretionMinimumQuantity__1", "100"},
        {"Destination", "NYSE;ARCA*;"}},
       {E::kDontShow, E::kReloadCompleted, E::kDiscretion1},
       {{E::kShares0, "500"}, {E::kCents1, "2"}, {E::kShares1, "100"}, {E::kDestination, "NYSE;ARCA*;"}}},
  };
  // Each case compares all nine boxes, so one that is checked by mistake fails just as a missing
  // check does.
  const std::vector<int> choices{E::kFixed,       E::kRandom,          E::kDontShow,
                                 E::kReloadEvery, E::kReloadCompleted, E::kReloadDelayed,
                                 E::kDiscretion0, E::kDiscretion1,     E::kDiscretion2};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager, so each gets its own name: LOAD1, LOAD2 and so on.
    const std::string name = "LOAD" + std::to_string(++n);
    Add(name, c.values);
    Run(name, [&](plat::FakeSurface &s) {
      EXPECT_EQ(s.GetText(E::kName), name);
      for (int id : choices)
        EXPECT_EQ(s.GetCheck(id) == plat::kBstChecked,
                  std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end())
            << id;
      for (const auto &[id, text] : c.texts)
        EXPECT_EQ(s.GetText(id), text) << id;
      s.Click(plat::kIdCancel);
    });
  }
}

TEST_F(MaxShowEditorTest, ANewTemplateIsStampedWrittenAndLoadsBackEqual) {
  desk.routes = {"NYSE", "ARCA"};
  // With route away on at the desk, choosing NYSE, which is an exchange, shows the no-route-away
  // box; ARCA is not one and hides it.
  desk.exchanges = {"NYSE"};
  desk.routeAway = true;
  const int code = Run("", [](plat::FakeSurface &s) {
    // The blanks around the name are dropped and its letters raised, so the template is looked up
    // as "NEW ONE" below.
    s.Type(E::kName, "  new one ");
    s.Type(E::kDescription, "shows 300");
    s.Click(E::kFixed);
    s.Type(E::kFixedQuantity, "300");
    s.Click(E::kReloadEvery);
    s.Click(E::kDiscretion0);
    s.Type(E::kCents0, "3");
    s.Type(E::kShares0, "400");
    // A level left unchecked is written as nothing, whatever it holds.
    s.Type(E::kCents2, "7");
    s.Choose(E::kRoute, 2); // NYSE, after the empty entry and ARCA
    // The script never clicks this box, so the star in the expected "NYSE*;" comes from the state
    // the box has once NYSE is chosen.
    EXPECT_TRUE(s.control(E::kNoRouteAway).visible);
    s.Click(E::kAdd);
    s.Choose(E::kRoute, 1);
    EXPECT_FALSE(s.control(E::kNoRouteAway).visible);
    s.Click(E::kAdd);
    s.Click(E::kSave);
  });
  EXPECT_EQ(code, plat::kIdOk);
  StrategyTemplate *saved = templates->FindTemplate("NEW ONE");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetAuthoredBy(), "BRA_TRD");
  EXPECT_EQ(saved->GetClassName(), "MaxShow");
  EXPECT_EQ(saved->GetDestination(), "NYSE*;ARCA;");
  EXPECT_EQ(saved->GetDiscretionCents(2), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"NEW ONE.StrategyTemplate"});

  // A second manager on the same folder reads the file anew, so the comparisons below test what
  // was written and not the object in memory.
  StrategyTemplateManager reloaded(manager.get(), templates->GetFolder());
  reloaded.LoadAllTemplates();
  StrategyTemplate *loaded = reloaded.FindTemplate("NEW ONE");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(LoadMaxShowForm(*loaded), LoadMaxShowForm(*saved));
  // Every key holds the value written.
  ASSERT_EQ(loaded->m_Properties.Count(), saved->m_Properties.Count());
  // The loop follows the saved template's keys only; the count compared before it catches a key
  // that just the loaded one has.
  for (const auto &[key, property] : saved->m_Properties.Items())
    EXPECT_EQ(loaded->m_Properties.GetProperty(key).Value, property.Value) << key;
}

TEST_F(MaxShowEditorTest, NameAndDescriptionRefusalsSaveNothing) {
  // Saved as well as added, so the name is taken both in the manager's list and in the folder.
  StrategyTemplate &other = Add("A_B", {{"FixedQuantityToShow", "100"}, {"ReloadAfterEveryExecution", "Y"}});
  ASSERT_EQ(templates->SaveTemplate(other), 0);
  struct Case {
    const char *name;
    const char *description;
    const char *message;
    int focus;
  };
  const Case cases[] = {
      {"   ", "", "Please enter a file name.", E::kName},
      {"A/B", "", "File name may contain only letters, digits, blanks and _ - @ + & . characters.", E::kName},
      // Stored as "A_B": the other template's file.
      {"a:b", "", "There's a currently a strategy template with this name.  Please enter a different file name.",
       E::kName},
      {"FINE", "<tag>", "Description may not contain < or > characters.", E::kDescription},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Run("", [&](plat::FakeSurface &s) {
      s.Type(E::kName, c.name);
      s.Type(E::kDescription, c.description);
      // A complete amount and reload choice, so the settings checks have nothing to refuse and the
      // name or description is the only cause.
      s.Click(E::kFixed);
      s.Type(E::kFixedQuantity, "100");
      s.Click(E::kReloadEvery);
      s.Click(E::kSave);
      EXPECT_EQ(fakes.prompt.last().text, c.message);
      EXPECT_EQ(s.GetFocus(), c.focus);
      // A refused save leaves the dialog open, so the script has to cancel it.
      s.Click(plat::kIdCancel);
    });
  }
  EXPECT_EQ(templates->Templates().size(), 1u);
  EXPECT_EQ(Files(), std::vector<std::string>{"A_B.StrategyTemplate"});
}

TEST_F(MaxShowEditorTest, ARenameLeavesExactlyOneFileAndClearScreenKeepsTheName) {
  StrategyTemplate &kept =
      Add("OLD", {{"FixedQuantityToShow", "100"}, {"ReloadAfterEveryExecution", "Y"}, {"Destination", "NYSE;"}});
  ASSERT_EQ(templates->SaveTemplate(kept), 0);
  desk.routes = {"NYSE"};
  Run("OLD", [&](plat::FakeSurface &s) {
    // Clearing resets the settings but not the name or the destinations, which is why adding NYSE
    // again below is still a duplicate.
    s.Click(E::kClear);
    EXPECT_EQ(s.GetText(E::kName), "OLD");
    EXPECT_EQ(s.GetText(E::kDestination), "NYSE;");
    EXPECT_NE(s.GetCheck(E::kFixed), plat::kBstChecked);
    s.Choose(E::kRoute, 1);
    s.Click(E::kAdd);
    EXPECT_EQ(fakes.prompt.last().text, E::kAlreadyAdded);
    EXPECT_EQ(s.GetText(E::kDestination), "NYSE;");
    // Cleared, the form is refused until an amount and reload are chosen.
    s.Click(E::kSave);
    EXPECT_EQ(fakes.prompt.last().text, "You need to select an Amount to Show.");
    s.Type(E::kName, "new");
    s.Click(E::kDontShow);
    s.Click(E::kReloadCompleted);
    s.Click(E::kSave);
  });
  // The rename edits the same object in place, so the reference from before the dialog still reads
  // the saved template.
  EXPECT_EQ(kept.GetName(), "NEW");
  EXPECT_EQ(kept.m_Properties.GetProperty("DontShowAnyBid").Value, "Y");
  // Choosing another amount writes the fixed quantity as 0. Had the old 100 stayed, the next load
  // could open with the fixed choice again.
  EXPECT_EQ(kept.m_Properties.GetProperty("FixedQuantityToShow").Value, "0");
  EXPECT_EQ(Files(), std::vector<std::string>{"NEW.StrategyTemplate"});
}

TEST_F(MaxShowEditorTest, TheRouteListLeavesOutParentAndSprayRoutes) {
  // The empty name, "Ping-DARK", "Spray-ALL" and "AMASTER" drop out in both cases, and "DEFAULT"
  // depends on its destination. The "" that leads each expected list is the list's own blank
  // entry; the rest is sorted.
  desk.routes = {"DEFAULT", "NYSE", "", "Ping-DARK", "Spray-ALL", "AMASTER", "ARCA"};
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"NYSE", {"", "ARCA", "DEFAULT", "NYSE"}},
      {"PARENTMASTER", {"", "ARCA", "NYSE"}},
  };
  for (const auto &[defaultDestination, expected] : cases) {
    // A plain reference for the script to capture, as not every compiler lets a lambda capture a
    // structured binding.
    const std::vector<std::string> &offered = expected;
    desk.destinations["DEFAULT"] = defaultDestination;
    Run("", [&](plat::FakeSurface &s) {
      std::vector<std::string> items;
      for (int i = 0; i < s.GetCount(E::kRoute); ++i)
        items.push_back(s.GetItemText(E::kRoute, i));
      EXPECT_EQ(items, offered);
      s.Click(plat::kIdCancel);
    });
    EXPECT_TRUE(desk.defaultAskedAsChild);
  }
}

} // namespace
} // namespace qel

// The settings sheet: its list of pages, each page made once when picked,
// OK through each open page's own apply in the sheet's order (a refusal
// keeps the sheet open on that page), Cancel without applying, and the
// closing step once.
#include "app/ui/windows/SettingsSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A page that records its applies and refuses while told to.
class SettingsSheetTestPage : public plat::CDialogModel {
public:
  // The journal and the refusal flag are kept by reference, so a test can flip the flag while the
  // page is open and read the journal after the page is gone.
  SettingsSheetTestPage(const WindowContext &context, const plat::DialogTemplate &tmpl,
                        std::vector<std::string> &journal, bool &refuse)
      : CDialogModel(context.services, tmpl), m_caption(tmpl.caption), m_journal(journal), m_refuse(refuse) {}
  std::string Kind() const override { return m_caption; }

protected:
  // The journal line is written before DestroyWindow, because an auto-deleting page does not
  // outlive its window. When refusing, the window simply stays, which is what the sheet's OnOK
  // looks for.
  void OnOK() override {
    m_journal.push_back("apply " + m_caption + (m_refuse ? " refused" : ""));
    if (!m_refuse)
      DestroyWindow();
  }
  // Reached by the sheet closing the page's window as well as by a cancel of the page itself, so
  // the journal tells a close from an apply.
  void OnCancel() override {
    m_journal.push_back("cancel " + m_caption);
    DestroyWindow();
  }

private:
  std::string m_caption;
  std::vector<std::string> &m_journal;
  bool &m_refuse;
};

// The station's sides of two real pages, empty.
class SettingsSheetWindowRoutes : public RoutesPageView {
public:
  std::vector<RoutesPagePing> PingRoutes() override { return {}; }
  std::vector<RoutesPageSpray> SprayRoutes() override { return {}; }
  std::vector<std::string> RouteNames() override { return {}; }
  std::string ResolveDestination(const std::string &) override { return {}; }
  void ReloadRouteDefinitions() override {}
  std::optional<std::vector<std::string>> PickRoutes(const std::vector<std::string> &, const std::vector<std::string> &,
                                                     plat::WindowId) override {
    // No value stands for a cancelled picker.
    return std::nullopt;
  }
};

class SettingsSheetWindowBooths : public ManualOrderPageView {
public:
  std::vector<ManualOrderBooth> Booths() override { return {}; }
  void ReplaceBooths(const std::vector<ManualOrderBooth> &) override {}
  void SetSwitches(const ManualOrderSwitches &) override {}
};

// Gives each test page its own id, by which IsOpen finds it, and a caption, by which the sheet
// finds a window already open.
plat::DialogTemplate SettingsSheetTestTemplate(int id, const char *caption) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 100;
  t.cy = 50;
  t.controls = {plat::Ctl(plat::kIdOk, plat::ControlKind::kButton, "OK", 5, 30, 40, 14)};
  return t;
}

// Holds three journalling pages and the fake window services they run in. Members are destroyed in
// reverse order, so the order of declaration here matters: the fakes go before the journal and
// flags the pages refer to.
class SettingsSheetWindowTest : public ::testing::Test {
protected:
  SettingsSheetWindowTest() { fakes.services.SetLoop(&loop); }

  // `ready` stays empty because these pages go straight to the sheet's constructor and never pass
  // through SettingsSheetPagesFor.
  SettingsSheetPage Page(int index) {
    return SettingsSheetPage{.kind = captions[static_cast<size_t>(index)],
                             .caption = captions[static_cast<size_t>(index)],
                             .ready = {},
                             .make = [this, index](const WindowContext &sheetContext) -> plat::CDialogModel * {
                               // Written on each call, so a page made twice would show as two
                               // lines.
                               journal.push_back("make " + captions[static_cast<size_t>(index)]);
                               auto *page =
                                   new SettingsSheetTestPage(sheetContext, templates[static_cast<size_t>(index)],
                                                             journal, refuse[static_cast<size_t>(index)]);
                               page->SetAutoDelete(true);
                               if (!page->Create(sheetContext.owner))
                                 return nullptr;
                               return page;
                             }};
  }
  // The sheet deletes itself with its window, so the returned pointer is good only until the sheet
  // closes. `surface` is looked up afresh for each opening.
  CSettingsSheet *Open() {
    auto *sheet = new CSettingsSheet(context, {Page(0), Page(1), Page(2)}, [this] { ++closings; });
    sheet->SetAutoDelete(true);
    EXPECT_TRUE(sheet->Create(0));
    surface = fakes.dialogs.OpenSurface(CSettingsSheet::kIdd);
    EXPECT_NE(surface, nullptr);
    return sheet;
  }
  // Looks for the page's surface among the open dialogs, independent of the sheet's own
  // IsPageOpen.
  bool IsOpen(int index) const {
    return fakes.dialogs.OpenSurface(templates[static_cast<size_t>(index)].id) != nullptr;
  }

  // What the pages write is kept past the windows the services close last.
  bool refuse[3] = {false, false, false};
  std::vector<std::string> journal;
  int closings = 0;
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  const WindowContext context = WindowContext(fakes.services);
  const std::vector<std::string> captions = {"Display", "Router/Quotes", "Routes"};
  // Runs parallel to `captions`: the same index must carry the same text, or a page open on its
  // own would not be matched to its row.
  const std::vector<plat::DialogTemplate> templates = {SettingsSheetTestTemplate(9001, "Display"),
                                                       SettingsSheetTestTemplate(9002, "Router/Quotes"),
                                                       SettingsSheetTestTemplate(9003, "Routes")};
  plat::FakeSurface *surface = nullptr;
};

TEST_F(SettingsSheetWindowTest, ThePagesAreListedInOrderAndEachIsMadeOnceWhenPicked) {
  CSettingsSheet *sheet = Open();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Settings");
  ASSERT_EQ(surface->GetCount(CSettingsSheet::kPages), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(surface->GetItemText(CSettingsSheet::kPages, i), captions[static_cast<size_t>(i)]);
  // The first page is selected and shown.
  EXPECT_EQ(surface->GetCurSel(CSettingsSheet::kPages), 0);
  // Only row 0 has been made; filling the list makes no other page.
  EXPECT_EQ(journal, (std::vector<std::string>{"make Display"}));
  // Picks rows 2, 0 and 2 again: the first pick makes Routes, the other two only bring open
  // windows forward.
  surface->Choose(CSettingsSheet::kPages, 2);
  surface->Choose(CSettingsSheet::kPages, 0);
  surface->Choose(CSettingsSheet::kPages, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"make Display", "make Routes"}));
  EXPECT_TRUE(sheet->IsPageOpen(0));
  EXPECT_FALSE(sheet->IsPageOpen(1));
  EXPECT_TRUE(sheet->IsPageOpen(2));
  // Three rows are numbered 0 to 2, so 3 is just past the end and -1 just before the start; both
  // are turned down without a page being made.
  EXPECT_FALSE(sheet->IsPageOpen(3));
  EXPECT_FALSE(sheet->ShowPage(-1));
  // A page the user closed on its own is made anew when picked again.
  fakes.dialogs.OpenSurface(templates[2].id)->CloseBox();
  // The sheet is not told of the close; its record still holds the old id, and the registry lookup
  // is what makes the answer false.
  EXPECT_FALSE(sheet->IsPageOpen(2));
  surface->Choose(CSettingsSheet::kPages, 2);
  EXPECT_TRUE(sheet->IsPageOpen(2));
  EXPECT_EQ(journal.back(), "make Routes");
  surface->Click(plat::kIdCancel);
  EXPECT_EQ(closings, 1);
}

TEST_F(SettingsSheetWindowTest, OkAppliesTheOpenPagesInOrderAndARefusalKeepsTheSheetOnThatPage) {
  Open();
  ASSERT_NE(surface, nullptr);
  // Picked in the order 2, 1 on purpose, to show that OK follows the rows and not the order of
  // picking.
  surface->Choose(CSettingsSheet::kPages, 2);
  surface->Choose(CSettingsSheet::kPages, 1);
  // Removes the "make" lines so that the comparisons below see applies only.
  journal.clear();
  refuse[1] = true;
  surface->Click(plat::kIdOk);
  // Display applied and closed; Router/Quotes refused: it stays, selected,
  // and Routes is not asked.
  EXPECT_EQ(journal, (std::vector<std::string>{"apply Display", "apply Router/Quotes refused"}));
  EXPECT_FALSE(IsOpen(0));
  EXPECT_TRUE(IsOpen(1));
  EXPECT_TRUE(IsOpen(2));
  EXPECT_FALSE(surface->destroyed());
  // The selection was on row 1 already from the last pick; OnOK sets it again for the refusing
  // row.
  EXPECT_EQ(surface->GetCurSel(CSettingsSheet::kPages), 1);
  EXPECT_EQ(closings, 0);

  // The second OK must not apply Display again: its row was emptied in the first pass, so the work
  // resumes at Router/Quotes and reaches Routes.
  journal.clear();
  refuse[1] = false;
  surface->Click(plat::kIdOk);
  EXPECT_EQ(journal, (std::vector<std::string>{"apply Router/Quotes", "apply Routes"}));
  EXPECT_TRUE(surface->destroyed());
  EXPECT_FALSE(IsOpen(1));
  EXPECT_FALSE(IsOpen(2));
  // The closing step ran on the second OK only; the refused one left the count at 0.
  EXPECT_EQ(closings, 1);
}

TEST_F(SettingsSheetWindowTest, CancelAndTheCloseBoxCloseThePagesWithoutApplying) {
  // Both ways out must give the same journal. The fixture is shared by the two passes, so the
  // journal and the count are reset at the top of each.
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    journal.clear();
    closings = 0;
    Open();
    ASSERT_NE(surface, nullptr);
    surface->Choose(CSettingsSheet::kPages, 1);
    if (closeBox)
      surface->CloseBox();
    else
      surface->Click(plat::kIdCancel);
    // Each page is cancelled once, in row order, although CloseHeldPages can run from both
    // OnCancel and OnDestroy. Routes was never picked, so it does not appear.
    EXPECT_EQ(journal, (std::vector<std::string>{"make Display", "make Router/Quotes", "cancel Display",
                                                 "cancel Router/Quotes"}));
    EXPECT_FALSE(IsOpen(0));
    EXPECT_FALSE(IsOpen(1));
    EXPECT_TRUE(surface->destroyed());
    EXPECT_EQ(closings, 1);
  }
}

TEST_F(SettingsSheetWindowTest, APageOpenOnItsOwnIsBroughtForwardNotMadeTwice) {
  bool never = false;
  // Created directly and not through Page(1).make, so it leaves no "make" line. Its caption equals
  // that of row 1, which is how ShowPage finds it.
  auto *own = new SettingsSheetTestPage(context, templates[1], journal, never);
  own->SetAutoDelete(true);
  ASSERT_TRUE(own->Create(0));
  own->ShowWindow(plat::kSwShowNormal);
  Open();
  ASSERT_NE(surface, nullptr);
  surface->Choose(CSettingsSheet::kPages, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"make Display"}));
  // The sheet's OK and Cancel leave the page's own window to it.
  surface->Click(plat::kIdOk);
  // Row 1 never held the window, so OK skips it and applies Display alone.
  EXPECT_EQ(journal, (std::vector<std::string>{"make Display", "apply Display"}));
  EXPECT_TRUE(IsOpen(1));
}

TEST_F(SettingsSheetWindowTest, ASecondOpeningShowsTheOpenSheetAndUnknownKindsAreLeftOut) {
  int firstClosings = 0;
  int secondClosings = 0;
  // Routes comes before Manual Order here, the reverse of their places in the page table, so the
  // list checked below proves that the request sets the order.
  const SettingsSheetRequest first{.pages = {"CPageRoutes", "CPageNoSuchPage", "CPageManualOrder"},
                                   .closed = [&] { ++firstClosings; }};
  const SettingsSheetRequest second{.pages = {"CPageRoutes"}, .closed = [&] { ++secondClosings; }};
  // Without their views the pages are left out: the sheet lists none.
  ASSERT_TRUE(OpenSettingsSheet(context, first));
  // `context` offers no views, so both real kinds fail their `ready` check, and the made-up kind
  // has no table entry: three asked for, none listed.
  plat::FakeSurface *bare = fakes.dialogs.OpenSurface(CSettingsSheet::kIdd);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetCount(CSettingsSheet::kPages), 0);
  // A sheet without pages still runs its closing step.
  bare->Click(plat::kIdCancel);
  EXPECT_EQ(firstClosings, 1);
  // With them, the kinds the program has pages of, in the order asked.
  SettingsSheetWindowRoutes routes;
  // The views are handed over as plain pointers, so they are declared before the context and
  // outlive the sheet opened over it.
  SettingsSheetWindowBooths booths;
  const WindowContext station =
      WindowContext(fakes.services).Offer<RoutesPageView>(&routes).Offer<ManualOrderPageView>(&booths);
  ASSERT_TRUE(OpenSettingsSheet(station, first));
  plat::FakeSurface *sheet = fakes.dialogs.OpenSurface(CSettingsSheet::kIdd);
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < sheet->GetCount(CSettingsSheet::kPages); ++i)
    listed.push_back(sheet->GetItemText(CSettingsSheet::kPages, i));
  EXPECT_EQ(listed, (std::vector<std::string>{"Routes", "Manual Order"}));
  // Returns true for the sheet already open; the second request's pages and closing step are both
  // dropped.
  ASSERT_TRUE(OpenSettingsSheet(station, second));
  EXPECT_EQ(fakes.dialogs.OpenSurface(CSettingsSheet::kIdd), sheet);
  sheet->Click(plat::kIdOk);
  // One closing for the bare sheet and one for this one. The second request's step never runs,
  // since its sheet was never built.
  EXPECT_EQ(firstClosings, 2);
  EXPECT_EQ(secondClosings, 0);
}

} // namespace
} // namespace qel

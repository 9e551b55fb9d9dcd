/*
 * Drives the dialog framework end to end without a real desktop, with a fake surface, fake
 * services and a loop whose clock the test moves by hand. Modal tests queue a script that plays
 * the user while DoModal runs, then check the dialog's fields; modeless tests create a
 * self-deleting model and work on its surface directly. SampleDialog counts what its handlers
 * receive, so a test can tell a missed call from a repeated one. The closing tests check dialog
 * unit conversion, sorted insertion in the fake list and the normalising of locale separators.
 */
#include "platform/ui/kernel/WndModel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {
namespace {

enum { kName = 1001, kCount = 1002, kAgree = 1003, kApply = 1004, kKind = 1005 };

// Built on the first call and shared by later ones, so a dialog may refer to it for as long as it
// likes. The label has id -1, for which the fake surface keeps no control.
const DialogTemplate &SampleTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 900;
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Name", 5, 5, 40, 8),
        Ctl(kName, ControlKind::kEdit, "", 50, 5, 80, 12, 0, 8),
        Ctl(kCount, ControlKind::kEdit, "", 50, 20, 80, 12),
        Ctl(kAgree, ControlKind::kCheck, "&Agree", 5, 35, 80, 10),
        Ctl(kKind, ControlKind::kDropList, "", 5, 50, 80, 60),
        Ctl(kApply, ControlKind::kButton, "&Apply", 100, 80, 40, 14),
        Ctl(kIdOk, ControlKind::kButton, "OK", 145, 80, 50, 14, kCsDefault),
        Ctl(kIdCancel, ControlKind::kButton, "Cancel", 145, 62, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

class SampleDialog : public CDialogModel {
public:
  // Handlers are found by control id and notification code. The one for kApply names no code and
  // answers a click; the other two name the selection and edit codes they wait for.
  explicit SampleDialog(WindowServices &services, bool *deleted = nullptr)
      : CDialogModel(services, SampleTemplate()), m_deleted(deleted) {
    OnCommand(kApply, [this] {
      ++applied;
      if (throw_on_apply)
        throw std::runtime_error("apply failed");
    });
    OnCommand(
        kKind, [this] { picked = Surface().GetCurSel(kKind); }, kCbnSelChange);
    OnCommand(
        kName, [this] { ++name_edits; }, kEnChange);
  }
  // Reports destruction through the caller's flag, which therefore has to outlive the dialog.
  // Without a flag nothing is reported.
  ~SampleDialog() override {
    if (m_deleted)
      *m_deleted = true;
  }

  bool PreTranslateMessage(const KeyMessage &message) override {
    // The comma makes the count a side effect: for 'Q' it goes up and the result is true, so the
    // key stops here. Another key leaves the count alone and goes on.
    return message.virtual_key == 'Q' && (++swallowed, true);
  }

  std::string name = "abc";
  int count = 3;
  int agree = 1;
  int applied = 0;
  // A list without a selection answers -1, so -2 still shows that the handler has not run.
  int picked = -2;
  int name_edits = 0;
  int ticks = 0;
  int swallowed = 0;
  bool throw_on_apply = false;

protected:
  // The list lines go in before the base class runs. Returning true leaves the first focus to the
  // framework, which the modal test checks on kName.
  bool OnInitDialog() override {
    Surface().AddString(kKind, "Stock");
    Surface().AddString(kKind, "Option");
    CDialogModel::OnInitDialog();
    SetTimer(7, 1000);
    return true;
  }
  void DoDataExchange(DataExchange &dx) override {
    DDX_Text(dx, kName, name);
    // The length check belongs to the field exchanged just before it, so these two lines stay
    // together and in this order.
    DDV_MaxChars(dx, kName, 8);
    DDX_Text(dx, kCount, count, Services().prompt());
    DDX_Check(dx, kAgree, agree);
  }
  // The comparison adds 1 for timer 7 and 0 for another id.
  void OnTimer(uintptr_t id) override { ticks += id == 7; }

private:
  bool *m_deleted;
};

class WndModelTest : public ::testing::Test {
protected:
  // The loop is declared before the fakes, so it is destroyed after them and the pointer held by
  // the services stays good throughout.
  WndModelTest() { fakes.services.SetLoop(&loop); }
  ManualLoop loop;
  FakeWindowServices fakes;
};

TEST_F(WndModelTest, ModalRunExchangesDataAndEndsWithTheButton) {
  SampleDialog dialog(fakes.services);
  // The script is only stored here and runs inside DoModal. It captures by reference, so the
  // locals it uses must live until that call returns.
  fakes.dialogs.QueueScript([&](FakeSurface &s, CDialogModel &) {
    EXPECT_EQ(s.GetText(kName), "abc");
    EXPECT_EQ(s.GetText(kCount), "3");
    EXPECT_EQ(s.GetCheck(kAgree), kBstChecked);
    EXPECT_EQ(s.control(kName).limit, 8);
    EXPECT_EQ(s.GetFocus(), kName); // the framework's first field
    // Programmatic changes raise nothing; typing does.
    s.Type(kName, "trader");
    EXPECT_EQ(dialog.name_edits, 1);
    s.Type(kCount, "12");
    s.Click(kAgree);
    // Return is turned into a click command for the default button, so the path is the same as a
    // click on OK, data exchange included.
    s.PressKey(kVkReturn); // the default button
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.name, "trader");
  EXPECT_EQ(dialog.count, 12);
  EXPECT_EQ(dialog.agree, 0);
  // Still one: filling the fields at the start went through setters that raise no notice, and
  // typing in kCount reaches a different id.
  EXPECT_EQ(dialog.name_edits, 1);
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(WndModelTest, FailedExchangeKeepsTheDialogOpenAndFocusesTheField) {
  SampleDialog dialog(fakes.services);
  fakes.dialogs.QueueScript([&](FakeSurface &s, CDialogModel &d) {
    // "12x" is not a whole integer, so the exchange fails on OK: the dialog stays open, the prompt
    // names the problem and the focus goes to kCount.
    s.Type(kCount, "12x");
    s.Click(kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(s.GetFocus(), kCount);
    EXPECT_EQ(fakes.prompt.last().text, "Please enter an integer.");
    s.PressKey(kVkEscape);
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  // Cancel copies nothing back, so the value from before the dialog remains.
  EXPECT_EQ(dialog.count, 3);
}

TEST_F(WndModelTest, HandlerTableKeysAndPreTranslateComeFirst) {
  SampleDialog dialog(fakes.services);
  fakes.dialogs.QueueScript([&](FakeSurface &s, CDialogModel &) {
    s.Choose(kKind, 1);
    EXPECT_EQ(dialog.picked, 1);
    EXPECT_TRUE(s.PressKey('Q'));
    EXPECT_EQ(dialog.swallowed, 1);
    dialog.throw_on_apply = true;
    s.Click(kApply); // reported, and the window goes on
    dialog.throw_on_apply = false;
    s.Click(kApply);
    // The handler counts before it throws, so both clicks show here, while the error list below
    // holds one entry, for the first click.
    EXPECT_EQ(dialog.applied, 2);
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel); // the script left it open
  ASSERT_EQ(fakes.errors.size(), 1u);
  EXPECT_NE(fakes.errors[0].find("apply failed"), std::string::npos);
}

TEST_F(WndModelTest, ModelessWindowTicksIsFoundAndDeletesItselfWhenClosed) {
  bool deleted = false;
  // Allocated with new because the model deletes itself once the window closes. The test must
  // neither delete it nor use the pointer after Close.
  auto *dialog = new SampleDialog(fakes.services, &deleted);
  dialog->SetAutoDelete(true);
  ASSERT_TRUE(dialog->Create());
  FakeSurface *surface = fakes.dialogs.OpenSurface(900);
  ASSERT_NE(surface, nullptr);
  surface->ShowWindow(kSwShowNormal);

  // A timer of 1000 ms falls due three times in 3000 ms.
  loop.AdvanceMs(3000);
  EXPECT_EQ(dialog->ticks, 3);

  const WindowId id = fakes.windows.FindByTitle("Sample", true);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(fakes.windows.ClassOf(id), "#32770");
  EXPECT_TRUE(fakes.windows.Close(id)); // the close box: OnCancel
  EXPECT_TRUE(deleted);
  // The surface can still be read after the window and its model are gone, which lets the test
  // check how they ended.
  EXPECT_TRUE(surface->destroyed());
  EXPECT_EQ(fakes.windows.FindByTitle("Sample"), 0u);
  loop.AdvanceMs(3000); // its timer died with it
}

// A window's flash, asked by its id, goes through the alert service once;
// the service has the window's surface flash it.
TEST_F(WndModelTest, FlashByIdGoesThroughTheAlertServiceOnce) {
  auto *dialog = new SampleDialog(fakes.services);
  dialog->SetAutoDelete(true);
  ASSERT_TRUE(dialog->Create());
  FakeSurface *surface = fakes.dialogs.OpenSurface(900);
  ASSERT_NE(surface, nullptr);
  const WindowId id = dialog->GetSafeHwnd();
  EXPECT_TRUE(fakes.windows.Flash(id));
  EXPECT_EQ(fakes.alert.flashed, std::vector<WindowId>{id});
  EXPECT_EQ(surface->flashes(), 1);
  EXPECT_FALSE(fakes.windows.Flash(id + 1000)); // no such window: nothing
  EXPECT_EQ(fakes.alert.flashed.size(), 1u);
  // Closing also frees the model, which deletes itself.
  EXPECT_TRUE(fakes.windows.Close(id));
}

TEST_F(WndModelTest, FailedModelessCreationDeletesTheSelfDeletingModel) {
  bool deleted = false;
  auto *dialog = new SampleDialog(fakes.services, &deleted);
  dialog->SetAutoDelete(true);
  fakes.dialogs.FailNextCreate();
  // A failed Create has already deleted the model when it returns false, so the caller's pointer
  // is dead at that point.
  EXPECT_FALSE(dialog->Create());
  EXPECT_TRUE(deleted);
}

TEST(DialogUnits, ConvertWithTheFontsBaseUnits) {
  // 201 by 120 units with MS Shell Dlg 8's base units.
  EXPECT_EQ(DluRectToPixels(8, 11, 20, 20, kDefaultBaseUnits), (Rect{12, 18, 42, 50}));
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height:
  // 201 * 7 / 4 = 351.75, rounded to 352, and 120 * 16 / 8 = 240.
  EXPECT_EQ(DluToPixelsX(201, {7, 16}), 352);
  EXPECT_EQ(DluToPixelsY(120, {7, 16}), 240);
}

// A sorted list answers the place each new line took, however many lines it
// holds already: its storage moves as it grows.
TEST(FakeSurfaceListTest, ASortedListAnswersThePlaceEachLineTook) {
  DialogTemplate t;
  t.id = 901;
  t.controls = {Ctl(kKind, ControlKind::kCombo, "", 5, 5, 80, 60, kCsSorted)};
  FakeSurface s(t);
  struct Case {
    const char *line;
    int place;
  };
  // Each place depends on the lines before it. After M, C, X and A the list is A C M X, so N lands
  // at 3; B then takes 1, and Z goes to the end at 6.
  const Case cases[] = {{"M", 0}, {"C", 0}, {"X", 2}, {"A", 0}, {"N", 3}, {"B", 1}, {"Z", 6}, {"D", 3}, {"E", 4}};
  for (const Case &c : cases) {
    EXPECT_EQ(s.AddString(kKind, c.line), c.place) << c.line;
    // Read back at once, since a later line may push this one down.
    EXPECT_EQ(s.GetItemText(kKind, c.place), c.line);
  }
  EXPECT_EQ(s.GetCount(kKind), 9);
}

} // namespace
} // namespace plat

TEST(LocaleServiceTest, SeparatorsNormalised) {
  struct Case {
    char decimal, thousands, want_decimal, want_thousands;
  };
  // The decimal separator wins. A thousands separator that is missing or equal to it is replaced
  // by the other of point and comma: '.' twice gives '.' and ',', while ',' twice gives ',' and
  // '.'. A blank is kept, and two missing separators give '.' and ','.
  const Case cases[] = {
      {'.', ',', '.', ','}, {',', '.', ',', '.'},  {',', ' ', ',', ' '},   {'.', '.', '.', ','},
      {',', ',', ',', '.'}, {'.', '\0', '.', ','}, {'\0', '\0', '.', ','},
  };
  for (const Case &c : cases) {
    plat::LocaleFormats in;
    in.decimal = c.decimal;
    in.thousands = c.thousands;
    const plat::LocaleFormats out = plat::NormalizeLocale(in);
    EXPECT_EQ(out.decimal, c.want_decimal) << c.decimal << c.thousands;
    EXPECT_EQ(out.thousands, c.want_thousands) << c.decimal << c.thousands;
  }
  // Services that nobody has set up still answer with usable formats.
  plat::WindowServices bare;
  EXPECT_EQ(bare.locale().decimal, '.');
  EXPECT_EQ(bare.locale().short_date, "M/d/yyyy");
}

/*
 * Drives an entry form's combos and live price edit through a fake window surface and checks the
 * items, texts, focus and tips that the surface then shows. The fixture holds one dialog and one
 * surface at a time, and Open builds both anew. Settings that a control reads when it is made or
 * filled are therefore written before Open, and some tests open again to let a changed setting or
 * view list reach new controls. The tables for times in force and live price words also call the
 * underlying functions without a form.
 */
#include <gtest/gtest.h>

#include "app/ui/controls/CustomerCombo.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/SymbolCombo.h"
#include "app/ui/controls/TIFComboBox.h"
#include "app/ui/controls/XTipComboBox.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The same ids serve the template, the Attach calls and the checks on the surface, so each has to
// stay distinct.
enum {
  kComboSymbol = 1201,
  kComboPrice = 1202,
  kComboCustomer = 1203,
  kComboTif = 1204,
  kComboLivePrice = 1205,
  kComboWide = 1206
};

// The dialog and the fake surface are both built from this one template, which keeps their ids and
// rectangles in agreement. It is made on the first call and lives until the program ends, so the
// returned reference stays valid.
const plat::DialogTemplate &EntryTemplate() {
  using plat::ControlKind;
  using plat::Ctl;
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9131;
    t.caption = "Entry";
    t.cx = 260;
    t.cy = 60;
    // The price edit comes directly after the symbol combo, and it is the field the digit test
    // expects the focus to reach.
    t.controls = {
        Ctl(kComboSymbol, ControlKind::kCombo, "", 5, 5, 60, 80),
        Ctl(kComboPrice, ControlKind::kEdit, "", 70, 5, 50, 12),
        Ctl(kComboCustomer, ControlKind::kCombo, "", 125, 5, 60, 80),
        Ctl(kComboTif, ControlKind::kDropList, "", 190, 5, 40, 80),
        Ctl(kComboLivePrice, ControlKind::kEdit, "", 5, 25, 60, 12),
        Ctl(kComboWide, ControlKind::kCombo, "", 70, 25, 40, 80),
    };
    return t;
  }();
  return tmpl;
}

// The controls are plain members, made together with the dialog but tied to their windows only by
// the Attach calls in Open. The view may be null, which stands for a station without a document.
class EntryDialog : public plat::CDialogModel {
public:
  EntryDialog(plat::WindowServices &services, ControlKitView *view, bool forwarding)
      : plat::CDialogModel(services, EntryTemplate()), symbol(true, forwarding, view), customer(view), live(services) {}
  CSymbolCombo symbol;
  CCustomerCombo customer;
  // Kind 4 offers GFT and GTT but not GTN, which the time in force test checks in the opened form.
  CTIFComboBox tif{4};
  CPriceEditRealTimePrice live;
  CXTipComboBox wide;
};

// Members are destroyed in reverse order: the surface goes before the dialog bound to it, and the
// dialog before the view, services and loop that its controls were given. Keep that order when
// adding members.
class CombosTest : public ::testing::Test {
protected:
  CombosTest() { fakes.services.SetLoop(&loop); }
  // The window is ended here, while the dialog still exists; the members themselves go only after
  // this body.
  ~CombosTest() override {
    if (surface && !surface->destroyed())
      surface->DestroyWindow();
  }
  // Opens the entry form with the settings written so far.
  EntryDialog &Open(ControlKitView *with_view, bool forwarding = true) {
    dialog = std::make_unique<EntryDialog>(fakes.services, with_view, forwarding);
    surface = std::make_unique<plat::FakeSurface>(EntryTemplate());
    surface->Bind(dialog.get());
    dialog->symbol.Attach(*dialog, kComboSymbol);
    // The default account has to be read before the combo gets its window, because the fill that
    // runs then selects whatever default is already held.
    dialog->customer.SelectDefaultCustomer(0);
    dialog->customer.Attach(*dialog, kComboCustomer);
    dialog->tif.Attach(*dialog, kComboTif);
    dialog->live.Attach(*dialog, kComboLivePrice);
    dialog->wide.Attach(*dialog, kComboWide);
    // The surface is attached once the five controls have their ids, and the dialog's
    // initialisation runs last.
    dialog->AttachSurface(surface.get(), 0);
    dialog->RunInitDialog();
    return *dialog;
  }
  std::vector<std::string> Items(int id) const { return surface->control(id).items; }

  testkit::StationEnv env;
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  FakeControlKitView view;
  std::unique_ptr<EntryDialog> dialog;
  std::unique_ptr<plat::FakeSurface> surface;
};

TEST_F(CombosTest, SymbolAndCustomerListsWithAndWithoutADocument) {
  // The empty piece between the two bars is dropped, while the second IBM is kept.
  dov::WriteIniString("Input", "Stocks", "IBM|F||IBM");
  dov::WriteIniString("Input", "Customers", "ACC1|ACC2");
  dov::WriteIniString("Rir", "DefaultStockSymbol", "f");
  dov::WriteIniString("Rir", "DefaultOptionSymbol", "IBM  C");
  Open(nullptr);
  // No document: the settings' lists as they are, duplicates and all.
  EXPECT_EQ(Items(kComboSymbol), (std::vector<std::string>{"IBM", "F", "IBM"}));
  EXPECT_EQ(surface->GetCurSel(kComboSymbol), 1); // the default, by prefix
  EXPECT_EQ(Items(kComboCustomer), (std::vector<std::string>{"ACC1", "ACC2"}));
  EXPECT_EQ(surface->GetCurSel(kComboCustomer), -1); // no default: left alone

  // The last entry differs from the first only in case, so it counts as already held and the box
  // ends with two items.
  view.symbolHistory = {"msft", "IBM", "MSFT"};
  view.customerChoices = {"ACC2", "ACC3"};
  dov::WriteIniString("Input", "DefaultCustomer", "ACC3");
  dov::WriteIniString("Rir", "DefaultStockSymbol", "");
  Open(&view);
  // The document's lists never add a text the box holds.
  EXPECT_EQ(Items(kComboSymbol), (std::vector<std::string>{"msft", "IBM"}));
  EXPECT_EQ(surface->GetCurSel(kComboSymbol), 0); // even an empty default is selected by prefix
  EXPECT_EQ(Items(kComboCustomer), (std::vector<std::string>{"ACC2", "ACC3"}));
  EXPECT_EQ(surface->GetCurSel(kComboCustomer), 1);
  // The default is now the text stored under DefaultOptionSymbol, and the two items already in the
  // box are not added again.
  dialog->symbol.SetOptionMode(false); // re-reads the default, only adds
  EXPECT_EQ(dialog->symbol.DefaultSymbol(), "IBM  C");
  EXPECT_EQ(Items(kComboSymbol).size(), 2u);
  // Kinds of default customer; an unknown kind keeps the one read.
  dov::WriteIniString("Input", "DefaultFXCustomer", "FXACC");
  // Kind 3 is outside 0 to 2, so ACC3, read when the form opened, remains.
  dialog->customer.SelectDefaultCustomer(3);
  EXPECT_EQ(dialog->customer.DefaultCustomer(), "ACC3");
  dialog->customer.SelectDefaultCustomer(2);
  EXPECT_EQ(dialog->customer.DefaultCustomer(), "FXACC");
}

TEST_F(CombosTest, TimeInForceKinds) {
  struct Case {
    int kind;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {0, {"DAY", "FOK", "GTN", "IOC", "OPG"}},
      {1, {"DAY", "FOK", "GTN", "IOC", "OPG"}},
      {2, {"DAY", "FOK", "GFT", "GTT", "GTN", "IOC", "OPG"}},
      {3, {"DAY", "FOK", "IOC", "OPG"}},
      {4, {"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"}},
      {5, {"DAY", "FOK", "IOC", "OPG"}},
      {6, {"DAY", "FOK", "IOC", "OPG"}},
      {7, {"DAY", "FOK", "GTN", "IOC", "OPG"}},
      {8, {}},
      {-1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(TifChoices(false).GetTifList(c.kind), c.words);
    std::vector<std::string> with_gtc = c.words;
    // A kind without words stays empty even when GTC is enabled; for the others GTC comes last.
    if (!with_gtc.empty())
      with_gtc.push_back("GTC");
    EXPECT_EQ(TifChoices(true).GetTifList(c.kind), with_gtc);
  }
  // The combo of kind 4 by the setting.
  Open(&view);
  EXPECT_EQ(Items(kComboTif), (std::vector<std::string>{"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"}));
  // The form already open keeps its list, so the setting is checked on a newly opened one.
  dov::WriteIniInt("Rir", "EnableGTC", 1);
  Open(&view);
  EXPECT_EQ(Items(kComboTif).back(), "GTC");
}

TEST_F(CombosTest, ADigitAfterTheSymbolMovesOnToTheNextField) {
  struct Case {
    const char *name;
    int tab_by_default;
    const char *currency;
    bool forwarding;
    const char *typed;
    const char *symbol;
    const char *price;
    int focus;
  };
  // Only the first two rows leave the symbol. Each later row changes one condition, the typed
  // character, the setting, the currency or the forwarding flag, and expects the text to stay
  // whole.
  const Case cases[] = {
      {"0 puts MKT", 1, "USD", true, "IBM0", "IBM", "MKT", kComboPrice},
      {"5 starts the price", 1, "USD", true, "IBM5", "IBM", "5", kComboPrice},
      {"a letter stays", 1, "USD", true, "IBMX", "IBMX", "old", kComboSymbol},
      {"tab by default off", 0, "USD", true, "IBM5", "IBM5", "old", kComboSymbol},
      {"another currency", 1, "EUR", true, "IBM5", "IBM5", "old", kComboSymbol},
      {"not the order bar", 1, "USD", false, "IBM5", "IBM5", "old", kComboSymbol},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniInt("Rir", "TabByDefault", c.tab_by_default);
    view.sharedText = c.currency;
    Open(&view, c.forwarding);
    // This marker shows whether the price was touched: it survives in the rows where the focus
    // stays.
    surface->SetText(kComboPrice, "old");
    surface->SetFocus(kComboSymbol);
    surface->TypeChars(kComboSymbol, c.typed);
    // Work that the typing left on the loop has to run before the texts and the focus are checked.
    loop.RunPending();
    EXPECT_EQ(surface->GetText(kComboSymbol), c.symbol);
    EXPECT_EQ(surface->GetText(kComboPrice), c.price);
    EXPECT_EQ(surface->GetFocus(), c.focus);
    // MKT arrives fully selected, characters 0 to 3, so the next key typed replaces it.
    if (std::string(c.price) == "MKT")
      EXPECT_EQ(surface->GetSel(kComboPrice), (plat::Selection{0, 3}));
  }
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(CombosTest, LivePriceLetters) {
  struct Case {
    const char *text;
    char key;
    const char *after; // nullptr: the price edit's own typing
  };
  // The result depends on the text before the key: B gives BID after "LO" but nothing after "MKT
  // O". C needs a price word to extend, so an empty text gives nothing, while "ASK+1" loses its
  // offset and becomes "ASK CLO".
  const Case cases[] = {
      {"", 'b', "BID"},        {"", 'B', "BID"},          {"12 A", 'B', nullptr}, {"O", 'b', nullptr},
      {"MKT O", 'B', nullptr}, {"LO", 'B', "BID"},        {"", 'a', "ASK"},       {"SL", 'A', nullptr},
      {"C", 'A', nullptr},     {"OBE", 'A', nullptr},     {"", 'l', "LAST"},      {"MKT ", 'L', nullptr},
      {"MKTC", 'L', nullptr},  {"BID", 'i', "MID"},       {"", 'c', nullptr},     {"LAST", 'c', "LAST CLO"},
      {"bid", 'C', "BID CLO"}, {"ASK+1", 'c', "ASK CLO"}, {"12.5", '7', nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.key);
    // The cast keeps a character above 127 from turning into a huge key value where char is
    // signed.
    std::optional<std::string> word = RealTimePriceWord(c.text, static_cast<unsigned char>(c.key));
    EXPECT_EQ(word.has_value(), c.after != nullptr);
    if (word && c.after)
      EXPECT_EQ(*word, c.after);
  }
  // In the edit: the word replaces the text, all of it selected.
  Open(&view);
  surface->SetText(kComboLivePrice, "LAST");
  surface->SetSel(kComboLivePrice, 4, 4);
  surface->TypeChars(kComboLivePrice, "c");
  EXPECT_EQ(surface->GetText(kComboLivePrice), "LAST CLO");
  EXPECT_EQ(surface->GetSel(kComboLivePrice), (plat::Selection{0, 8}));
  // The caret goes to the end first; with all 8 characters still selected, the 9 would replace the
  // words instead of following them.
  surface->SetSel(kComboLivePrice, 8, 8);
  surface->TypeChars(kComboLivePrice, "9");
  EXPECT_EQ(surface->GetText(kComboLivePrice), "LAST CLO9");
  // Letters the words leave are the price edit's: market, stop, no fraction.
  surface->SetText(kComboLivePrice, "12.5");
  surface->SetSel(kComboLivePrice, 4, 4);
  // S adds to the price already there, whereas the M after it replaces the whole text.
  surface->TypeChars(kComboLivePrice, "s");
  EXPECT_EQ(surface->GetText(kComboLivePrice), "12.5 STP ");
  surface->TypeChars(kComboLivePrice, "m");
  EXPECT_EQ(surface->GetText(kComboLivePrice), "MKT");
  // None of the keys so far was refused, so the single beep counted below belongs to the slash.
  EXPECT_TRUE(fakes.sound.beeps.empty());
  surface->TypeChars(kComboLivePrice, "/");
  EXPECT_EQ(surface->GetText(kComboLivePrice), "MKT");
  EXPECT_EQ(fakes.sound.beeps.size(), 1u);
}

TEST_F(CombosTest, TheComboTipShowsATextTooWideForItsEditArea) {
  Open(&view);
  CXTipComboBox &wide = dialog->wide;
  const int width = surface->GetControlRect(kComboWide).Width(); // 60 pixels; the edit area 41
  ASSERT_EQ(width, 60);
  struct Case {
    const char *text;
    int x;
    bool shown;
  };
  // At x 45 the pointer is past the 41-pixel edit area though still inside the 60-pixel combo, so
  // even the long text gets no tip.
  const Case cases[] = {{"IBM", 5, false}, {"A LONG ACCOUNT NAME", 5, true}, {"A LONG ACCOUNT NAME", 45, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    surface->SetText(kComboWide, c.text);
    EXPECT_FALSE(surface->MouseMove(kComboWide, c.x, 5)) << "the combo's own handling goes on";
    EXPECT_EQ(wide.Tip().shown, c.shown);
    EXPECT_EQ(surface->control(kComboWide).tip, c.shown ? c.text : "");
  }
  // The last case hid the tip, so the pointer has to return to the edit area before the timer can
  // be tested.
  surface->MouseMove(kComboWide, 5, 5);
  EXPECT_EQ(wide.Tip(), (TrackingTip{true, true, "A LONG ACCOUNT NAME", 1, 3, false}));
  EXPECT_EQ(surface->control(kComboWide).tip_x, 1);
  EXPECT_EQ(surface->control(kComboWide).tip_y, 3);
  wide.OnTimer(10, 5); // still over the edit
  EXPECT_TRUE(wide.Tip().shown);
  // Once the pointer is past the edit area, a tick hides the tip and also stops the timer.
  wide.OnTimer(50, 5);
  EXPECT_FALSE(wide.Tip().shown);
  EXPECT_FALSE(wide.Tip().timer);
  EXPECT_EQ(surface->control(kComboWide).tip, "");
  // The list's tip: an item narrower than its text by more than 3 pixels.
  const plat::Rect item{0, 0, 40, 13};
  // In a 40-pixel item a text of 37 pixels gets no tip, and one of 72 does.
  wide.List().OnMouseMove(true, &item, "ACCOUNT", 37);
  EXPECT_FALSE(wide.List().Tip().shown);
  wide.List().OnMouseMove(true, &item, "ACCOUNT NAME", 72);
  EXPECT_TRUE(wide.List().Tip().shown);
  wide.List().OnTimer(true, false);
  EXPECT_FALSE(wide.List().Tip().shown);
}

} // namespace
} // namespace qel

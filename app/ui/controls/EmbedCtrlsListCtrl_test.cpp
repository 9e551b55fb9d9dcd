/*
 * Drives the list through the entries a host would call (clicks, keys, focus losses, scrolls,
 * header clicks, custom draw) and checks the open editor, the cell text and the messages the
 * owning window got. Owner turns each message it handles into a short string, so one comparison
 * covers both content and order. The fixture joins an Owner to a list of three rows on fake window
 * services, and the tests report text changes and focus losses themselves where a case needs them.
 * Two tests build further lists, for other columns or a fresh record.
 */
#include "app/ui/controls/EmbedCtrlsListCtrl.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using plat::LvDispInfo;

// What the owner was sent, in order: "FC c", "FE i,c", "FD i,c=text",
// "0404 i,c", "040D", "040E".
class Owner : public plat::CWndModel {
public:
  // The handlers answer 0 except the button one, whose 7 lets a test see that the owner's answer
  // travels back through the list.
  explicit Owner(plat::WindowServices &services) : CWndModel(services), m_surface(Template()) {
    m_surface.Bind(this);
    AttachSurface(&m_surface, 0);
    OnMessage(plat::kMsgFillInPlaceList, [this](plat::WParam w, plat::LParam l) {
      // l carries the address of a vector, which has to be filled before the handler returns: the
      // list reads the choices as soon as its send comes back.
      sent.push_back("FC " + std::to_string(w));
      *reinterpret_cast<std::vector<std::string> *>(l) = choices;
      return plat::LResult{0};
    });
    OnMessage(plat::kMsgInPlaceEditBegin, [this](plat::WParam w, plat::LParam l) {
      const auto &info = *reinterpret_cast<const LvDispInfo *>(l);
      // The control id arrives twice, as w and in the notification header. It is checked here
      // because the recorded string leaves it out.
      EXPECT_EQ(static_cast<int>(w), kList);
      EXPECT_EQ(info.hdr.id, kList);
      sent.push_back("FE " + std::to_string(info.item) + "," + std::to_string(info.column));
      return plat::LResult{0};
    });
    OnMessage(plat::kMsgInPlaceEditEnd, [this](plat::WParam w, plat::LParam l) {
      const auto &info = *reinterpret_cast<const LvDispInfo *>(l);
      EXPECT_EQ(static_cast<int>(w), kList);
      EXPECT_EQ(info.hdr.code, plat::kLvnEndLabelEdit);
      sent.push_back("FD " + std::to_string(info.item) + "," + std::to_string(info.column) + "=" + info.text);
      return plat::LResult{0};
    });
    OnMessage(plat::kMsgCellButtonClick, [this](plat::WParam w, plat::LParam) {
      // Item in the low word, column in the high word: 0x00010002 is recorded as "0404 2,1".
      sent.push_back("0404 " + std::to_string(plat::LoWord(w)) + "," + std::to_string(plat::HiWord(w)));
      return plat::LResult{7};
    });
    OnMessage(0x040D, [this](plat::WParam, plat::LParam) {
      sent.push_back("040D");
      return plat::LResult{0};
    });
    OnMessage(0x040E, [this](plat::WParam, plat::LParam) {
      sent.push_back("040E");
      return plat::LResult{0};
    });
  }
  // A list keeps a reference to its owner, so it is declared after the owner throughout and is
  // gone before this runs.
  ~Owner() override { m_surface.DestroyWindow(); }
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl;
    return tmpl;
  }
  static constexpr int kList = 1300;
  plat::FakeSurface m_surface;
  std::vector<std::string> sent;
  std::vector<std::string> choices = {"ARCA", "BATS", "NSDQ"};
};

class EmbedCtrlsListCtrlTest : public ::testing::Test {
protected:
  // Widths of 80, 60 and 70 put column 1 at 80 to 140 and column 2 at 140 to 210; the expected
  // rectangles below are worked out from these.
  EmbedCtrlsListCtrlTest() : m_owner(Services()), m_list(m_owner, Owner::kList) {
    m_list.InsertColumn(0, "Route", plat::kHdfLeft, 80);
    m_list.InsertColumn(1, "Price", plat::kHdfLeft, 60);
    m_list.InsertColumn(2, "Exchange", plat::kHdfLeft, 70);
    m_list.InsertColumn(3, "Note", plat::kHdfLeft, 5);
    m_list.SetReadOnlyColumn(0);
    m_list.SetComboColumn(2);
    m_list.SetComboColumn(3);
    for (int i = 0; i < 3; ++i) {
      m_list.InsertItem(i, "R" + std::to_string(i));
      // Prices become 100, 101 and 102, so a row can be told by its price; column 3 stays empty.
      m_list.SetItemText(i, 1, "10" + std::to_string(i));
      m_list.SetItemText(i, 2, "NSDQ");
    }
  }
  plat::WindowServices &Services() {
    // Runs while m_owner is being initialised, so the loop is in place before the window sees the
    // services. This relies on m_loop and m_services being declared ahead of m_owner.
    m_services.services.SetLoop(&m_loop);
    return m_services.services;
  }
  plat::ManualLoop m_loop;
  plat::FakeWindowServices m_services;
  Owner m_owner;
  CEmbedCtrlsListCtrl m_list;
};

TEST_F(EmbedCtrlsListCtrlTest, AClickOpensTheColumnsEditor) {
  struct Case {
    const char *name;
    int item, column;
    bool shift, ctrl, edit_labels;
    std::vector<std::string> sent;
    bool edit_open, combo_open;
  };
  // In the narrow case FC is still expected: the owner is asked for its choices before the
  // drop-down turns out not to fit. The clicks that may not edit at all send nothing.
  const Case cases[] = {
      {"edit column", 1, 1, false, false, true, {"FE 1,1"}, true, false},
      {"combo column", 1, 2, false, false, true, {"FC 2"}, false, true},
      {"combo column too narrow", 1, 3, false, false, true, {"FC 3"}, false, false},
      {"read-only column", 1, 0, false, false, true, {}, false, false},
      {"shift click", 1, 1, true, false, true, {}, false, false},
      {"ctrl click", 1, 2, false, true, true, {}, false, false},
      {"no label editing", 1, 1, false, false, false, {}, false, false},
      {"below the rows", -1, 1, false, false, true, {}, false, false},
  };
  for (const Case &c : cases) {
    // A new owner and list for each case, so that the record holds the messages of one click and
    // no editor is left over from the case before.
    Owner owner(m_services.services);
    CEmbedCtrlsListCtrl list(owner, Owner::kList);
    // Position 99 is past the end, so the columns line up in the order given. Note gets a width of
    // 9, the rest 60.
    for (const char *caption : {"Route", "Price", "Exchange", "Note"})
      list.InsertColumn(99, caption, plat::kHdfLeft, caption[0] == 'N' ? 9 : 60);
    list.SetReadOnlyColumn(0);
    list.SetComboColumn(2);
    list.SetComboColumn(3);
    list.InsertItem(0, "a");
    list.InsertItem(1, "b");
    list.m_bEditLabels = c.edit_labels;
    list.OnLButtonDown(c.item, c.column, c.shift, c.ctrl);
    EXPECT_EQ(owner.sent, c.sent) << c.name;
    EXPECT_EQ(list.Edit().IsOpen(), c.edit_open) << c.name;
    EXPECT_EQ(list.Combo().IsOpen(), c.combo_open) << c.name;
  }
}

TEST_F(EmbedCtrlsListCtrlTest, EndingAnEditWritesTheCellAndTellsTheOwner) {
  struct Case {
    const char *name;
    int key; // 0: the focus just leaves
    const char *cell;
  };
  const Case cases[] = {{"Enter keeps the value", plat::kVkReturn, "250"},
                        {"Esc puts back the starting text", plat::kVkEscape, "101"},
                        {"focus loss keeps the value", 0, "250"}};
  for (const Case &c : cases) {
    m_owner.sent.clear();
    // The first case leaves 250 in the cell; without this reset the Esc case would start from the
    // wrong text.
    m_list.SetItemText(1, 1, "101");
    m_list.OnLButtonDown(1, 1, false, false);
    ASSERT_TRUE(m_list.Edit().IsOpen()) << c.name;
    EXPECT_EQ(m_list.Edit().StartingText(), "101");
    m_list.OnEditChange("250");
    if (c.key)
      EXPECT_TRUE(m_list.OnEditKey(c.key)) << c.name;
    // The same text is reported in all three cases. After Esc it must not reach the cell, and
    // after either key the focus loss must not produce a second FD.
    m_list.OnEditKillFocus("250");
    EXPECT_EQ(m_list.GetItemText(1, 1), c.cell) << c.name;
    EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 1,1", std::string("FD 1,1=") + c.cell})) << c.name;
    EXPECT_FALSE(m_list.Edit().IsOpen());
  }
}

// No focus loss is reported here: the second click has to end the first edit by itself, with the
// text last given to OnEditChange. FD for row 0 must come before FE for row 2.
TEST_F(EmbedCtrlsListCtrlTest, ClickingAnotherCellEndsTheEditFirst) {
  m_list.OnLButtonDown(0, 1, false, false);
  m_list.OnEditChange("55");
  m_list.OnLButtonDown(2, 1, false, false);
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 0,1", "FD 0,1=55", "FE 2,1"}));
  EXPECT_EQ(m_list.GetItemText(0, 1), "55");
  EXPECT_EQ(m_list.Edit().Item(), 2);
  EXPECT_EQ(m_list.m_nFocusedItem, 2);
}

TEST_F(EmbedCtrlsListCtrlTest, FilteredEditRefusesOtherCharactersWithABeep) {
  m_list.m_strValidChars = "0123456789";
  m_list.OnLButtonDown(1, 1, false, false);
  EXPECT_TRUE(m_list.OnEditChar('5'));
  // Paste and backspace arrive as control characters; they pass although the set holds digits
  // alone, or the field could not be corrected.
  EXPECT_TRUE(m_list.OnEditChar(plat::kCharPaste));
  EXPECT_TRUE(m_list.OnEditChar(plat::kCharBack));
  EXPECT_TRUE(m_services.sound.beeps.empty());
  EXPECT_FALSE(m_list.OnEditChar('a'));
  EXPECT_TRUE(m_list.OnEditPaste("123"));
  // A paste is taken or refused whole: the digits of "12x" are not kept. With the refused 'a' this
  // makes two beeps.
  EXPECT_FALSE(m_list.OnEditPaste("12x"));
  EXPECT_EQ(m_services.sound.beeps, (std::vector<uint32_t>{plat::kBeepWarning, plat::kBeepWarning}));
  EXPECT_TRUE(m_list.Edit().IsOpen()) << "a refused character leaves the edit open";
}

TEST_F(EmbedCtrlsListCtrlTest, DropDownShowsTheOwnersChoices) {
  // Fixed so the rectangle can be computed: row 1 spans 20 to 40, and four more rows of 20 take
  // the bottom to 120.
  m_list.m_nRowHeight = 20;
  m_list.OnLButtonDown(1, 2, false, false);
  ASSERT_TRUE(m_list.Combo().IsOpen());
  EXPECT_EQ(m_list.ComboChoices(), m_owner.choices);
  EXPECT_EQ(m_list.ComboSelection(), 2) << "the choice the cell's text begins";
  // The cell (row 1, after columns of 80 and 60) and four rows below it.
  EXPECT_EQ(m_list.EditorRect(), (plat::Rect{140, 20, 210, 40 + 4 * 20}));

  m_list.OnComboKillFocus(std::string("BATS"));
  EXPECT_EQ(m_list.GetItemText(1, 2), "BATS");
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FC 2", "FD 1,2=BATS"}));
}

TEST_F(EmbedCtrlsListCtrlTest, DropDownWithoutAMatchOrAPickKeepsTheCell) {
  m_list.SetItemText(0, 2, "EDGX");
  m_list.OnLButtonDown(0, 2, false, false);
  EXPECT_EQ(m_list.ComboSelection(), -1);
  // Leaving without a pick still ends the edit, so the owner gets an FD carrying the cell's own
  // text.
  m_list.OnComboKillFocus(std::nullopt);
  EXPECT_EQ(m_list.GetItemText(0, 2), "EDGX");
  m_list.OnLButtonDown(0, 2, false, false);
  EXPECT_TRUE(m_list.OnComboKey(plat::kVkEscape));
  // Esc was taken first, so the entry reported with the focus loss is ignored.
  m_list.OnComboKillFocus(std::string("ARCA"));
  EXPECT_EQ(m_list.GetItemText(0, 2), "EDGX") << "Esc";
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FC 2", "FD 0,2=EDGX", "FC 2", "FD 0,2=EDGX"}));
}

TEST_F(EmbedCtrlsListCtrlTest, PlatformLabelEditOfColumnZero) {
  LvDispInfo info;
  info.item = 1;
  info.column = 0;
  EXPECT_EQ(m_list.OnBeginLabelEdit(info), 1) << "read-only";
  EXPECT_TRUE(m_owner.sent.empty());
  // A second list whose column 0 is not read-only. It shares owner and control id, since the
  // owner's handlers check for that id.
  CEmbedCtrlsListCtrl editable(m_owner, Owner::kList);
  editable.InsertColumn(0, "Name", plat::kHdfLeft, 50);
  editable.InsertItem(0, "x");
  info.item = 0;
  info.hdr.id = Owner::kList;
  EXPECT_EQ(editable.OnBeginLabelEdit(info), 0);
  // A label edit the user cancelled carries no text and changes nothing.
  LvDispInfo cancelled = info;
  cancelled.has_text = false;
  editable.OnEndLabelEdit(cancelled);
  EXPECT_EQ(editable.GetItemText(0, 0), "x");
  // FE comes from the second list alone; neither the refusal nor the cancelled end added a
  // message.
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 0,0"}));
}

TEST_F(EmbedCtrlsListCtrlTest, ScrollingEndsTheEdit) {
  m_list.OnLButtonDown(2, 1, false, false);
  m_list.OnEditChange("9");
  m_list.OnScroll(true);
  // The edit is closed before the owner hears of the scroll, so FD precedes 040D.
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 2,1", "FD 2,1=9", "040D"}));
  m_list.OnScroll(false);
  EXPECT_EQ(m_owner.sent.size(), 3u) << "a sideways scroll tells no one";
}

TEST_F(EmbedCtrlsListCtrlTest, TheHostsScrollAndWheelEndTheEditAndTellTheOwnerOnce) {
  m_list.OnLButtonDown(1, 1, false, false);
  m_list.OnEditChange("7");
  // The wheel closes the edit; the scroll after it finds none open and adds just its own message.
  m_list.OnListEvent({.kind = plat::ListEvent::kMouseWheel});
  m_list.OnListEvent({.kind = plat::ListEvent::kVScroll});
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 1,1", "FD 1,1=7", "040E", "040D"}));
  EXPECT_FALSE(m_list.Edit().IsOpen());
}

TEST_F(EmbedCtrlsListCtrlTest, EditorsStandOverTheCellWhereTheHeaderShowsIt) {
  // Columns 80, 60, 70, 5 shown as Exchange, Route, Price, Note.
  ASSERT_TRUE(m_list.GetHeaderCtrl().SetOrderArray({2, 0, 1, 3}));
  m_list.m_nRowHeight = 20;
  m_list.OnLButtonDown(1, 1, false, false);
  // Shown order gives Exchange 0 to 70, Route 70 to 150, Price 150 to 210. Column 1 is therefore
  // found at 150, not at the 80 its index would suggest.
  EXPECT_EQ(m_list.EditorRect(), (plat::Rect{150, 20, 210, 40}));
  m_list.OnEditKillFocus("101");
  m_list.OnLButtonDown(0, 2, false, false);
  EXPECT_EQ(m_list.EditorRect(), (plat::Rect{0, 0, 70, 0 + 4 * 20 + 20}));
}

TEST_F(EmbedCtrlsListCtrlTest, ASortEndsTheEditOnTheRowItWasOpenedOn) {
  ASSERT_TRUE(m_list.SetColumnTypes({0, 2, 0, 0}));
  m_list.m_bSortable = true;
  m_list.OnLButtonDown(0, 1, false, false);
  m_list.OnEditChange("999");
  m_list.OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 1});
  EXPECT_FALSE(m_list.Edit().IsOpen());
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 0,1", "FD 0,1=999"}));
  // Shows that the write came before the sort: prices 999, 101, 102 sort to R1, R2, R0. Had the
  // sort run first, R0 with its 100 would have stayed on top.
  EXPECT_EQ(m_list.GetItemText(2, 0), "R0") << "the edited row sorted last";
  EXPECT_EQ(m_list.GetItemText(2, 1), "999");
}

TEST_F(EmbedCtrlsListCtrlTest, CellButtonsTellTheOwner) {
  m_list.m_buttonColumns.push_back(1);
  m_list.OnSubItemPrePaint(2, 0);
  EXPECT_TRUE(m_list.m_cellButtons.empty()) << "not a button column";
  m_list.OnSubItemPrePaint(2, 1);
  ASSERT_EQ(m_list.m_cellButtons.size(), 1u);
  const CInPlaceButton &button = m_list.m_cellButtons.begin()->second;
  EXPECT_EQ(m_list.m_cellButtons.begin()->first, 2u | (1u << 16));
  EXPECT_EQ(button.id, 1 * 256 + 2);
  // The numbers fit a cell of 80 to 140 by 36 to 54, rows being 18 high, drawn in by one pixel on
  // each side.
  EXPECT_EQ(button.rect, (plat::Rect{81, 37, 139, 53}));
  EXPECT_EQ(m_list.OnCellButtonUp(2, 1), 7) << "the owner's answer";
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"0404 2,1"}));
}

TEST_F(EmbedCtrlsListCtrlTest, HostEditorsGoThroughTheSameEnds) {
  using Kind = plat::ListSource::CellEditor::Kind;
  m_list.m_strValidChars = "0123456789";
  m_list.m_nEditLimit = 6;
  const plat::ListSource::CellEditor edit = m_list.CellEditorOf(0, 1);
  EXPECT_EQ(edit.kind, Kind::kEdit);
  EXPECT_EQ(edit.valid_chars, "0123456789");
  EXPECT_EQ(edit.limit, 6);
  EXPECT_EQ(m_list.CellEditorOf(0, 2).kind, Kind::kDropDown);
  EXPECT_EQ(m_list.CellEditorOf(0, 0).kind, Kind::kNone);
  // The list has three rows, so row 9 gets no editor although column 1 can be edited.
  EXPECT_EQ(m_list.CellEditorOf(9, 1).kind, Kind::kNone);

  EXPECT_EQ(m_list.OnCellEditBegin(0, 1), "100");
  // Cancelled: "123" is dropped, and the owner is still told of the end, with the old text 100.
  m_list.OnCellEditEnd(0, 1, "123", true);
  EXPECT_EQ(m_list.GetItemText(0, 1), "100");
  EXPECT_EQ(m_list.DropDownItems(1, 2), m_owner.choices);
  m_list.OnDropDownEnd(1, 2, "ARCA");
  EXPECT_EQ(m_list.GetItemText(1, 2), "ARCA");
  EXPECT_EQ(m_owner.sent, (std::vector<std::string>{"FE 0,1", "FD 0,1=100", "FC 2", "FD 1,2=ARCA"}));
}

} // namespace
} // namespace qel

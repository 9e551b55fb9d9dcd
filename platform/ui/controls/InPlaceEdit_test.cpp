/*
 * Exercises the in-place editing rules with plain values and no widget: character and paste
 * filters, the life of one editor from Begin to End, and the geometry of cell and drop-down. The
 * editor tests pass End a text unlike the starting one, so the record shows which of the two was
 * chosen.
 */
#include "platform/ui/controls/InPlaceEdit.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// The four editing controls pass a digits filter, while another control character, 1, does not.
// 0x137 has the low byte of the digit 7 and must still be refused; with an empty filter it passes.
TEST(InPlaceEditTest, FilteredEditTakesOnlyItsCharactersAndTheEditingControls) {
  struct Case {
    const char *valid;
    uint32_t ch;
    bool passes;
  };
  const Case cases[] = {
      {"0123456789", '7', true},
      {"0123456789", 'a', false},
      {"0123456789", '.', false},
      {"0123456789.-", '-', true},
      {"0123456789", ' ', false},
      {"0123456789", kCharCopy, true},
      {"0123456789", kCharBack, true},
      {"0123456789", kCharPaste, true},
      {"0123456789", kCharCut, true},
      {"0123456789", 1, false},
      {"0123456789", 0x137, false},
      {"", 'a', true},
      {"", 0x137, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsInPlaceCharValid(c.valid, c.ch), c.passes) << c.valid << " " << c.ch;
}

// One bad character refuses the whole text, and an empty text passes any filter because nothing in
// it can fail.
TEST(InPlaceEditTest, PasteIsTakenWholeOrRefusedWhole) {
  struct Case {
    const char *valid;
    const char *text;
    bool passes;
  };
  const Case cases[] = {
      {"0123456789", "12345", true},  {"0123456789", "12a45", false}, {"0123456789", "", true},
      {"0123456789.-", "-1.5", true}, {"0123456789", "1 2", false},   {"", "anything at all", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsInPlacePasteValid(c.valid, c.text), c.passes) << c.valid << " / " << c.text;
}

// Tab and the 0 key are not taken by the editor, yet End still reports the current text, since
// losing the focus without Esc keeps the change.
TEST(InPlaceEditTest, EndKeysAndEndRecord) {
  struct Case {
    int key;          // 0: the focus just leaves
    bool ends;        // the key is taken and ends the edit
    const char *text; // what the end record carries
  };
  // The editor starts on "100" and holds "250" when it ends.
  const Case cases[] = {
      {kVkReturn, true, "250"},
      {kVkEscape, true, "100"},
      {0, false, "250"},
      {kVkTab, false, "250"},
  };
  for (const Case &c : cases) {
    InPlaceEditor editor;
    editor.Begin(4, 2, "100", "0123456789");
    EXPECT_EQ(editor.OnKey(c.key), c.ends) << c.key;
    // Called for every case, whether or not the key ended the edit, because End stands for the
    // loss of focus.
    const std::optional<LvDispInfo> end = editor.End("250", 77, 1001);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->hdr.code, kLvnEndLabelEdit);
    EXPECT_EQ(end->hdr.id, 1001);
    EXPECT_EQ(end->window, 77u);
    EXPECT_EQ(end->item, 4);
    EXPECT_EQ(end->column, 2);
    EXPECT_TRUE(end->has_text);
    EXPECT_EQ(end->text, c.text) << c.key;
    EXPECT_FALSE(editor.IsOpen());
    // The first End closed the editor, so a repeated loss of focus must not produce a second
    // record.
    EXPECT_FALSE(editor.End("250", 77, 1001).has_value()) << "ends once";
  }
}

// One editor object serves several edits, so the cancel mark of the first must not make the second
// report its starting text "c" instead of "d".
TEST(InPlaceEditTest, ANewEditClearsTheCancelOfTheLastOne) {
  InPlaceEditor editor;
  editor.Begin(0, 0, "a");
  editor.OnKey(kVkEscape);
  ASSERT_EQ(editor.End("b", 1, 1)->text, "a");
  editor.Begin(1, 1, "c");
  EXPECT_FALSE(editor.Cancelled());
  EXPECT_EQ(editor.End("d", 1, 1)->text, "d");
}

// The expected cell is given after the scroll. In the third case the row starts at -150 and the
// column at 100, so the cell lies at -50; a scroll of -50 brings it to 0.
TEST(InPlaceEditTest, CellPlacementScrollsTheCellIntoView) {
  struct Case {
    Rect row;
    int left, width, client_right;
    CellPlacement expected;
  };
  const Case cases[] = {
      // Inside the client area: no scroll.
      {{0, 20, 300, 36}, 100, 80, 300, {{100, 20, 180, 36}, 0}},
      // Sticking out on the right: scroll by what sticks out.
      {{0, 20, 300, 36}, 250, 80, 300, {{220, 20, 300, 36}, 30}},
      // Scrolled past on the left: scroll back to its left edge.
      {{-150, 20, 300, 36}, 100, 80, 300, {{0, 20, 80, 36}, -50}},
      // Right of the client area.
      {{0, 20, 300, 36}, 320, 80, 300, {{0, 20, 80, 36}, 320}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PlaceCell(c.row, c.left, c.width, c.client_right), c.expected) << c.left;
}

// The height is added below the cell's bottom edge at 56: three choices give 4 rows of 16 and a
// bottom of 120. Ten and twenty choices both end at 11 rows.
TEST(InPlaceEditTest, DropDownGrowsOneRowPerChoiceUpToEleven) {
  const Rect cell{10, 40, 110, 56};
  struct Case {
    size_t choices;
    int rows;
  };
  const Case cases[] = {{0, 1}, {3, 4}, {10, 11}, {20, 11}};
  for (const Case &c : cases) {
    const Rect drop = DropDownRect(cell, 16, c.choices);
    EXPECT_EQ(drop.bottom, 56 + 16 * c.rows) << c.choices;
    EXPECT_EQ(drop.top, 40);
    EXPECT_EQ(drop.right, 110);
  }
}

} // namespace
} // namespace plat

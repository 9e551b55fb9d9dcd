/*
 * Drives the selection rules through whole gestures on a small fixed tree and checks what is
 * selected, where the caret stands and which notices the owner got. The fixture is the tree's
 * owner as well as its holder: it records each notice and can veto changes to one chosen item. A
 * table of cases names a starting state, a list of gestures and the expected end state; Apply
 * turns each gesture into the calls a host would make, in the host's order. Separate tests pin the
 * exact notice sequence and the row walking of the tree itself.
 */
#include "platform/ui/controls/TreeSelection.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace plat {
namespace {

// A [a1 a2 a3], B, C [c1], all expanded: rows A a1 a2 a3 B C c1.
class ThreeLevels : public TreeNoticeSink {
public:
  // Rows are numbered from 0 in view order, so the rectangles over rows 1 to 3 in the cases below
  // meet a1, a2 and a3.
  ThreeLevels() {
    for (const char *name : {"A", "B", "C"})
      Add(name, kNoTreeItem);
    for (const char *name : {"a1", "a2", "a3"})
      Add(name, item.at("A"));
    Add("c1", item.at("C"));
    tree.Expand(item.at("A"), true);
    tree.Expand(item.at("C"), true);
  }

  // Keeps the two maps inverse to each other. Names must be unique, since a second item of the
  // same name would take over the first one's entry.
  void Add(const std::string &name, TreeItem parent) {
    const TreeItem it = tree.InsertItem(parent);
    item[name] = it;
    name_of[it] = name;
  }

  // "A a2": the selected visible items in view order.
  std::string Selected() const {
    std::string text;
    // Goes through the class's own first/next walk, so each case that reads the selection also
    // exercises that walk and its view order.
    for (TreeItem it = selection.GetFirstSelectedItem(); it != kNoTreeItem; it = selection.GetNextSelectedItem(it))
      text += (text.empty() ? "" : " ") + name_of.at(it);
    return text;
  }
  std::string Caret() const {
    const TreeItem caret = tree.GetSelectedItem();
    return caret == kNoTreeItem ? "" : name_of.at(caret);
  }

  // Puts the tree into a case's starting state without the gesture rules. An empty caret name
  // leaves the caret where it is, which in a new tree is nowhere.
  void Set(const std::string &selected, const std::string &caret) {
    if (!caret.empty())
      tree.SelectCaret(item.at(caret));
    // The bits are cleared after the caret move, so anything that move selected is wiped and only
    // the named items end up selected. Only visible items are cleared, which is enough while both
    // parents are expanded.
    for (TreeItem it : tree.VisibleItems())
      tree.SetItemState(it, 0, kTvisSelected);
    std::istringstream names(selected);
    for (std::string name; names >> name;)
      tree.SetItemState(item.at(name), kTvisSelected, kTvisSelected);
    // Moving the caret can send notices to this sink, so the record is emptied last and a test
    // sees only what its own steps caused.
    told.clear();
  }

  intptr_t OnTreeNotice(const TreeNotice &notice) override {
    // Recorded before the answer is worked out, so a refused change shows up in the list too.
    told.push_back(notice);
    // A notice about clearing an item carries it as old_item with no new_item, so the old one is
    // the subject then. When the caret moves from A to B both are set and the subject is B; a veto
    // on A does not stop that move.
    const TreeItem about = notice.new_item ? notice.new_item : notice.old_item;
    return notice.code == kTvnSelChanging && veto != kNoTreeItem && about == veto ? 1 : 0;
  }

  // The tree must stay declared before the selection, which is constructed with a reference to it
  // and must be destroyed first.
  TreeControl tree;
  TreeSelection selection{tree, *this};
  std::map<std::string, TreeItem> item;
  std::map<TreeItem, std::string> name_of;
  std::vector<TreeNotice> told;
  TreeItem veto = kNoTreeItem;
};

enum : unsigned { kCtrl = kMkControl, kShift = kMkShift };

// One user action, filled by position in the cases: {kRange, "a3", 0, 0, 0, "A"} is the range from
// a3 to A, and {kKey, "", kShift, kVkDown} is Shift+Down.
struct Gesture {
  enum Kind { kClick, kRightClick, kDrag, kKey, kRange, kAll, kNone, kBand, kBandEsc, kBandClick, kCollapse } kind;
  std::string item = {}; // the item; kRange: the first; kKey: unused
  unsigned keys = 0;
  int a = 0; // kKey: the key; kBand: the first row met; kRange: unused
  int b = 0; // kBand: the last row met
  std::string last = {};
};

// Plays one gesture as the host would. An unknown item name throws from at() instead of quietly
// acting on no item.
void Apply(ThreeLevels &t, const Gesture &s) {
  const TreeItem it = s.item.empty() ? kNoTreeItem : t.item.at(s.item);
  switch (s.kind) {
  case Gesture::kClick:
  case Gesture::kRightClick: {
    const bool left = s.kind == Gesture::kClick;
    t.selection.OnButtonDownSelection(it, left, s.keys);
    t.selection.OnTrackEnd(it, left, s.keys, TreeSelection::TrackEnd::kClick, 0, 0);
    break;
  }
  case Gesture::kDrag:
    t.selection.OnButtonDownSelection(it, true, s.keys);
    // The point 5, 6 is arbitrary, but the begin-drag test below expects to find it in the notice.
    t.selection.OnTrackEnd(it, true, s.keys, TreeSelection::TrackEnd::kDrag, 5, 6);
    break;
  case Gesture::kKey:
    t.selection.OnKeyDown(s.a, s.keys);
    break;
  case Gesture::kRange:
    t.selection.SelectRange(it, t.item.at(s.last), true);
    break;
  case Gesture::kAll:
  case Gesture::kNone:
    t.selection.SelectAll(s.kind == Gesture::kAll);
    break;
  case Gesture::kBand:
  case Gesture::kBandEsc:
    t.selection.BandStart(true, s.keys);
    // The first move comes before any rows are reported, as it does when a pointer passes the drag
    // distance. Esc and release differ only in the last call.
    t.selection.BandFirstMove();
    t.selection.SelectInRows(s.a, s.b);
    if (s.kind == Gesture::kBandEsc)
      t.selection.BandCancel();
    else
      t.selection.BandEnd(true);
    break;
  case Gesture::kBandClick:
    // A press and release on empty space without movement: no first move, no rows, and BandEnd is
    // told that nothing was drawn.
    t.selection.BandStart(true, s.keys);
    t.selection.BandEnd(false);
    break;
  case Gesture::kCollapse:
    // The notice has to come while the children are still visible; the tree itself is collapsed
    // only afterwards.
    t.selection.OnItemCollapsing(it);
    t.tree.Expand(it, false);
    break;
  }
}

struct SelectionCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char *name;
  std::string before, caret; // selected items, the caret
  std::vector<Gesture> steps;
  std::string after, caret_after;
  std::string veto = {}; // the item whose selection change the owner refuses
};

class TreeSelectionGestures : public testing::TestWithParam<SelectionCase> {};

TEST_P(TreeSelectionGestures, LeaveTheSelectionAndCaret) {
  const SelectionCase &c = GetParam();
  ThreeLevels t;
  t.Set(c.before, c.caret);
  // The veto is set only after the starting state is in place, or it could refuse part of the
  // setup.
  if (!c.veto.empty())
    t.veto = t.item.at(c.veto);
  for (const Gesture &step : c.steps)
    Apply(t, step);
  EXPECT_EQ(t.Selected(), c.after);
  EXPECT_EQ(t.Caret(), c.caret_after);
}

// In ShiftCtrlClickAddsRange the click selects a1, Ctrl+click adds C and becomes the range's
// start, and Shift+Ctrl+click adds a3 to C, so a2 stays out. With no click before it,
// ShiftClickUpwardsSelectsRange starts from the caret, c1. CtrlBandToggles flips rows 1 to 3: a2
// goes off, a1 and a3 come on, and C, outside the rectangle, stays. In VetoKeepsOldItemIn only the
// clearing of a1 is refused, so A goes and B still joins a1. Collapsing A over the caret a2 drops
// the caret unless A itself is selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeSelectionGestures,
    testing::Values(
        SelectionCase{"PlainClickSelectsOnlyIt", "A a1", "A", {{Gesture::kClick, "B"}}, "B", "B"},
        SelectionCase{"CtrlClickAdds", "A a1", "A", {{Gesture::kClick, "a2", kCtrl}}, "A a1 a2", "a2"},
        SelectionCase{
            "CtrlClickOnSelectedDeselectsKeepingOthers", "A a1", "A", {{Gesture::kClick, "a1", kCtrl}}, "A", "a1"},
        SelectionCase{"ShiftClickSelectsRangeFromPlainClick",
                      "C",
                      "C",
                      {{Gesture::kClick, "a1"}, {Gesture::kClick, "B", kShift}},
                      "a1 a2 a3 B",
                      "B"},
        SelectionCase{"ShiftClickUpwardsSelectsRange", "", "c1", {{Gesture::kClick, "a3", kShift}}, "a3 B C c1", "a3"},
        SelectionCase{"ShiftCtrlClickAddsRange",
                      "",
                      "B",
                      {{Gesture::kClick, "a1"}, {Gesture::kClick, "C", kCtrl}, {Gesture::kClick, "a3", kShift | kCtrl}},
                      "a1 a3 B C",
                      "a3"},
        SelectionCase{"DragFromSelectedKeepsAll", "A a1 a2", "A", {{Gesture::kDrag, "a1"}}, "A a1 a2", "a1"},
        SelectionCase{"DragFromUnselectedTakesOnlyIt", "A a1", "A", {{Gesture::kDrag, "B"}}, "B", "B"},
        SelectionCase{"RightClickOnUnselectedSelectsIt", "A", "A", {{Gesture::kRightClick, "C"}}, "C", "C"},
        SelectionCase{"CtrlRightClickChangesNothing", "A", "A", {{Gesture::kRightClick, "C", kCtrl}}, "A", "A"},
        SelectionCase{"PlainDownClearsAndMoves", "A a1 B", "a1", {{Gesture::kKey, "", 0, kVkDown}}, "a2", "a2"},
        SelectionCase{"PlainUpAtTopKeepsCaret", "A", "A", {{Gesture::kKey, "", 0, kVkUp}}, "A", "A"},
        SelectionCase{"ShiftDownExtends",
                      "a1",
                      "a1",
                      {{Gesture::kKey, "", kShift, kVkDown}, {Gesture::kKey, "", kShift, kVkDown}},
                      "a1 a2 a3",
                      "a3"},
        SelectionCase{"ShiftDownThenUpShrinks",
                      "a1",
                      "a1",
                      {{Gesture::kKey, "", kShift, kVkDown},
                       {Gesture::kKey, "", kShift, kVkDown},
                       {Gesture::kKey, "", kShift, kVkUp}},
                      "a1 a2",
                      "a2"},
        SelectionCase{"CtrlDownMovesFocusOnly", "a1", "a1", {{Gesture::kKey, "", kCtrl, kVkDown}}, "a1", "a2"},
        SelectionCase{"RangeIsInViewOrder", "c1", "c1", {{Gesture::kRange, "a3", 0, 0, 0, "A"}}, "A a1 a2 a3", "c1"},
        SelectionCase{"AllThenNone", "", "B", {{Gesture::kAll}}, "A a1 a2 a3 B C c1", "B"},
        SelectionCase{"NoneClearsEverything", "A a1 B", "B", {{Gesture::kNone}}, "", "B"},
        SelectionCase{"BandSelectsExactlyTheRowsItMeets", "C", "C", {{Gesture::kBand, "", 0, 1, 3}}, "a1 a2 a3", "C"},
        SelectionCase{"CtrlBandToggles", "a2 C", "C", {{Gesture::kBand, "", kCtrl, 1, 3}}, "a1 a3 C", "C"},
        SelectionCase{
            "ShiftBandAddsAndKeepsEarlier", "a2", "a2", {{Gesture::kBand, "", kShift, 1, 3}}, "a1 a2 a3", "a2"},
        SelectionCase{"EscDuringBandClearsAll", "A", "A", {{Gesture::kBandEsc, "", 0, 1, 3}}, "", "A"},
        SelectionCase{"ClickOnEmptySpaceClears", "A B", "A", {{Gesture::kBandClick}}, "", "A"},
        SelectionCase{"CtrlClickOnEmptySpaceKeeps", "A B", "A", {{Gesture::kBandClick, "", kCtrl}}, "A B", "A"},
        SelectionCase{"CollapseClearsHiddenAndCaret", "a2 B", "a2", {{Gesture::kCollapse, "A"}}, "B", ""},
        SelectionCase{"CollapseOfSelectedNodeKeepsCaret", "A a2", "a2", {{Gesture::kCollapse, "A"}}, "A", "a2"},
        SelectionCase{"VetoKeepsCtrlClickedItemOut", "A", "A", {{Gesture::kClick, "a2", kCtrl}}, "A", "", "a2"},
        SelectionCase{"VetoKeepsOldItemIn", "A a1", "A", {{Gesture::kClick, "B"}}, "a1 B", "B", "a1"},
        SelectionCase{"VetoInBandSkipsOnlyThatRow", "", "B", {{Gesture::kBand, "", 0, 1, 3}}, "a1 a3", "B", "a2"},
        SelectionCase{
            "VetoOnRangeSkipsOnlyThatRow", "", "c1", {{Gesture::kRange, "a1", 0, 0, 0, "a3"}}, "a1 a3", "c1", "a2"}),
    [](const testing::TestParamInfo<SelectionCase> &param_info) { return std::string(param_info.param.name); });

// The owner sees the notices in the platform's order: the old item cleared,
// the caret moved, then the click; a refused change is not followed by
// "changed".
TEST(TreeSelectionNotices, KeepTheirCodesAndOrder) {
  ThreeLevels t;
  t.Set("A", "A");
  const TreeItem a = t.item.at("A");
  const TreeItem b = t.item.at("B");
  Apply(t, {Gesture::kClick, "B"});
  // The whole list is compared, so an extra or reordered notice fails as well. The clearing of A
  // is sent by the rules and marked emulated; the caret's move comes from the tree and is not.
  const std::vector<TreeNotice> expected = {
      {.code = kTvnSelChanging, .old_item = a, .emulated = true},
      {.code = kTvnSelChanged, .old_item = a, .emulated = true},
      {.code = kTvnSelChanging, .new_item = b, .old_item = a},
      {.code = kTvnSelChanged, .new_item = b, .old_item = a},
      {.code = kNmClick, .new_item = b, .emulated = true},
  };
  EXPECT_EQ(t.told, expected);

  t.told.clear();
  t.veto = t.item.at("a2");
  // A refused change answers 0 and stops after the single "changing" notice. The emulated flag
  // must be down again afterwards, on this early way out too.
  EXPECT_EQ(t.selection.SelectItem(t.veto, kTvisSelected, kTvisSelected), 0);
  const std::vector<TreeNotice> refused = {{.code = kTvnSelChanging, .new_item = t.veto, .emulated = true}};
  EXPECT_EQ(t.told, refused);
  EXPECT_FALSE(t.selection.EmulatedNotify());
}

TEST(TreeSelectionNotices, DragSendsBeginDragWithThePressPoint) {
  ThreeLevels t;
  t.Set("A a1", "A");
  Apply(t, {Gesture::kDrag, "a1"});
  ASSERT_FALSE(t.told.empty());
  EXPECT_EQ(t.told.back(),
            (TreeNotice{.code = kTvnBeginDrag, .new_item = t.item.at("a1"), .x = 5, .y = 6, .emulated = true}));
  t.told.clear();
  // The same ending with the right button, under a style that forbids dragging: whatever else is
  // sent, no begin-drag may be among it.
  t.selection.OnTrackEnd(t.item.at("B"), false, 0, TreeSelection::TrackEnd::kDrag, 1, 2, /*no_drag=*/true);
  for (const TreeNotice &n : t.told)
    EXPECT_NE(n.code, kTvnBeginRDrag);
}

TEST(TreeControlRows, WalkInViewOrderAndSurviveDeletes) {
  ThreeLevels t;
  t.tree.Expand(t.item.at("C"), false);
  const std::vector<TreeRowInfo> rows = t.tree.VisibleRows();
  // Hiding c1 leaves A a1 a2 a3 B C. The size is asserted first because rows[5] is read below.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (TreeRowInfo{t.item.at("A"), 0, true, true}));
  EXPECT_EQ(rows[1], (TreeRowInfo{t.item.at("a1"), 1, false, false}));
  EXPECT_EQ(rows[5], (TreeRowInfo{t.item.at("C"), 0, true, false}));
  // The neighbours cross levels: the row above the root B is A's last child, not A.
  EXPECT_EQ(t.tree.GetPrevVisibleItem(t.item.at("B")), t.item.at("a3"));
  EXPECT_EQ(t.tree.GetNextVisibleItem(t.item.at("a3")), t.item.at("B"));

  // The caret sits on a child of the item about to go, so deleting A has to drop the caret along
  // with the whole subtree.
  t.tree.SelectCaret(t.item.at("a2"));
  EXPECT_TRUE(t.tree.DeleteItem(t.item.at("A")));
  EXPECT_EQ(t.tree.GetSelectedItem(), kNoTreeItem);
  EXPECT_FALSE(t.tree.IsItem(t.item.at("a1")));
  // B, C and c1 remain: the count includes c1 although its parent is collapsed, while the visible
  // list below does not.
  EXPECT_EQ(t.tree.GetCount(), 3u);
  EXPECT_EQ(t.tree.VisibleItems(), (std::vector<TreeItem>{t.item.at("B"), t.item.at("C")}));
  EXPECT_FALSE(t.tree.DeleteItem(t.item.at("A")));
  // The list has the right length for the two roots left, B and C, but names B twice and so is
  // refused.
  EXPECT_FALSE(t.tree.SetChildOrder(kNoTreeItem, {t.item.at("B"), t.item.at("B")}));
}

} // namespace
} // namespace plat

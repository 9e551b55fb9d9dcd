#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/SourceColumnLayout.h"

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/controls/ListHeader.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class ColumnLayoutTest : public ::testing::Test {
protected:
  testkit::StationEnv env;
};

// What a stored value gives a column added with width 60, right-aligned, and
// how the entry reads after it was written straight back. A value that does
// not read is refused with one line in the trace.
TEST_F(ColumnLayoutTest, StoredValuesReadOverTheDefaultsAndAreWrittenBackWhole) {
  struct Case {
    const char *stored; // null: no key
    const char *written;
    bool refused;
  } cases[] = {
      {nullptr, "0;60;1;0;;0;", false},
      {"2;75;1;11;;0;", "2;75;1;11;;0;", false},
      {"0;40", "0;40;1;0;;0;", false},                   // missing fields keep the defaults
      {";;2;;;", "0;60;2;0;;0;", false},                 // empty fields too
      {"1;80;0;20;IBM;1;", "1;80;0;20;IBM;1;", false},   // secondary key, filter, bold
      {"3;90;2;31; >5 ;7;", "3;90;2;31; >5 ;1;", false}, // any bold number but 0 is bold
      {"x", "0;60;1;0;;0;", true},                       // shorter than 2 characters
      {"0;abc;1;0;;0;", "0;60;1;0;;0;", true},           // non-numeric: all defaults
      {"0;40;1;0;;0;9;", "0;60;1;0;;0;", true},          // extra field
      {"0;-40;1;0;;0;", "0;60;1;0;;0;", true},           // negative width
      {"0;40;5;0;;0;", "0;60;1;0;;0;", true},            // no such format
      {"0;40;1;12;;0;", "0;60;1;0;;0;", true},           // no such sort role
      {"0;99999999999;1;0;;0;", "0;60;1;0;;0;", true},   // past the type
      {"64;40;1;0;;0;", "0;60;1;0;;0;", true},           // past the last column
  };
  for (const Case &c : cases) {
    if (c.stored) {
      ASSERT_TRUE(dov::WriteIniString("Orders", "Price", c.stored));
    }
    dov::ScopedTraceLines trace;
    ColumnLayout layout("Orders");
    EXPECT_EQ(layout.AddColumn("Price", 60, 1), 0);
    EXPECT_EQ(dov::GetIniString("Orders", "Price", ""), c.written) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(ColumnLayout::FormatEntry(*layout.GetColumn(0)), c.written);
    EXPECT_EQ(trace.Has("ColumnLayout::AddColumn: [Orders] Price="), c.refused) << (c.stored ? c.stored : "(none)");
  }
}

TEST_F(ColumnLayoutTest, AFilterLosesItsSemicolonsAndLongValuesAndNamesAreCut) {
  ColumnRecord record{
      .name = "Sym", .order = 1, .width = 50, .format = 0, .sortFlag = 0, .bold = false, .filter = "A;B;C"};
  EXPECT_EQ(ColumnLayout::FormatEntry(record), "1;50;0;0;ABC;0;");
  record.filter = "A\r\nB";
  EXPECT_EQ(ColumnLayout::FormatEntry(record), "1;50;0;0;AB;0;");
  record.filter = std::string(300, 'f');
  EXPECT_EQ(ColumnLayout::FormatEntry(record).size(), 255u);

  ColumnLayout layout(std::string(40, 'N'));
  EXPECT_EQ(layout.Name(), std::string(31, 'N'));

  // A field longer than 127 characters leaves the column at its defaults.
  ColumnRecord parsed;
  parsed.width = 7;
  EXPECT_FALSE(ColumnLayout::ParseEntry("0;1;0;0;" + std::string(128, 'f') + ";0;", parsed));
  EXPECT_EQ(parsed.width, 7);
  EXPECT_TRUE(ColumnLayout::ParseEntry("0;1;0;0;" + std::string(127, 'f') + ";0;", parsed));
  EXPECT_EQ(parsed.filter.size(), 127u);
}

TEST_F(ColumnLayoutTest, FindAndGetColumnAnswerOnlyForWhatExists) {
  ColumnLayout layout("L");
  layout.AddColumn("Qty", 40, 1);
  layout.AddColumn("qty", 40, 1);
  EXPECT_EQ(layout.FindColumn("qty"), layout.GetColumn(1));
  EXPECT_EQ(layout.FindColumn("Qt"), nullptr);
  EXPECT_EQ(layout.GetColumn(-1), nullptr);
  EXPECT_EQ(layout.GetColumn(2), nullptr);
}

// The header's order, widths, formats, the three sort keys and the trimmed
// filter texts reach the records and the settings; unknown captions are left
// out.
TEST_F(ColumnLayoutTest, ReadFromHeaderTakesTheHeaderAndSaves) {
  ColumnLayout layout("Blotter");
  for (const char *name : {"Side", "Symbol", "Qty", "Price"})
    layout.AddColumn(name, 50, 0);
  plat::ListHeader header;
  header.InsertItem(0, {.caption = "Side", .width = 30, .format = plat::kHdfRight | plat::kHdfCenter});
  header.InsertItem(1, {.caption = "Symbol", .width = 0, .format = plat::kHdfLeft, .filter = "\t IBM  \r\n"});
  header.InsertItem(2, {.caption = "Qty", .width = 45, .format = plat::kHdfRight});
  header.InsertItem(3, {.caption = "Price", .width = 60, .format = plat::kHdfLeft | plat::kHdfOwnerDraw});
  header.InsertItem(4, {.caption = "Nobody", .width = 10});
  ASSERT_TRUE(header.SetOrderArray({2, 0, 1, 4, 3}));
  layout.m_nSortColumn[0] = 2;
  layout.m_bSortAscending[0] = false;
  layout.m_nSortColumn[1] = 0;
  layout.m_nSortColumn[2] = 3;
  layout.ReadFromHeader(&header);
  EXPECT_EQ(dov::GetIniString("Blotter", "Side", ""), "2;30;2;21;;0;");
  EXPECT_EQ(dov::GetIniString("Blotter", "Symbol", ""), "0;0;0;0;IBM;0;");
  EXPECT_EQ(dov::GetIniString("Blotter", "Qty", ""), "1;45;1;10;;0;");
  EXPECT_EQ(dov::GetIniString("Blotter", "Price", ""), "4;60;0;31;;0;");
  EXPECT_EQ(dov::GetIniString("Blotter", "Nobody", "none"), "none");
  layout.ReadFromHeader(nullptr); // nothing happens
}

// An owner-data list's columns take the saved widths, alignments and order;
// a saved order that is no arrangement of the columns is left unapplied; the
// header's drags and resizes are saved, and ones that do not fit are not.
TEST_F(ColumnLayoutTest, AnOwnerDataListTakesItsSavedLayoutAndSavesTheHeadersChanges) {
  const std::vector<plat::ListColumn> defaults = {
      {.title = "Time", .width = 80, .align = plat::ColumnAlign::kCenter},
      {.title = "Price", .width = 90, .align = plat::ColumnAlign::kCenter},
      {.title = "Size", .width = 0, .align = plat::ColumnAlign::kCenter},
  };
  {
    std::vector<plat::ListColumn> columns = defaults;
    SourceColumnLayout layout("Tns", columns);
    EXPECT_EQ(columns, defaults);
    EXPECT_EQ(layout.Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dov::GetIniString("Tns", "Size", ""), "2;0;2;0;;0;");
  }
  ASSERT_TRUE(dov::WriteIniString("Tns", "Time", "2;70;1;0;;0;"));
  ASSERT_TRUE(dov::WriteIniString("Tns", "Price", "0;0;0;0;;0;"));
  ASSERT_TRUE(dov::WriteIniString("Tns", "Size", "1;55;2;0;;0;"));
  std::vector<plat::ListColumn> columns = defaults;
  SourceColumnLayout layout("Tns", columns);
  EXPECT_EQ(layout.Order(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(columns[0].width, 70);
  EXPECT_EQ(columns[0].align, plat::ColumnAlign::kRight);
  EXPECT_EQ(columns[1].width, 0); // hidden
  EXPECT_EQ(columns[2].width, 55);

  struct Case {
    plat::ListEvent event;
    bool changed;
  } cases[] = {
      {{.kind = plat::ListEvent::kWidthChanged, .column = 1, .value = 65}, true},
      {{.kind = plat::ListEvent::kWidthChanged, .column = 3, .value = 65}, false},
      {{.kind = plat::ListEvent::kWidthChanged, .column = 0, .value = -1}, false},
      {{.kind = plat::ListEvent::kOrderChanged, .order = {1, 2, 0}}, true},
      {{.kind = plat::ListEvent::kOrderChanged, .order = {1, 1, 0}}, false},
      {{.kind = plat::ListEvent::kOrderChanged, .order = {1, 0}}, false},
      {{.kind = plat::ListEvent::kHeaderClick, .column = 0}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(layout.OnListEvent(c.event, columns), c.changed) << c.event.kind << " " << c.event.column;
  EXPECT_EQ(columns[1].width, 65);
  EXPECT_EQ(layout.Order(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(dov::GetIniString("Tns", "Time", ""), "1;70;1;0;;0;");
  EXPECT_EQ(dov::GetIniString("Tns", "Price", ""), "2;65;0;0;;0;");
  EXPECT_EQ(dov::GetIniString("Tns", "Size", ""), "0;55;2;0;;0;");

  // A saved order with a place twice stays unapplied, with a line in the trace.
  ASSERT_TRUE(dov::WriteIniString("Tns", "Size", "1;55;2;0;;0;"));
  dov::ScopedTraceLines trace;
  std::vector<plat::ListColumn> again = defaults;
  SourceColumnLayout broken("Tns", again);
  EXPECT_TRUE(broken.Order().empty());
  EXPECT_TRUE(trace.Has("no arrangement"));
}

} // namespace
} // namespace qel

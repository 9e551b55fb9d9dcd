// The pairs import and export over the station's day: a workbook of pairs,
// written here with the spreadsheet library, is imported through the
// station's workbook reader into templates the settings file keeps, and the
// export of those templates gives back the rows the workbook held.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/DocumentModules.h"
#include "app/tools/pairs/ArbImportExport.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbImportExport.h"
#include "app/tools/windows/PairDetailStation.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/PairStation.h"

namespace {

// The frame's station with the file and the range the trader gives.
class PairImportExportScript final : public qel::PairImportExportView {
public:
  // The script holds a reference, so the frame must outlive it. Templates, pairs and the export
  // pattern come from the frame; just the two questions put to the trader are answered from the
  // fields below.
  explicit PairImportExportScript(qel::PairDetailStation &frame) : m_frame(frame) {}
  qel::ArbTemplateCollection *Templates() override { return m_frame.Templates(); }
  qel::ArbCollection *Pairs() override { return m_frame.Pairs(); }
  // The optional is engaged whatever path holds, so an unset path comes back as an empty name and
  // not as a cancelled dialog.
  std::optional<std::string> AskOpenFile(const std::string &) override { return path; }
  bool AskExcelRange(plat::WindowId, std::string &firstCell, std::string &lastCell) override {
    firstCell = first;
    lastCell = last;
    return true;
  }
  std::string ReadExportPattern() override { return m_frame.ReadExportPattern(); }
  void WriteExportPattern(const std::string &pattern) override { m_frame.WriteExportPattern(pattern); }

  std::string path;
  // The range is the header row and three data rows. Column AX is number 26 + 24 = 50, which
  // matches the 50 cells of each row in kPairImportRows, so a column or row added there needs a
  // new corner here. The small letter in the first corner has the import read an address in either
  // case.
  std::string first = "a1";
  std::string last = "AX4";

private:
  qel::PairDetailStation &m_frame;
};

// The rows as the export writes them; the workbook holds numbers where
// they read as numbers.
const std::vector<std::vector<std::string>> kPairImportRows = {
    {"1",    "A", "IBM",  "0",    "M",       "1", "B", "MSFT", "0", "GE", "-5",   "B",       "S",
     "500",  "B", "0",    "0",    "DEFAULT", "S", "P", "100",  "A", "0",  "0",    "DEFAULT", "TECH ONE",
     "ACC1", "B", "1000", "0",    "",        "",  "",  "",     "0", "0",  "None", "0",       "0",
     "None", "0", "0",    "ACC1", "",        "",  "",  "",     "",  "",   ""},
    {"0.50", "L",  "MSFT", "-1.25", "D",       "2",  "B",    "IBM",   "0", "LE", "1.50",     "C",       "OB",
     "300",  "MC", "-2",   "0",     "DEFAULT", "X",  "P",    "12.50", "L", "0",  "0.75",     "DEFAULT", "TECH TWO",
     "ACC1", "S",  "400",  "1",     "200",     "UD", "",     "",      "2", "0",  "Midpoint", "1.10",    "0.0005",
     "None", "0",  "0",    "ACC1",  "1",       "",   "2.50", "EUR",   "",  "",   "300"},
    // The description of the station's own template, in other letters.
    {"1",    "A", "IBM",  "0",    "M",       "1", "B", "MSFT", "0", "GE", "-5",   "B",       "S",
     "500",  "B", "0",    "0",    "DEFAULT", "S", "P", "100",  "A", "0",  "0",    "DEFAULT", "ibm V msft",
     "ACC1", "B", "1000", "0",    "",        "",  "",  "",     "0", "0",  "None", "0",       "0",
     "None", "0", "0",    "ACC1", "",        "",  "",  "",     "",  "",   ""},
};

// Binary mode keeps the "\r\n" line ends as they stand in the file, which the byte for byte
// comparison needs. A file that can't be opened gives an empty string, so a missing export shows
// up as a failed comparison.
std::string PairImportRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tells number cells from text cells by their characters alone: "-1.25" gives -1.25, while "ACC1"
// and "" give false and leave value untouched. Text that passes the filter must be a real number,
// since std::stod throws on a lone "-".
bool PairImportNumber(const std::string &text, double &value) {
  if (text.empty() || text.find_first_not_of("-.0123456789") != std::string::npos)
    return false;
  value = std::stod(text);
  return true;
}

// The header and the rows, numbers as number cells.
void PairImportWriteWorkbook(const std::string &path) {
  // The workbook belongs to the library until workbook_close frees it. A failed ASSERT here leaves
  // just this function, which is why the test calls it inside ASSERT_NO_FATAL_FAILURE.
  lxw_workbook *workbook = workbook_new(path.c_str());
  ASSERT_NE(workbook, nullptr);
  lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
  for (int column = 0; column < qel::kArbLineColumnCount; ++column)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), qel::kArbLineColumns[column], nullptr);
  for (size_t row = 0; row < kPairImportRows.size(); ++row) {
    for (size_t column = 0; column < kPairImportRows[row].size(); ++column) {
      const std::string &text = kPairImportRows[row][column];
      // Sheet rows count from 0 and the header takes row 0, so data row 0 lands on sheet row 1,
      // which the range calls row 2.
      const auto r = static_cast<lxw_row_t>(row + 1);
      const auto c = static_cast<lxw_col_t>(column);
      // A number cell loses its spelling: "0.50" is stored as 0.5 and "12.50" as 12.5. The export
      // has to put the decimals back for the final comparison to hold. Empty texts write no cell
      // at all, so the import also meets absent cells.
      double value = 0;
      if (PairImportNumber(text, value))
        worksheet_write_number(sheet, r, c, value, nullptr);
      else if (!text.empty())
        worksheet_write_string(sheet, r, c, text.c_str(), nullptr);
    }
  }
  // Closing is what writes the file to disk, so it has to come before the import opens the path.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

class PairImportExport : public testkit::PairStationTest {};

TEST_F(PairImportExport, AWorkbookOfPairsIsImportedAndExportsAsItWasWritten) {
  // The stored template occupies Window0, so the two accepted rows are expected as Window1 and
  // Window2. Its description is also the one that the third row repeats.
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  // The router tells the account's firm and identification letter.
  ASSERT_NE(m_station.Publish('X', "<LCL_Custs><C Acct=\"ACC1\" Firm=\"DOV\" Rule80a=\"A\"/></LCL_Custs>"), 0);
  Settle();

  plat::FakeWindowServices fakes;
  qel::PairDetailStation frame(fakes.services, m_station.Document()->Modules().Find<qel::PairEngineSource>());
  PairImportExportScript script(frame);
  script.path = m_station.Env().File("pairs.xlsx");
  ASSERT_NO_FATAL_FAILURE(PairImportWriteWorkbook(script.path));
  constexpr plat::WindowId kManager = 41;
  qel::ArbImportExport(fakes.services, script, kManager).OnBnClickedButtonImport();

  // The order of the boxes counts: the refused rows are reported first, then the number imported.
  // The third row's description differs from the stored one in case only and is still refused as a
  // duplicate.
  std::vector<std::string> boxes;
  for (const plat::ShownPrompt &shown : fakes.prompt.shown())
    boxes.push_back(shown.text);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Errors occured on import of 1 of 3 Arb Templates.\r\n\r\nDetails:\r\n"
                                             "IBM V MSFT - Arb Template Descriptions must be unique.\r\n",
                                             "Imported 2 Arb Templates."}));
  qel::ArbTemplateCollection *templates = frame.Templates();
  ASSERT_NE(templates, nullptr);
  // One stored template and two imported ones; the refused row must leave nothing behind in the
  // register.
  ASSERT_EQ(templates->Templates().size(), 3u);
  const qel::ArbTemplate *one = templates->Find("Window1");
  const qel::ArbTemplate *two = templates->Find("Window2");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->m_description, "TECH ONE");
  EXPECT_EQ(two->m_item1.m_toCover, 1);
  // The settings file keeps what the register holds.
  EXPECT_EQ(dov::GetIniString(qel::kArbTemplateSection, "Window2", ""), two->Format());

  const std::string file = m_station.Env().File("pairs export.xls");
  // The name is stored with a blank on each side. The box, the file on disk and the setting read
  // back afterwards must all carry the bare name, while the blank inside "pairs export.xls" stays.
  ASSERT_TRUE(dov::WriteIniString("ArbOrder", "ExportFile", " " + file + " "));
  // Drops the two import boxes, so that the count of one below covers the export alone.
  fakes.prompt.Clear();
  qel::ArbImportExport(fakes.services, script, kManager).OnBnClickedButtonExport({one, two});
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "Export has been saved to '" + file + "'");
  EXPECT_EQ(dov::GetIniString("ArbOrder", "ExportFile", ""), file);
  // The header has tabs between its names only, but each data row has a tab after every cell, the
  // last one included: a row of 50 cells carries 50 tabs. Joining both the same way would break
  // the comparison.
  std::string expected;
  for (int column = 0; column < qel::kArbLineColumnCount; ++column)
    expected += std::string(column ? "\t" : "") + qel::kArbLineColumns[column];
  expected += "\r\n";
  // Two rows only, in the order the templates were handed to the export; the third was never
  // imported.
  for (size_t row = 0; row < 2; ++row) {
    for (const std::string &cell : kPairImportRows[row])
      expected += cell + "\t";
    expected += "\r\n";
  }
  EXPECT_EQ(PairImportRead(file), expected);
}

} // namespace

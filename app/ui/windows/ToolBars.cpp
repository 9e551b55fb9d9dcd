/*
 * Holds the fixed table of tool bars and moves their arrangement between a rebar and the settings
 * file. Bands are matched to table rows by band id, while a band's position is a separate number
 * that changes with every move. Saving writes one settings section per tool bar; loading reads
 * them back, or lays out the default when the first section has no saved position. MemoryRebar
 * keeps the bands in a plain vector, with the same move rules and no window.
 */
#include "app/ui/windows/ToolBars.h"

#include <ostream>

#include "libdov/settings/IniSettings.h"

namespace qel {

// Basket has three buttons and no separator, so 6 + 3 * 23 = 75. Order Entry has ten buttons and
// three separators: 6 + 230 + 24 = 260.
int ToolBarSpec::Width() const {
  int width = 6;
  for (const ToolButton &button : buttons)
    width += button.command ? 23 : 8;
  return width;
}

// Built on the first call and not changed afterwards, so references and pointers into it stay good
// for the rest of the run.
const std::vector<ToolBarSpec> &ToolBarSpecs() {
  static const std::vector<ToolBarSpec> specs = [] {
    std::vector<ToolBarSpec> s;
    s.push_back({0,
                 "ToolBarOrderEntry",
                 20189,
                 "Order Entry",
                 {{20014, "&Stock Order..."},
                  {20185, "Stock Order B&ar..."},
                  {20032, "&Option Order..."},
                  {21025, "&FX..."},
                  {0, ""},
                  {20179, "Pairs &Manager..."},
                  {21027, "Trade in &Foreign Currency"},
                  {0, ""},
                  {20051, "Stock O&rder on the Street..."},
                  {20122, "O&ption Order on the Street..."},
                  {0, ""},
                  {20057, "Stock Cross Order..."},
                  {20272, "Option Cross Order..."}}});
    ToolBarSpec misc{1,
                     "ToolBarOrderGeneral",
                     20186,
                     "Order Misc",
                     {{20015, "&Order"},
                      {20021, "&All..."},
                      {0, ""},
                      {20121, "Sa&ve Executions..."},
                      {0, ""},
                      {20016, "Change Q&uantity..."},
                      {20017, "Chan&ge Price..."},
                      {0, ""}}};
    // The labels number the commands from 1: 20505 gives 1 and 20509 gives 5. The second run,
    // after a separator, goes on from 6 to 10 with the same offset.
    for (int id = 20505; id <= 20509; ++id)
      misc.buttons.push_back({id, "Price step " + std::to_string(id - 20504)});
    misc.buttons.push_back({0, ""});
    for (int id = 20510; id <= 20514; ++id)
      misc.buttons.push_back({id, "Price step " + std::to_string(id - 20504)});
    s.push_back(misc);
    s.push_back({2,
                 "ToolBarDisplay",
                 20191,
                 "Display",
                 {{20154, "&Sort Orders..."},
                  {20145, "Clear All Filters"},
                  {21071, "Save Current Filter"},
                  {21072, "Restore Saved Filter"},
                  {20035, "&Move an order to the other window"},
                  {20076, "Mi&nimize All Windows"},
                  {20261, "&Restore All Windows"}}});
    s.push_back({3,
                 "ToolBarBasket",
                 20000,
                 "Basket",
                 {{20091, "Basket &Manager..."}, {20025, "&Basket Order..."}, {20044, "&Cancel Basket..."}}});
    s.push_back({4,
                 "ToolBarList",
                 20188,
                 "List",
                 {{20058, "L&ist Manager..."}, {20059, "&List Analysis..."}, {20060, "Canc&el List..."}}});
    s.push_back({5, "ToolBarPL", 20192, "P&L", {{20026, "&Customer P/L..."}, {20095, "&Basket P/L..."}}});
    s.push_back({6,
                 "ToolBarPnc",
                 474,
                 "PnC",
                 {{20153, "Stoc&k Point-n-Click..."},
                  {20128, "Optio&n Point-n-Click..."},
                  {21102, "Option Point-n-Click Lite..."}}});
    s.push_back({7,
                 "ToolBarQuoteWatch",
                 20190,
                 "Quote Watch",
                 {{20143, "&Stock Quote Watch..."},
                  {20131, "&Option Quote Watch..."},
                  {20180, "Inde&x Quote Watch..."},
                  {20399, "Currency Quote Watch..."},
                  {255, "Time And Sa&les..."},
                  {266, "C&harts..."}}});
    return s;
  }();
  return specs;
}

// GoogleTest finds this by its name and argument type and uses it to print a band when a
// comparison fails.
void PrintTo(const BandInfo &b, std::ostream *os) {
  *os << "{id " << b.id << " cx " << b.cx << " ideal " << b.cx_ideal << (b.line_break ? " break" : "")
      << (b.hidden ? " hidden" : "") << (b.no_gripper ? " locked" : "") << "}";
}

// Both widths start at the table's width, without the 20 extra pixels that the default arrangement
// adds to cx.
MemoryRebar::MemoryRebar() {
  for (const ToolBarSpec &spec : ToolBarSpecs()) {
    BandInfo band;
    band.id = spec.band_id;
    band.cx = spec.Width();
    band.cx_ideal = spec.Width();
    m_bands.push_back(band);
  }
}

int MemoryRebar::IdToIndex(int id) const {
  for (size_t i = 0; i < m_bands.size(); ++i)
    if (m_bands[i].id == id)
      return static_cast<int>(i);
  return -1;
}

// The target is the band's final position, counted after it has been taken out. Moving 0 to 2 in A
// B C D first leaves B C D, then gives B C A D. A position out of range leaves the order as it
// was.
void MemoryRebar::MoveBand(int from, int to) {
  int n = BandCount();
  if (from < 0 || from >= n || to < 0 || to >= n || from == to)
    return;
  // Copied before the erase, which destroys the element in the vector.
  BandInfo band = m_bands[static_cast<size_t>(from)];
  m_bands.erase(m_bands.begin() + from);
  m_bands.insert(m_bands.begin() + to, band);
}

namespace {
// Null for an id outside the table; the callers skip such a band.
const ToolBarSpec *SpecOf(int band_id) {
  for (const ToolBarSpec &spec : ToolBarSpecs())
    if (spec.band_id == band_id)
      return &spec;
  return nullptr;
}
} // namespace

void SaveToolBars(const Rebar &rebar) {
  for (int id = 0; id < 8; ++id) {
    int index = rebar.IdToIndex(id);
    const ToolBarSpec *spec = SpecOf(id);
    // A tool bar that has no band is passed over, so whatever its section held before stays there.
    if (index < 0 || !spec)
      continue;
    BandInfo band = rebar.GetBand(index);
    dov::WriteIniInt(spec->section, "Index", index);
    dov::WriteIniInt(spec->section, "cx", band.cx);
    dov::WriteIniInt(spec->section, "cxIdeal", band.cx_ideal);
    dov::WriteIniInt(spec->section, "BreakLine", band.line_break ? 1 : 0);
    // Stored as shown, the reverse of the band's hidden flag.
    dov::WriteIniInt(spec->section, "Show", band.hidden ? 0 : 1);
  }
}

// Goes through the ids in ascending order, so with all eight bands present the positions below id
// are already settled and a move to id cannot disturb them.
void DefaultToolBarArrangement(Rebar &rebar) {
  for (int id = 0; id < 8; ++id) {
    int index = rebar.IdToIndex(id);
    const ToolBarSpec *spec = SpecOf(id);
    if (index < 0 || !spec)
      continue;
    rebar.MoveBand(index, id);
    // Looked up again because MoveBand may have refused the target, as it does when the rebar
    // holds too few bands.
    index = rebar.IdToIndex(id);
    BandInfo band = rebar.GetBand(index);
    // Basket, 75 wide by its buttons, gets cx 95 and an ideal width of 75.
    band.cx = spec->Width() + 20;
    band.cx_ideal = spec->Width();
    // The Basket tool bar starts the second row.
    band.line_break = id == 3;
    band.hidden = false;
    rebar.SetBand(index, band);
  }
}

void LoadToolBars(Rebar &rebar) {
  // The default text doubles as the sign that nothing was saved: it comes back when the key is
  // absent. Only the Order Entry section is asked, on behalf of all the tool bars.
  if (dov::GetIniString("ToolBarOrderEntry", "Index", "FirstTimeNewVersion") == "FirstTimeNewVersion") {
    DefaultToolBarArrangement(rebar);
    return;
  }
  // Each band in the order the rebar held them before any move.
  std::vector<int> ids;
  // The ids are copied first because each move renumbers the bands, and a loop over live positions
  // could skip one or meet it twice.
  for (int i = 0; i < rebar.BandCount(); ++i)
    ids.push_back(rebar.GetBand(i).id);
  for (int id : ids) {
    const ToolBarSpec *spec = SpecOf(id);
    if (!spec)
      continue;
    int position = dov::GetIniInt(spec->section, "Index", -1);
    int index = rebar.IdToIndex(id);
    // A missing Index reads as -1. That, or a position beyond the last band, leaves the band where
    // it stands, and its other values are still restored.
    if (position >= 0 && position < rebar.BandCount()) {
      rebar.MoveBand(index, position);
      index = position;
    }
    BandInfo band = rebar.GetBand(index);
    band.cx = dov::GetIniInt(spec->section, "cx", 0);
    band.cx_ideal = dov::GetIniInt(spec->section, "cxIdeal", 0);
    band.line_break = dov::GetIniInt(spec->section, "BreakLine", 0) != 0;
    // Zero and negative values both mean hidden, in line with the test in IsToolBarShown.
    band.hidden = dov::GetIniInt(spec->section, "Show", 1) <= 0;
    rebar.SetBand(index, band);
  }
  LockToolBars(rebar, dov::GetIniInt("ToolBar", "Lock", 0) != 0);
}

// Changes the bands only and writes no setting. GetBand returns a copy, so the flag takes effect
// through SetBand.
void LockToolBars(Rebar &rebar, bool lock) {
  for (int i = 0; i < rebar.BandCount(); ++i) {
    BandInfo band = rebar.GetBand(i);
    band.no_gripper = lock;
    rebar.SetBand(i, band);
  }
}

// Answers from the settings file, not from a rebar, so a band hidden since the last save still
// counts as shown.
bool IsToolBarShown(const ToolBarSpec &spec) { return dov::GetIniInt(spec.section, "Show", 1) > 0; }

} // namespace qel

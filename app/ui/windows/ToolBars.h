#pragma once
// The eight tool bars of the main window, each one band of the rebar at the
// top. Their arrangement lives in the rebar and in the settings file only:
// saved at close, restored at start, with a fixed default the first time.
#include <string>
#include <vector>

namespace qel {

struct ToolButton {
  int command = 0; // 0: a separator
  std::string label;
};

struct ToolBarSpec {
  int band_id = 0;
  std::string section;
  int resource = 0;
  std::string text;
  std::vector<ToolButton> buttons;
  // The tool bar's own width: 23 pixels a button, 8 a separator, and the
  // borders.
  int Width() const;
};

// In band order: Order Entry, Order Misc, Display, Basket, List, P&L, PnC,
// Quote Watch.
const std::vector<ToolBarSpec> &ToolBarSpecs();

struct BandInfo {
  int id = 0;
  int cx = 0;
  int cx_ideal = 0;
  bool line_break = false;
  bool hidden = false;
  bool no_gripper = false;
  bool operator==(const BandInfo &) const = default;
};
void PrintTo(const BandInfo &band, std::ostream *os);

// The rebar as the frame arranges it: bands by position. The Qt host keeps
// its tool bars in step with one.
class Rebar {
public:
  virtual ~Rebar() = default;
  virtual int BandCount() const = 0;
  // The band's position; -1 when there is no band with that id.
  virtual int IdToIndex(int id) const = 0;
  virtual BandInfo GetBand(int index) const = 0;
  virtual void SetBand(int index, const BandInfo &band) = 0;
  virtual void MoveBand(int from, int to) = 0;
};

class MemoryRebar : public Rebar {
public:
  // One band per tool bar, in band order.
  MemoryRebar();
  int BandCount() const override { return static_cast<int>(m_bands.size()); }
  int IdToIndex(int id) const override;
  BandInfo GetBand(int index) const override { return m_bands.at(static_cast<size_t>(index)); }
  void SetBand(int index, const BandInfo &band) override { m_bands.at(static_cast<size_t>(index)) = band; }
  void MoveBand(int from, int to) override;
  const std::vector<BandInfo> &Bands() const { return m_bands; }

private:
  std::vector<BandInfo> m_bands;
};

// Writes "Index", "cx", "cxIdeal", "BreakLine" and "Show" of every band.
void SaveToolBars(const Rebar &rebar);
// Restores the saved arrangement, or lays out the default one when none was
// saved, then applies "Lock" of section "ToolBar".
void LoadToolBars(Rebar &rebar);
void DefaultToolBarArrangement(Rebar &rebar);
void LockToolBars(Rebar &rebar, bool lock);
// Whether a tool bar's section says it is shown ("Show", default 1).
bool IsToolBarShown(const ToolBarSpec &spec);

} // namespace qel

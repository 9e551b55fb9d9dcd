#pragma once
// The colour tables the point-and-click windows and the option position
// analytics paint their rows with, chosen by the user's scheme. The document
// keeps the loaded tables (read at start-up and again when the settings
// pages apply); the windows pick their entry through PointNClickColorTables.
#include <array>
#include <string>

#include "platform/ui/kernel/Geometry.h"

namespace qel {

// A pair of colours; in most schemes both are the same.
struct PointNClickColorPair {
  plat::ColorRef first = 0;
  plat::ColorRef second = 0;
  bool operator==(const PointNClickColorPair &) const = default;
};

using StockPointNClickColors = std::array<plat::ColorRef, 7>;
using OptionPointNClickColors = std::array<PointNClickColorPair, 6>;

// The scheme names compare exactly: any text other than "Pastel" and
// "Primary" gives the single-hue table.
StockPointNClickColors StockPointNClickColorTable(const std::string &scheme);
OptionPointNClickColors OptionPointNClickColorTable(const std::string &scheme);
// "OptionPositionAnalyticsDlg" "AlternateColorScheme": 0 the paired pastel
// table, anything else the primary one.
OptionPointNClickColors OptionPositionColorTable(int alternate);

// The loaded tables, as the windows read them.
class PointNClickColorTables {
public:
  virtual ~PointNClickColorTables() = default;
  virtual const StockPointNClickColors &StockPointNClickColorScheme() const = 0;
  virtual const OptionPointNClickColors &OptionPointNClickColorScheme() const = 0;
  virtual const OptionPointNClickColors &OptionPositionColorScheme() const = 0;
};

// The colour tables as the start-up and the settings pages reload them.
class PointNClickColorSchemes : public PointNClickColorTables {
public:
  virtual void LoadPointNClickColorScheme() = 0;
  virtual void LoadOptionPointNClickColorScheme() = 0;
  // Returns the "AlternateColorScheme" setting.
  virtual int LoadOptionPositionColorScheme() = 0;
  // The three at once (the start-up step).
  void LoadColorSchemes() {
    LoadPointNClickColorScheme();
    LoadOptionPointNClickColorScheme();
    LoadOptionPositionColorScheme();
  }
};

} // namespace qel

#pragma once
// Which option series of an underlying an option position analytics window
// shows, in which order and colour. The gathering walks the underlying's
// option chain as the option feed publishes it, makes sure every series has
// its strike row in the customer's entries, subscribes the option roots and
// the options whose expiry is not yet confirmed, and keeps the strikes the
// window's Up and Down ranges allow around the underlying's price; the rows
// are then every series with a position plus every series at a kept strike.
// User-interface thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class COptionPositionEntries;
class CPositionEntry;
class OptionSymbolDescriptions;

// What the gathering reads of the option feed and subscribes through it.
class OptionAnalyticsChain {
public:
  virtual ~OptionAnalyticsChain() = default;
  // The option roots the underlying's chain record lists; nothing without
  // an option feed or without a record.
  virtual std::optional<std::vector<std::string>> ChainRoots(const std::string &underlying) = 0;
  // The option symbols the root's chain record lists; nothing without one.
  virtual std::optional<std::vector<std::string>> ChainOptions(const std::string &root) = 0;
  // The symbol's point-and-click security (option kind, the subscriber's
  // name), the window told of its changes (0x8030); false when there is no
  // such security.
  virtual bool SubscribeOption(const std::string &symbol, const std::string &subscriber, plat::WindowId window) = 0;
};

// The six row colours, one per group (0x00BBGGRR).
using OptionAnalyticsRowColors = std::array<uint32_t, 6>;
// The first colour of each of the six option-analytics colour pairs of the
// scheme ("AlternateColorScheme" of "OptionPositionAnalyticsDlg": 0 the
// pastel one, any other value the bright one).
OptionAnalyticsRowColors OptionAnalyticsRowColorsOf(int alternateScheme);

class OptionAnalyticsSeries {
public:
  enum : uint8_t { kSortByMonth = 1, kSortByStrike = 2 };
  static constexpr int16_t kAllStrikes = -1;
  // A move of the underlying's price below this (per cent) since the last
  // gathering leaves the strikes as they are.
  static constexpr double kGatherMove = 2.0;

  // What one gathering works on.
  struct Chain {
    OptionAnalyticsChain *feed = nullptr; // null: no option feed
    OptionSymbolDescriptions *descriptions = nullptr;
    std::string underlying;
    std::string subscriber; // the window's settings key
    plat::WindowId window = 0;
  };

  // Walks the chain unless the price moved less than 2 % since the last
  // walk (and the walk is not forced).
  void GatherSeries(bool force, const Chain &chain, double price, COptionPositionEntries &entries);
  // Gathers, then refills the rows from the entries, sorts and colours them.
  void BuildRows(bool force, const Chain &chain, double price, COptionPositionEntries &entries,
                 const OptionAnalyticsRowColors &colors);
  // The window lets go of its subscriptions (the roots keep their
  // registrations; the confirmed options stay known).
  void ForgetSubscriptions() {
    m_subscribedRoots.clear();
    m_subscribedOptions.clear();
  }
  // The rows point into the entries: they go with them.
  void ClearRows() { m_rows.clear(); }

  const std::set<double> &Strikes() const { return m_strikes; }
  const std::vector<CPositionEntry *> &Rows() const { return m_rows; }
  const std::set<std::string> &SubscribedRoots() const { return m_subscribedRoots; }
  const std::set<std::string> &SubscribedOptions() const { return m_subscribedOptions; }
  const std::set<std::string> &ConfirmedOptions() const { return m_confirmedOptions; }
  double LastGatherPrice() const { return m_lastGatherPrice; }

  // The series key of an option symbol: the symbol without its call or put
  // field; empty when it is neither.
  static std::string SeriesKey(const std::string &optionSymbol);

  // As the window's menus chose them: 1 to 5, or -1 for all.
  int16_t m_upRange = 2;
  int16_t m_downRange = 2;
  uint8_t m_sortMode = kSortByMonth;

private:
  void GatherRoot(const Chain &chain, const std::string &root, COptionPositionEntries &entries);
  void TrimStrikes(double price);
  void SortRows();
  void ColorRows(const OptionAnalyticsRowColors &colors);

  std::set<double> m_strikes;
  std::vector<CPositionEntry *> m_rows;
  std::set<std::string> m_subscribedRoots;
  std::set<std::string> m_subscribedOptions;
  std::set<std::string> m_confirmedOptions;
  double m_lastGatherPrice = 0;
  int16_t m_effectiveUp = kAllStrikes;
  int16_t m_effectiveDown = kAllStrikes;
};

} // namespace qel

#pragma once
// The document's one collection of crosses, keyed by station and group, with
// the daily cross id counter every cross sender draws from. Fed from two
// sides, either of which may come first: the order-update fan-out hands it
// every order of a cross group (FindOrAddCross) and the message dispatch
// every inbound "<Cross" element (OnCrossMessage). Crosses are never removed
// while the program runs. UI thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/crosses/CrossDuo.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class CrossHost;
class DotOrder;

inline constexpr const char *kCrossIdSection = "CrossOrder";
inline constexpr const char *kFirstCrossId = "CAAA";
// What a sender shows when MakeCrossID answers empty; nothing is sent then.
inline constexpr const char *kNoCrossIdText = "No cross id available";

class CrossCollection {
public:
  explicit CrossCollection(CrossHost *host);
  ~CrossCollection();
  CrossCollection(const CrossCollection &) = delete;
  CrossCollection &operator=(const CrossCollection &) = delete;

  // The next cross group id of this station; empty when one full cycle of
  // the day's ids found none free (the caller refuses and sends nothing).
  std::string MakeCrossID();
  // Null when either text is empty or no cross has the key.
  CrossDuo *FindCross(const std::string &station, const std::string &group);
  CrossDuo *FindCrossByKey(const std::string &key);
  // Null for no order or an order outside a cross group (group id not
  // beginning 'C').
  CrossDuo *FindOrAddCross(DotOrder *order);
  // Files the cross under its key, or answers the one already filed there
  // (the new one is then dropped).
  CrossDuo *AddCross(std::unique_ptr<CrossDuo> cross);
  // 0 when the element was taken (the caller goes on to apply its legs), -1
  // when it is not a valid "<Cross" element (the caller drops the message).
  int OnCrossMessage(std::string_view text, const dov::RouterMessageHeader *header);

  // --- the crosses the windows hand the document to track
  bool IsCrossTracked(const std::string &key);
  // Stops tracking it; true when it was tracked.
  bool HaltCross(const std::string &key);

  // A cross whose legs are not all sent: every leg already here with open
  // quantity is cancelled now, and every leg that arrives later is cancelled
  // on arrival, so no half of it stays working.
  void AbandonCross(const std::string &station, const std::string &group);
  bool IsAbandoned(const std::string &key) const { return m_abandoned.count(key) != 0; }

  bool IsEmpty() const { return m_crosses.empty(); }
  // Every cross, in key order.
  std::vector<CrossDuo *> GetCrosses() const;
  bool IsOwnGroup(const std::string &group) const { return m_ownGroups.count(group) != 0; }
  CrossHost *Host() const { return m_host; }

private:
  void CancelAbandonedLegs(const std::vector<DotOrder *> &legs);

  CrossHost *m_host;
  std::set<std::string> m_ownGroups;
  std::map<std::string, std::unique_ptr<CrossDuo>> m_crosses;
  std::set<std::string> m_abandoned;
  std::set<const DotOrder *> m_abandonedLegsCancelled;
};

} // namespace qel

#pragma once
// The document's one collection of option spreads: it applies the router's
// "<Spread" messages, files the leg orders (group ids beginning 'B') under
// their spread, finds spreads for the blotter and the cancel commands, and
// hands out the day's spread ids. Spreads live as long as the collection.
// User-interface thread only.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/trading/spreads/Spread.h"
#include "app/trading/spreads/SpreadIdSource.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class SpreadHost;

// The settings section of the day's spread ids.
inline constexpr const char *kSpreadIdSection = "SpreadOrder";

class SpreadCollection final : public SpreadIdSource, public SpreadOrderFollower, public SpreadBook {
public:
  // The longest station and group id a "<Spread" message may carry (the key
  // joins them).
  static constexpr size_t kMaxIdText = 63;

  explicit SpreadCollection(SpreadHost &host);
  ~SpreadCollection() override;
  SpreadCollection(const SpreadCollection &) = delete;
  SpreadCollection &operator=(const SpreadCollection &) = delete;

  // 0 when the text was a spread message and is applied; -1 (logged, nothing
  // changed) when it is none: not an element named "Spread", MTy, Brn, Sta
  // or Grp missing or empty, MTy not beginning 'N' or 'X', a text past its
  // bound or holding a character the cancel element cannot carry, or a
  // quantity that is no whole number of spreads.
  int OnSpreadMessage(std::string_view text, const dov::RouterMessageHeader &header);

  // The spread the order is a leg of (made when new); null for an order
  // whose group id does not begin 'B' or whose ids cannot make a key.
  Spread *FileLegOrder(DotOrder &order);
  // SpreadOrderFollower: every new or changed order.
  void AddLegOrder(DotOrder &order) override { FileLegOrder(order); }

  // The spread under the key of station and group (the branch is not part
  // of it); null when either is empty or no spread has the key.
  Spread *Find(const std::string &station, const std::string &group);
  Spread *FindByKey(const std::string &key);
  // Files the spread under its key unless the key is taken; the spread kept
  // under the key.
  Spread *Insert(std::unique_ptr<Spread> spread);
  const std::map<std::string, std::unique_ptr<Spread>> &Spreads() const { return m_spreads; }
  bool Empty() const { return m_spreads.empty(); }

  // SpreadIdSource: "BAAA".."BZZZ" a local day, section "SpreadOrder";
  // empty when the day's ids are used up.
  std::string MakeSpreadID() override;
  bool IsOwnGroupId(const std::string &group) const { return m_ownGroupIds.count(group) != 0; }

  // --- SpreadBook: the order commands' and the blotter's view
  std::optional<SpreadFacts> FindSpread(const std::string &branch, const std::string &groupStation,
                                        const std::string &groupId) override;
  // The spread's own cancel element (empty for no such spread).
  std::string BuildCancelMessage(const std::string &key);
  void CancelLegs(const std::string &key) override;

private:
  Spread &FindOrMake(const std::string &station, const std::string &group);

  SpreadHost &m_host;
  std::set<std::string> m_ownGroupIds;
  std::map<std::string, std::unique_ptr<Spread>> m_spreads;
};

} // namespace qel

#pragma once
// The one collection of pairs of a session, owned by the document. It keeps
// every pair the station has seen, by key, and apart the pairs this station
// works; routes the document's order notifications to their pairs (making
// pairs known only from order messages); answers the look-ups of the blotter,
// the pair windows and the commands; runs the bulk pause, resume and stop;
// and drives the pairs between user actions from a window of its own on the
// loop: timer 389 every 3 seconds (each pair's periodic check, and the one
// pause of all pairs after 16:00 New York time) and the quote changes of the
// legs' securities.
//
// A leg's security names its pair to the window by a number the collection
// hands out for the pair's key, never by the pair's address: a notice for a
// pair that is gone does nothing. The collection never removes a pair during
// the session; it deletes them all when it is destroyed.
//
// The collection is also the pairs' sender (ArbOwner): the leg order prices
// and quantities, and the pair-level checks, the confirmation and the hand
// over of a leg order to the document's send path.
// User-interface thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/pairs/PairServices.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov

namespace qel {

class Arb;
class ArbTemplate;
class Security;

inline constexpr uintptr_t kArbTimerId = 389;
inline constexpr uint32_t kArbTimerPeriodMs = 3000;
// Settings section of the collection's switches.
inline constexpr char kArbOrderSection[] = "ArbOrder";

class ArbCollection : public ArbOwner {
public:
  // Reads the two sending switches, makes the window on the loop and starts
  // the timer. Without a loop (or when the loop refuses) the failure is
  // logged and the pairs move only on order notifications and user actions.
  ArbCollection(const PairRoles &host, plat::MessageLoop *loop);
  ~ArbCollection() override;
  ArbCollection(const ArbCollection &) = delete;
  ArbCollection &operator=(const ArbCollection &) = delete;

  // --- look-ups
  // The pair of those three key parts, or null.
  Arb *Find(const std::string &branch, const std::string &station, const std::string &arbId) const;
  Arb *FindByKey(const std::string &key) const;
  // Whether the pair's key (given an id first when it has none) is among
  // this station's pairs.
  bool Contains(Arb &pair) const;
  // Files the pair under its key and returns the pair the collection now
  // holds under it. The collection takes the given pair (pair becomes null)
  // only when no pair was filed under the key; otherwise it returns the one
  // already there and the given pair stays the caller's. A pair that gets no
  // key (no id left for the day, or a key too long) is not filed: null, and
  // the pair stays the caller's. Whether this station works the pair is
  // decided for the pair that ends up filed.
  Arb *Add(std::unique_ptr<Arb> &pair);
  // A pair made from the template, for the branch and station, filed, with
  // its legs bound to their securities; the filed pair, or null when it
  // could not be filed.
  Arb *CreateFromTemplate(const ArbTemplate &arbTemplate, const std::string &branch, const std::string &station);
  // This station's pairs made from this template object; their ids, each
  // followed by ",", replace ids.
  int CountForTemplate(const ArbTemplate *arbTemplate, std::string &ids) const;
  // This station's first pair (key order) made from this template object,
  // and of this branch when one is given.
  Arb *FindForTemplate(const ArbTemplate *arbTemplate, const std::optional<std::string> &branch) const;
  // FindForTemplate of every template at once (no branch), in one walk.
  std::map<const ArbTemplate *, Arb *> FirstPairsOfTemplates() const;
  // This station's pairs that are active.
  int CountActive() const;
  size_t CountAll() const { return m_allPairs.size(); }
  // Every pair filed, in key order, as it is now.
  std::vector<Arb *> GetAllPairs() const { return Snapshot(m_allPairs); }
  size_t CountMine() const { return m_myPairs.size(); }

  // --- the document's notifications
  // A new or changed order of a pair (group id beginning "A", no basket
  // id); the report and admin that changed it, or null.
  void OnOrderUpdate(PairOrderView *order, const dov::ZovevReport *report, const dov::ZovevAdmin *admin);
  // Once, when the day's replay ends: each of this station's pairs recounts
  // its legs and tells its windows when they changed.
  void RefreshTotals();
  // After the blotter sent a price change of a pair order: the order's pair,
  // or null when it is none or unknown.
  Arb *ManualChangePrice(PairOrderView *order, int32_t quantity);

  // --- bulk commands, over this station's pairs in key order
  void PauseAll();
  void UnpauseAll();
  void StopAll();

  // --- the window's work (public for the loop's procedure and for tests)
  void OnTimer();
  // A quote change of a leg's security, with the number the pair's legs
  // were advised with; 0 or a number of no pair does nothing.
  void OnQuoteChange(int64_t pairNumber);
  plat::WindowId GetWindow() const { return m_window; }
  bool ClosingPauseDone() const { return m_closingPauseDone; }
  // The number a pair's legs are advised with (0 for an empty key).
  int64_t GetPairNumber(const std::string &key) const;

  // --- ArbOwner
  const PairRoles &GetHost() override { return m_host; }
  bool NoOrdersOnCrossedQuote() const override { return m_noOrdersOnCrossedQuote; }
  bool NoOrdersOutsideOfMarketHours() const override { return m_noOrdersOutsideOfMarketHours; }
  // The pairs manager's two switches, as the trader sets them.
  void SetNoOrdersOnCrossedQuote(bool on) { m_noOrdersOnCrossedQuote = on; }
  void SetNoOrdersOutsideOfMarketHours(bool on) { m_noOrdersOutsideOfMarketHours = on; }
  bool IsPairIdInUse(const std::string &arbId) const override;
  double GetLegOrderPrice(Arb &pair, int legNumber) override;
  double GetLegBasePrice(const ArbItem &leg) override;
  double GetSpreadPrice(Arb &pair) override;
  double GetLegQuantity(Arb &pair, int legNumber, double otherQuantity, bool remaining) override;
  bool SendOrder(ArbItem &leg, Arb &pair, dov::ZovevOrder &order, const std::string &priceText,
                 const std::string &confirmText) override;
  void CancelLegOrder(PairOrderView &order) override;
  void AdviseLegs(Arb &pair) override;
  void UnadviseLegs(Arb &pair) override;
  bool BeginCompletion(const std::string &key) override;
  void EndCompletion() override;

private:
  using PairMap = std::map<std::string, Arb *>;
  using OwnedPairs = std::map<std::string, std::unique_ptr<Arb>>;

  void ReadSwitches();
  void CreateMyWindow();
  void StartTimer();
  plat::LResult WndProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  // Whether this station works pairs of the branch.
  bool IsWorkedHere(const Arb &pair) const;
  // The pairs as they are now: a box shown by one pair lets the loop run, and
  // what it delivers may file further pairs.
  std::vector<Arb *> Snapshot(const PairMap &pairs) const;
  std::vector<Arb *> Snapshot(const OwnedPairs &pairs) const;
  int64_t NumberFor(const std::string &key);

  PairRoles m_host;
  plat::MessageLoop *m_loop = nullptr;
  // Every pair, by key (plain byte order); m_myPairs holds the subset this
  // station works.
  OwnedPairs m_allPairs;
  PairMap m_myPairs;
  bool m_noOrdersOnCrossedQuote = true;
  bool m_noOrdersOutsideOfMarketHours = true;
  bool m_closingPauseDone = false;
  plat::WindowId m_window = 0;
  bool m_timerRunning = false;
  // When the pairs' periodic check last ran (UTC file time); 0 never.
  plat::FileTime m_lastCheck = 0;
  // The numbers the legs' securities carry for the pairs, both ways, and
  // the securities each pair's legs were advised on.
  std::map<std::string, int64_t> m_numberByKey;
  std::map<int64_t, std::string> m_keyByNumber;
  std::map<std::string, std::vector<Security *>> m_advised;
  // One completion at a time: the keys of pairs that asked meanwhile.
  bool m_completing = false;
  bool m_drainingCompletions = false;
  std::deque<std::string> m_queuedCompletions;
};

} // namespace qel

#pragma once
// The credit-server risk analysis of one account: the credit-limit server
// publishes its own stress results of every position at 21 steps of the
// underlying's price (step k is a move of k x 0.3 of a one-day move); this
// report prices nothing itself. DoCalc rearranges and differences the
// server's figures into per-symbol tables, derives a volatility per
// underlying, builds the title with the account's equity and attributes, and
// lays the SPX index out at the same steps as a reference row. The window
// over it owns the report, reads its results and refreshes it on its timer.
//
// Threads: everything runs on the user-interface thread but OnAccountUpdate,
// which the credit-limit worker calls while the processor holds its sink
// registry lock; it only compares the two accounts' keys and marks an update
// pending. The records are read figure by figure under their own locks, so
// one computation may combine figures from before and after a server update;
// the update marks the report again and the next computation follows.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/positions/CreditLimitProcessor.h"

namespace dov {
class CTarv6Account;
class CTarv6PositionData;
} // namespace dov

namespace qel {

class PMAReportServices;

// A position's own figures, as the server last gave them.
struct Tarv6PositionFigures {
  double previousPosition = 0;
  double currentPosition = 0;
  double multiplier = 0;
  double previousPositionCost = 0;
  double todayProceeds = 0;
  double profitLoss = 0;
  double profitLossUp15 = 0;
  double profitLossDown15 = 0;
  double marketPrice = 0;
  double worstLossChange = 0;  // worst step P/L - P/L at step 0
  double premiumPotential = 0; // P/L at step 0 - P/L
  bool operator==(const Tarv6PositionFigures &) const = default;
};

// What the computations left for the window. Entries are made on a symbol's
// first processing and only overwritten later, so a position the server
// dropped keeps its last figures. Keys are ordered by their bytes.
struct Tarv6RiskResults {
  static constexpr int kSteps = 21; // steps -10 .. +10 at index step + 10

  std::map<std::string, Tarv6PositionFigures> figures;
  std::map<std::string, std::vector<double>> stepPrices;
  std::map<std::string, std::vector<double>> stepChanges; // theoretical P/L change from step 0
  // Quantities with open orders filled at the step's price, whole.
  std::map<std::string, std::vector<int64_t>> stepQuantities;
  std::map<std::string, std::string> underlyingOf;
  std::map<std::string, std::set<std::string>> symbolsOf; // by underlying
  std::map<std::string, double> volatility;               // by underlying, percent
  std::map<std::string, double> deliverableMultiplier;    // by option root
  std::set<std::string> underlyingRows;                   // the non-option symbols
  std::set<std::string> changedUnderlyingRows;            // since the account view last refreshed

  // Account figures; 0 until the first computation.
  std::vector<double> netExposureChanges;
  double concentrationExposure = 0;
  double profitLoss = 0;
  double profitLossDown15 = 0;
  double profitLossUp15 = 0;
  double premiumPotential = 0;

  std::vector<double> spxLevels;
  // What the last computation could not compute.
  std::set<std::string> errorSymbols;
};

class CPMAReportTarv6 : public QelCreditLimitAccountUpdateSink {
public:
  explicit CPMAReportTarv6(PMAReportServices &services);
  ~CPMAReportTarv6() override;
  CPMAReportTarv6(const CPMAReportTarv6 &) = delete;
  CPMAReportTarv6 &operator=(const CPMAReportTarv6 &) = delete;

  // Binds the report to the account of that name at the document's current
  // credit-limit processor (possibly to none), subscribes to its updates,
  // sets the title and computes. Binding another name starts the results
  // afresh.
  void SetAccount(const std::string &account);
  // Leaves the bound account's updates (the window closing).
  void Unsubscribe();
  // A report left unbound (its processor went, or the name was not known)
  // binds again under the same name at the document's current processor,
  // its results started afresh. False while bound or when the account
  // cannot be had.
  bool Rebind();
  // The bound account's position count; 0 unbound.
  uint32_t PositionCount() const;
  void DoCalc();

  // Worker thread: marks the report when the bound account was updated.
  void OnAccountUpdate(dov::CTarv6Account *account) override;
  // The window's timer: whether an update came since the last take.
  bool TakeUpdatePending() { return m_updatePending.exchange(false); }

  const Tarv6RiskResults &Results() const { return m_results; }
  // The account view empties the changed underlying rows once it showed them.
  void ClearChangedUnderlyingRows() { m_results.changedUnderlyingRows.clear(); }
  const std::string &GetTitle() const { return m_title; }
  const std::string &GetAccountName() const { return m_accountName; }
  dov::CTarv6Account *GetBoundAccount() const { return m_account.load(); }
  // Whether positions the server changed wait for the next computation.
  bool HasChangedPositionsWaiting() const;
  bool IsSubscribed() const { return m_subscribed.load(); }
  // The attributes text of the account's attribute bits ("; " between).
  static std::string AttributesText(uint32_t attributes);

private:
  void Unbind(CCreditLimitProcessor *processor);
  bool Bind();
  void ComputeAccountFigures(dov::CTarv6Account &account);
  void ComputeTitle(dov::CTarv6Account &account);
  void ProcessPosition(const dov::CTarv6PositionData &position);
  void ComputeSpxLevels();

  PMAReportServices &m_services;
  std::string m_accountName;
  // Read by the worker thread in OnAccountUpdate.
  std::atomic<dov::CTarv6Account *> m_account{nullptr};
  std::atomic<bool> m_subscribed{false};
  std::atomic<bool> m_updatePending{false};
  // This report's own set of the bound account's changed positions; 0: none.
  uint32_t m_changeReader = 0;
  std::string m_title;
  Tarv6RiskResults m_results;
};

} // namespace qel

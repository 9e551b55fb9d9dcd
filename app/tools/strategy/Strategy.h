#pragma once
// The base of every running strategy: one strategy works one parent order
// through child orders. It keeps its own copy of the template's settings,
// its run state, the server-corrected New York clock, its log and its
// commentary. The strategy manager owns every strategy and drives it from
// its timer; the parent order knows it through the ParentStrategy view.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyTemplateManager.h"

namespace dov {
class Tarv3Security;
}

namespace qel {

class Security;
class SlaveOrder;
struct StrategyRoles;
class StrategyManager;

inline constexpr int32_t kUnknownSeconds = -9999;

class Strategy : public ParentStrategy {
public:
  enum RunState : int32_t {
    kNeverStarted = 0,
    kStartPending = 1,
    kRunning = 2,
    kPausedState = 3,
    kDoneState = 4,
    kForeignState = 5,
    kRemovedState = 6,
    kError = 7,
  };

  // Registers with the template's strategy manager.
  explicit Strategy(StrategyTemplate &source);
  // The copy made when a strategy moves to another parent order: a new
  // serial number, Never Started, no parent order.
  Strategy(const Strategy &other);
  Strategy &operator=(const Strategy &) = delete;
  ~Strategy() override;

  // --- the kind's operations
  virtual void Start() = 0;
  virtual void OnTimer() = 0;
  virtual void OnSecurityPriceChange() {}
  virtual void OnMasterOrderAssigned() {}
  virtual void OnStrategyStateChanged(int32_t oldState, int32_t newState);
  void OnOrderDataChange(SlaveOrder &child, int32_t number) override;
  virtual void OnAdjustStrategy() {}
  // Null: this kind cannot move.
  virtual Strategy *MoveToMasterOrder(MasterOrder &parent);
  virtual void SettingAdjustment(const std::string &key);
  virtual void OnTimeChange(int32_t secondsShifted);
  virtual void SetStartingData(int32_t secondsPastMidnight);
  virtual void SetFinishingData(int32_t secondsPastMidnight);
  virtual void MarkStateFromMinute(int32_t minute, char state);
  virtual void ChangeStateAsOf(int32_t newState, int32_t secondsPastMidnight);
  virtual std::string GetDescription();
  virtual bool IsSameStrategy(const Strategy &other) const { return &other == this; }
  virtual std::string GetReportText() { return {}; }
  // A Done strategy still working out its benchmark, which the manager's
  // tick gives its timer until the figure is known.
  virtual bool HasPendingBenchmark() const { return false; }
  // The description cut to 127 characters.
  std::string GetDescriptionText();
  // 0 base, 1 VWAP ("Go-Along"), 2 Max Show.
  virtual int32_t GetStrategyType() const { return 0; }
  virtual double GetStrategyValue() const { return 0; }

  // --- ParentStrategy
  int32_t GetKey() const override { return m_SerialNumber; }
  std::string GetName() const override { return m_Name; }
  int32_t GetState() const override { return m_State; }
  void ChangeState(int32_t newState) override;
  double GetProgressValue() const override { return GetStrategyValue(); }
  // Through the manager, which owns the strategy: it is freed before this
  // returns.
  void Delete(bool cancelChildren) override;
  bool ShowAlertBox(const std::string &caption, const std::string &text) override;

  // --- binding
  void AssignMasterOrder(MasterOrder &parent);
  void RemoveFromManager();
  const dov::Tarv3Security *GetQuoteRecord();
  std::string GetSymbol() const;
  MasterOrder *GetMasterOrder() const { return m_pMasterOrder; }
  StrategyManager *GetManager() const { return m_pManager; }
  const StrategyRoles &Roles() const;
  StrategyPropertyMap &Properties() { return m_Properties; }
  static const char *GetStateName(int32_t state);

  // --- orders
  // A child of the parent; null when the parent has no manager or the send
  // was refused. A child that fails the limit checks is kept and reported.
  SlaveOrder *SendNewOrder(MasterOrder &parent, int32_t quantity, const char *priceText, const char *route,
                           const char *timeInForce, const char *displayQuantity, bool hidden, const char *minQuantity);
  // The names of the failed limit checks, or nullopt.
  std::optional<std::string> CheckChildOrder(SlaveOrder &child);

  // --- clock: New York seconds past midnight corrected for the clock skew
  // (adjustment kUnknownSeconds: the learned or the document's correction).
  int32_t GetSecondsPastMidnight_Now(int32_t adjustment);

  // --- log and commentary
  // A fault in the strategy's work: ERROR, whatever the state change itself
  // does, and the HALT banner in the commentary. The other strategies go on.
  void HaltAfterException(const char *description);
  void StrategyLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void AddToCommentary(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void OpenCommentaryFile();
  void ShowCommentary();
  std::string GetFilePrefix();
  const std::vector<std::string> &GetCommentary() const { return m_Commentary; }
  // The status line of the commentary window ("*" lines); empty when none.
  const std::string &GetCommentaryStatus() const { return m_StatusText; }
  // The commentary window's title: the parent, its side, quantity and symbol
  // and the template.
  std::string GetCommentaryTitle();
  // The commentary window closed: "*" lines are dropped until it opens again.
  void OnCommentaryWindowClosed();

  std::string m_TemplateName;
  std::string m_Name;
  std::string m_Benchmark;
  std::string m_Destination;
  std::string m_FilePrefix;
  int32_t m_State = kNeverStarted;
  bool m_HasBeenStarted = false;
  int32_t m_SerialNumber = 0;
  StrategyPropertyMap m_Properties;
  Security *m_pSecurity = nullptr;
  const dov::Tarv3Security *m_pQuoteRecord = nullptr;
  MasterOrder *m_pMasterOrder = nullptr;
  StrategyManager *m_pManager = nullptr;
  int32_t m_RunStartSeconds = 0;
  int32_t m_RunFinishSeconds = 0;
  // The adjust window or alert box open for this strategy (a window id; 0: none).
  uint64_t m_pOpenDialog = 0;
  std::vector<std::string> m_Commentary;
  std::FILE *m_hCommentaryFile = nullptr;
  bool m_CommentaryWindowOpen = false;
  std::string m_CommentaryFileName;
  int32_t m_PartialQuantity = 0;
  int32_t m_ClockSkewFromMySlaves = kUnknownSeconds;
  int32_t m_PreviousClockSkew = kUnknownSeconds;
  std::FILE *m_hLogFile = nullptr;
  bool m_LogRequested = false;
  int64_t m_LastLogFlush = 0;
  std::string m_LogFileName;
  std::string m_StatusText;
  int64_t m_StatusTextTime = 0;

private:
  void CloseLogFile();
  void CloseCommentaryFile();
  // Drops a status line older than 20 seconds, then refreshes the window.
  void RefreshCommentaryWindow();
};

// The route of a market participant's quote ("ISLD" -> "DATK"...); unknown
// codes give the "DefaultOTCQueName" setting.
std::string MapParticipantToRoute(const std::string &participant);

} // namespace qel

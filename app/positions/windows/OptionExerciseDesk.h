#pragma once
// The option exercise dialog's station, over the document's roles: the
// trader and the branch, the customer records, the securities' prices, the
// day's used exercise ids, the roots' deliverable values, the notices and
// the order bar's send path (found when the dialog sends). It is the window
// port's OptionExerciseWindow: the document's exercise command runs the
// dialog through it.
#include <string>

#include "app/positions/OptionExerciseRequests.h"
#include "app/positions/windows/OptionExerciseViews.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class ApplierRole;
class FoundationHost;
class OptionAnalyticsHost;
class QuoteSources;
class SenderIdentity;
class UserNotices;
struct DocumentSettings;
struct TraderRights;

class OptionExerciseDesk final : public OptionExerciseView, public OptionExerciseWindow {
public:
  struct Roles {
    plat::WindowServices &services;
    // Where the order bar's send path is found at the time of sending.
    AreaWindows &windows;
    FoundationHost &foundation;
    // Who sends, and the notices.
    SenderIdentity &sender;
    UserNotices &notices;
    ApplierRole &customers;
    QuoteSources &quotes;
    const DocumentSettings &settings;
    // The trader's rights; none: no account may be traded, options are
    // barred.
    const TraderRights *rights = nullptr;
    // The day's used exercise ids; none: none are kept.
    OptionExerciseIds *exercises = nullptr;
    // The roots' deliverable values; none: none known.
    OptionAnalyticsHost *analytics = nullptr;
  };
  explicit OptionExerciseDesk(Roles roles) : m_roles(roles) {}

  // ---- OptionExerciseWindow
  void RunOptionExercise(const std::string &account, const std::string &optionSymbol, int32_t maxContracts) override;

  // ---- OptionExerciseStation
  std::string GetBranch() override;
  std::string StationId() override;
  std::string TraderId() override;
  bool CanTradeAccount(const std::string &account) override;
  bool NoOptionsTrader() override;
  bool IsHouseDeskBranch() override;
  bool ConfirmOrderTransmit() override;
  std::string SupportPhone() override;
  ExerciseCustomer FindOrAddKtwCustomer(const std::string &account) override;
  plat::SystemTime NewYorkNow() override;

  // ---- OptionExerciseMarket
  std::string UnderlyingSymbol(const std::string &optionSymbol, const std::string &account) override;
  double CurrentPrice(const std::string &symbol) override;
  double RootStockValue(const std::string &root, const std::string &account) override;

  // ---- OptionExerciseSender
  bool IsExerciseIdUsed(const std::string &id) override;
  void AddExerciseId(const std::string &id) override;
  bool SendNewOrder(NewOrderRequest &request) override;
  void SendNotice(const ExerciseNotice &notice) override;

private:
  Roles m_roles;
};

} // namespace qel

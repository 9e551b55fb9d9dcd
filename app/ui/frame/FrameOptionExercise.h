#pragma once
// The option exercise dialog's station, answered from the document: the
// trader and the branch, the customer record, the securities' prices, the
// day's used exercise ids (the document's OptionExercises) and the send path.
// It also fills the window port's OptionExerciseWindow slot: the document's
// exercise command runs the dialog through it.
#include <string>

#include "app/document/commands/OptionExercise.h"
#include "app/positions/windows/OptionExerciseViews.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class OptionAnalyticsHost;

class FrameOptionExercise final : public OptionExerciseView, public OptionExerciseWindow {
public:
  struct Links {
    OrderEntryRoles entry;
    // The document's used exercise ids; null: none are kept.
    OptionExercises *exercises = nullptr;
    // The roots' deliverable values; null: none known.
    OptionAnalyticsHost *analytics = nullptr;
  };
  FrameOptionExercise(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles, Links links);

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
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Links m_links;
};

} // namespace qel

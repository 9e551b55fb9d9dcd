// The option exercise on a document logged on to the test router: the
// dialog's two "EXCZ" orders reach the router with one exercise id, the
// router's copies come back through the document's order fan-out, and the
// next exercise passes over the id those orders carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/OptionExercise.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/windows/OptionExerciseDlg.h"
#include "app/positions/windows/OptionExerciseViews.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

// The dialog's station: the document's used ids and send path, fixed facts.
class OptionExerciseOnDocument : public OptionExerciseView {
public:
  OptionExerciseOnDocument(CBarDoc &doc, OptionExercises &exercises) : m_doc(doc), m_exercises(exercises) {}
  std::string GetBranch() override { return "ABC"; }
  std::string StationId() override { return "STA1"; }
  std::string TraderId() override { return "TRADER1"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  bool NoOptionsTrader() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  bool ConfirmOrderTransmit() override { return false; }
  std::string SupportPhone() override { return {}; }
  ExerciseCustomer FindOrAddKtwCustomer(const std::string &) override { return {.deliverTo = "DOV", .capacity = 'A'}; }
  plat::SystemTime NewYorkNow() override { return {.wYear = 2026, .wMonth = 3, .wDay = 12, .wHour = 10}; }
  std::string UnderlyingSymbol(const std::string &, const std::string &) override { return "IBM"; }
  double CurrentPrice(const std::string &) override { return 160; }
  double RootStockValue(const std::string &, const std::string &) override { return 0; }
  bool IsExerciseIdUsed(const std::string &id) override { return m_exercises.IsExerciseIdUsed(id); }
  void AddExerciseId(const std::string &id) override { m_exercises.AddExerciseId(id); }
  bool SendNewOrder(NewOrderRequest &request) override {
    return m_doc.SendNewOrder(
        &request, {.route = request.GetRoute(), .rateLimitFlag = 1, .creditCheck = false, .limitCheck = true});
  }
  void SendNotice(const ExerciseNotice &) override {}

private:
  CBarDoc &m_doc;
  OptionExercises &m_exercises;
};

class OptionExercise : public testkit::DocumentOnRouter {
protected:
  OptionExercise() {
    m_routerOptions.answer_branch = "ABC";
    m_env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 3, .wDay = 12, .wHour = 14, .wMinute = 30});
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    m_doc->Side().InstallAppliers();
    LetTradeOptions("ACC1");
    // The exercised series as the option quote server serves it.
    ASSERT_NO_FATAL_FAILURE(QuoteOptions("IBM_CALL_19JUN26_150|106=9.9|104=10.1|111=10\n"));
    m_exercises = m_doc->Modules().Find<OptionExercises>();
    ASSERT_NE(m_exercises, nullptr);
  }

  // Exercises 3 contracts of the June 150 calls; the id handed out.
  std::string Exercise() {
    OptionExerciseOnDocument view(*m_doc, *m_exercises);
    COptionExerciseDlg dialog(m_fakes.services, RolesOf(view), "ACC1", "IBM_CALL_19JUN26_150", 10);
    m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
      s.SetText(COptionExerciseDlg::kQuantity, "3");
      s.Click(COptionExerciseDlg::kExercise);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk) << m_fakes.prompt.last().text;
    return dialog.ExerciseId();
  }
  // The router's copies of what it booked, applied by the document.
  void TakeRouterAnswers(size_t count) {
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() >= count; })) << m_station->got.size();
    for (const auto &got : m_station->got)
      m_doc->OnData(got.body, got.header, "");
  }

  PassingCheckSteps m_checkSteps;
  plat::FakeWindowServices m_fakes;
  OptionExercises *m_exercises = nullptr;
};

TEST_F(OptionExercise, BothOrdersReachTheRouterWithOneExerciseId) {
  const std::string id = Exercise();
  EXPECT_EQ(id, "EAAA");
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 2; })) << Orders().size();
  const std::vector<tools::StationMessage> orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  for (const tools::StationMessage &order : orders) {
    SCOPED_TRACE(order.body);
    EXPECT_NE(order.body.find("EXCZ"), std::string::npos);
    EXPECT_NE(order.body.find("G-" + id), std::string::npos);
  }
  EXPECT_NE(orders[0].body.find("IBM"), std::string::npos);
  EXPECT_NE(orders[0].body.find("300"), std::string::npos);
}

TEST_F(OptionExercise, AnIdTheStationsOrdersCarryIsPassedOver) {
  // An exercise order of this station from before (its stock order, sent
  // by hand): the router's copy reaches the document's fan-out.
  NewOrderRequest earlier;
  earlier.SetSideText("BUY");
  earlier.SetQuantity(200);
  earlier.SetSymbol("IBM");
  earlier.SetPriceText("EXCZ");
  earlier.SetCustomer("ACC1");
  earlier.SetTimeInForce("DAY");
  earlier.SetStation("STA1");
  earlier.SetBranch("ABC");
  earlier.SetPingID("EAAA");
  ASSERT_TRUE(m_doc->SendNewOrder(&earlier, {.route = "EXCZ", .rateLimitFlag = 1, .creditCheck = false}));
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 1; }));
  EXPECT_FALSE(m_exercises->IsExerciseIdUsed("EAAA"));
  TakeRouterAnswers(2);
  EXPECT_TRUE(m_exercises->IsExerciseIdUsed("EAAA"));
  EXPECT_EQ(Exercise(), "EAAB");
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 3; }));
  EXPECT_NE(Orders()[1].body.find("G-EAAB"), std::string::npos) << Orders()[1].body;
}

} // namespace
} // namespace qel

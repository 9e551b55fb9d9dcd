// The document's conditional orders reach the option analytics the option
// positions module offers: the delta-neutral hedges price their option fills
// with its shared calculator. The lookup happens when a hedge asks, so
// analytics put in that place later still count.
#include <gtest/gtest.h>

#include "app/document/DocumentModules.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

class ConditionalOrdersHedgeTest : public testkit::DocumentOnRouter {};

TEST_F(ConditionalOrdersHedgeTest, TheHedgesFindTheOptionPositionsModulesAnalytics) {
  ConditionalOrderManager *manager = m_doc->ConditionalOrders();
  ASSERT_NE(manager, nullptr);
  ConditionalOrderTrading *trading = manager->GetHost().GetTrading();
  ASSERT_NE(trading, nullptr);
  OptionGreeksCalculator *offered = m_doc->Modules().Find<OptionGreeksCalculator>();
  ASSERT_NE(offered, nullptr) << "the option positions module offers the shared calculator";
  EXPECT_EQ(trading->GetGreeksCalculator(), offered);

  FakeGreeksCalculator greeks;
  m_doc->Modules().Replace<OptionGreeksCalculator>(greeks);
  EXPECT_EQ(trading->GetGreeksCalculator(), &greeks);
}

} // namespace

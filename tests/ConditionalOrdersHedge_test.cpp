// The document's conditional orders reach the option analytics a module
// offers through the document's modules: the delta-neutral hedges price
// their option fills with it, and while nobody offers one they send nothing.
// The lookup happens when a hedge asks, so analytics offered after the
// conditional orders were connected still count.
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

TEST_F(ConditionalOrdersHedgeTest, TheHedgesFindTheAnalyticsAModuleOffersAndNoneBefore) {
  ConditionalOrderManager *manager = m_doc->ConditionalOrders();
  ASSERT_NE(manager, nullptr);
  ConditionalOrderTrading *trading = manager->GetHost().GetTrading();
  ASSERT_NE(trading, nullptr);
  EXPECT_EQ(trading->GetGreeksCalculator(), nullptr);

  FakeGreeksCalculator greeks;
  m_doc->Modules().Provide<OptionGreeksCalculator>(greeks);
  EXPECT_EQ(trading->GetGreeksCalculator(), &greeks);
}

} // namespace

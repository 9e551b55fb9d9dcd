// The streaming quotes windows' area on a document logged on to the test
// router: connected through the window areas' lifecycle with the roles the
// program's start-up finds, its station answers the baskets module's
// templates and desks and follows the base currency until it closes.
#include "app/tools/windows/StreamingQuotesWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class StreamingQuotesWindowAreaOnRouter : public testkit::DocumentOnRouter {};

TEST_F(StreamingQuotesWindowAreaOnRouter, ItsStationReadsTheBasketsAndFollowsTheBaseCurrencyUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *listeners = roles.Find<BaseCurrencyListeners>();
  auto *desks = roles.Find<StreamingDeskSource>();
  auto *baskets = roles.Find<BasketEngineSource>();
  ASSERT_NE(listeners, nullptr);
  ASSERT_NE(desks, nullptr);
  ASSERT_NE(baskets, nullptr);
  ASSERT_EQ(listeners->GetListener(BaseCurrencySlot::kStreamingQuotes), nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<StreamingQuotesWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *windows = host.views.Find<StreamingQuotesWindowView>();
  auto *manager = host.views.Find<StreamingQuoteManagerView>();
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(windows->Desks(), &desks->Desks());
  ASSERT_NE(baskets->Engine(), nullptr);
  EXPECT_EQ(manager->QuoteTemplates(), baskets->Engine()->QuoteTemplates());
  EXPECT_NE(listeners->GetListener(BaseCurrencySlot::kStreamingQuotes), nullptr);
  // No order dialogs on this port: a send is not confirmed, a price prompt
  // is skipped.
  const NewOrderRequest request;
  EXPECT_FALSE(windows->ConfirmTransmit(request));
  EXPECT_TRUE(windows->RunLimitEntry("Limit price").skipped);

  areas.Close();
  EXPECT_EQ(listeners->GetListener(BaseCurrencySlot::kStreamingQuotes), nullptr);
  EXPECT_EQ(host.views.Find<StreamingQuotesWindowView>(), nullptr);
  EXPECT_EQ(host.views.Find<StreamingQuoteManagerView>(), nullptr);
}

// The area registers its two kinds as it connects, each a typed row that
// needs only the view the area offers for it: a saved layout's streaming
// quotes section, or the manager's command, finds its row and its view.
TEST_F(StreamingQuotesWindowAreaOnRouter, ItRegistersItsKindsOverTheViewsItOffers) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<StreamingQuotesWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  struct Case {
    const char *kind;
    std::type_index view;
  };
  const Case cases[] = {{CStreamingQuotesDlg::kKind, typeid(StreamingQuotesWindowView)},
                        {CStreamingQuoteManager::kKind, typeid(StreamingQuoteManagerView)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    const WindowKindRow *row = host.kinds.Find(c.kind);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->call);
    EXPECT_EQ(row->needs, std::vector<std::type_index>{c.view});
    EXPECT_NE(host.views.Get(c.view), nullptr);
  }
  areas.Close();
}

} // namespace
} // namespace qel

#pragma once
// A test of one document on the local test router: the document fixture
// with today's date and the trace and queue files made ready; the test makes
// the router and the document. At the end the document goes first, then the
// router, and the loop runs what they left before it is put away. Header
// only: the executables that use it link the document and the test router
// themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

class RouterDayTest : public DocumentFixture {
protected:
  ~RouterDayTest() override {
    m_doc.reset();
    m_router.reset();
  }
  void SetUp() override {
    const RouterDate today = BeginRouterDay();
    m_date = today.date;
    m_letters = today.letters;
  }

  // The document logs on to the router from `station` as the logon dialog
  // would, as trader TR1 of branch AB viewing queue ORDERS; `adjust` changes
  // the router settings first.
  void LogOnToRouter(const std::string &station, std::function<void(qel::RouterSettings &)> adjust = {}) {
    LogOnDocument(*m_doc, m_ports.Ports(),
                  {.trader = "TR1",
                   .branch = "AB",
                   .station = station,
                   .queue = "ORDERS",
                   .password = "pw",
                   .portOffset = m_router->GetPortOffset(),
                   .adjust = std::move(adjust)});
  }

  std::unique_ptr<qel::tools::TestRouter> m_router;
  int m_date = 0;
  std::string m_letters;
};

} // namespace testkit

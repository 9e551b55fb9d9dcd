#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/DocumentSettings.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/tools/pairs/DocumentPairHost.h"
#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/testing/CreditEngineFixture.h"

namespace qel {
namespace {

using dov::testing::Int64Value;
using dov::testing::WordValue;

// A session whose answer for one order comes from a real engine, as the
// credit-limit processor gives it.
class EngineSession final : public FakeCreditLimitSession {
public:
  explicit EngineSession(dov::CCreditLimitCheck &engine) : m_engine(engine) {}
  int IsOrderAllowed(const std::string &account, const std::string &symbol, char side, int32_t quantity) override {
    dov::CreditCheckAccount *found = m_engine.FindAccount(account);
    return found ? found->GetOpenCloseIndicator(symbol, side, quantity) : 0;
  }

private:
  dov::CCreditLimitCheck &m_engine;
};

// The flag of the server's account record that makes the engine keep its
// positions.
constexpr uint32_t kCarriesPositions = 0x40;
constexpr const char *kCall = "IBM 2026 CALL 150";
constexpr const char *kLegCall = "IBM_2026_CALL_150";

class PairPositionEffectTest : public dov::testing::CreditEngineFixture {
protected:
  PairPositionEffectTest() {
    Position(Profile("LONG", WordValue(119, kCarriesPositions)), kCall, Int64Value(2, 100));
    Position(Profile("SHORT", WordValue(119, kCarriesPositions)), kCall, Int64Value(2, -100));
    // Known to the engine, but its positions are not kept there.
    Position(Profile("PLAIN"), kCall, Int64Value(2, 100));
    m_credit.AdoptSession(std::make_unique<EngineSession>(*engine));
  }

  char Effect(const std::string &account, const std::string &side, int32_t quantity,
              const std::string &symbol = kLegCall) {
    DocumentPairHost host(DocumentPairHost::Parts{.credit = &m_credit});
    return host.GetPositionEffect(account, side, quantity, symbol);
  }

  DocumentSettings m_settings;
  CreditSessionModule m_credit{m_settings};
};

TEST_F(PairPositionEffectTest, ClosesWhenTheOrderReducesOrReversesThePosition) {
  struct Case {
    const char *account;
    const char *side;
    int32_t quantity;
    const char *symbol;
    char effect;
  };
  const Case cases[] = {
      {"LONG", "SL", 50, kLegCall, 'C'},
      {"LONG", "SL", 150, kLegCall, 'C'}, // reverses
      {"LONG", "SSHRT", 100, kLegCall, 'C'},
      {"LONG", "BUY", 10, kLegCall, 'O'},
      {"SHORT", "BUY", 250, kLegCall, 'C'},
      {"SHORT", "SL", 10, kLegCall, 'O'},
      {"LONG", "BUY", 10, "IBM_2026_PUT_150", 'O'}, // no position of that option
      {"PLAIN", "SL", 50, kLegCall, 0},
      {"NOBODY", "SL", 50, kLegCall, 0},
      // Not an order: the leg keeps its own mark rather than one made up.
      {"LONG", "SIDEWAYS", 50, kLegCall, 0},
      {"SHORT", "", 50, kLegCall, 0},
      {"SHORT", "BUY", 0, kLegCall, 0},
      {"SHORT", "BUY", -50, kLegCall, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.effect, Effect(c.account, c.side, c.quantity, c.symbol))
        << c.account << " " << c.side << " " << c.quantity << " " << c.symbol;
}

TEST_F(PairPositionEffectTest, NoMarkWithoutACreditSession) {
  m_credit.Drop();
  EXPECT_EQ(0, Effect("LONG", "SL", 50));
  DocumentPairHost host(DocumentPairHost::Parts{});
  EXPECT_EQ(0, host.GetPositionEffect("LONG", "SL", 50, kLegCall));
}

} // namespace
} // namespace qel

#pragma once
// Tests: send-path steps whose verdict the test scripts, and a full set of
// check steps that let every order through until a test says otherwise.
#include <functional>

#include "app/orders/transmission/SendContext.h"

namespace qel {

class ScriptedSendStep : public SendStep {
public:
  explicit ScriptedSendStep(const char *name) : m_name(name) {}
  const char *Name() const override { return m_name; }
  SendVerdict Run(SendContext &context) override {
    ++calls;
    return run ? run(context) : verdict;
  }

  SendVerdict verdict = SendVerdict::kGo;
  // When set, answers instead of verdict (it may read or change the context).
  std::function<SendVerdict(SendContext &)> run;
  int calls = 0;

private:
  const char *m_name;
};

struct PassingCheckSteps {
  ScriptedSendStep permission{"CheckPermissionToTrade"};
  ScriptedSendStep registration{"AddCustomerToLists"};
  ScriptedSendStep branchAuthority{"CanTradeBranch"};
  ScriptedSendStep limits{"CheckShareLimit"};
  ScriptedSendStep stoppedAccount{"CheckAccountStopped"};
  ScriptedSendStep credit{"the credit step"};

  CheckSteps Steps() {
    return {.permission = &permission,
            .registration = &registration,
            .branchAuthority = &branchAuthority,
            .limits = &limits,
            .stoppedAccount = &stoppedAccount,
            .credit = &credit};
  }
};

} // namespace qel

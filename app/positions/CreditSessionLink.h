#pragma once
// The station's credit-limit session as the areas that check orders with it
// see it (the order commands, the script object's checks, the pairs, the
// positions file, the document's plain senders): the session of the moment,
// the accounts it follows and one order's verdict.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class CreditLimitSession;

class CreditSessionLink {
public:
  virtual ~CreditSessionLink() = default;
  // Null while not connected.
  virtual CreditLimitSession *Session() = 0;
  // Registered with the server at once while it is up, else at its timer.
  virtual void AddCustomer(const std::string &account) = 0;
  // The session's verdict on one order (0 without a session).
  virtual int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                     const std::string &symbol) = 0;
  // The warning level of the client credit check (whole percent, 80 to
  // 100): the running session's engine takes it at once, and every session
  // made later starts with the document's setting.
  virtual void SetCreditWarningPercent(int percent) = 0;
  // The document's one report of a refusal by the credit-server gate (set
  // by the module that owns the gate, connected later).
  virtual void SetRefusalReport(std::function<void(const std::string &text)> report) = 0;
};

} // namespace qel

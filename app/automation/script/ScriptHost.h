#pragma once
// What the script object asks of the station: the script switch, the
// account and price checks, the route, the facts an order request is filled
// from, the queue of script orders and the positions file. The document
// implements it; the object itself keeps no state.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class NewOrderRequest;

// The logged-on station's facts a script order is filled from.
struct ScriptStation {
  std::string firm;   // "Rir"/"Firm": the deliver-to code
  std::string branch; // the newest branch worked
  std::string trader;
  bool defaultToLocated = false; // "Input"/"DefaultToLocated"
  std::string optionOpenClose;   // "Input"/"OptionOpenClose", "None" when unset
};

// The account record's parts a script order uses.
struct ScriptCustomer {
  char capacity = 'A';
  bool selfLocate = false;
};

class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  // "ScriptAPI"/"Enable".
  virtual bool IsScriptApiEnabled() = 0;
  // The account check without its box: true when the trader may trade it
  // (an empty account passes).
  virtual bool CheckPermissionToTrade(const std::string &account) = 0;
  // The normalised price text; empty when the text is no price.
  virtual std::string NormalizePrice(const std::string &text) = 0;
  // Empty when the route leads nowhere.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  virtual ScriptStation Station() = 0;
  // The credit session's open or close letter for an option order ('O' or
  // 'C'); any other answer means none.
  virtual int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                     const std::string &symbol) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual std::optional<ScriptCustomer> FindOrAddKtwCustomer(const std::string &account) = 0;
  // Adds a copy of the request to the document's queue of script orders;
  // false when it is refused.
  virtual bool QueueOrder(const NewOrderRequest &request, const std::string &destination) = 0;
  // Writes the positions file (an empty name: the settings' pattern, with
  // the result box). 0 when written; -1 with the system's reason.
  virtual int SavePositions(const std::string &file, std::string &error) = 0;
  // A refused script call the station's user is told of (a notice of error
  // level 4).
  virtual void NoticeRefusal(const std::string &text) = 0;
};

} // namespace qel

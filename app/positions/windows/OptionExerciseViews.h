#pragma once
// What the option exercise dialog reads of the station and how it sends: the
// positions' area answers these from the document's roles
// (OptionExerciseDesk), tests with a fake.
#include <cstdint>
#include <string>

#include "platform/core/Types.h"

namespace qel {

class NewOrderRequest;

// The customer record's part of an exercise order.
struct ExerciseCustomer {
  std::string deliverTo; // the record's own, else the firm code
  char capacity = 0;     // the record's capacity letter
  bool operator==(const ExerciseCustomer &) const = default;
};

// The notice to the router of an exercise refused as out of the money (error
// level 4, no group id, no type, no beep, no quantity).
struct ExerciseNotice {
  std::string text;
  std::string branch;
  std::string station;
  std::string account;
  std::string symbol;
  std::string priceText;
  bool operator==(const ExerciseNotice &) const = default;
};

// Who trades, and the settings the dialog reads.
class OptionExerciseStation {
public:
  virtual ~OptionExerciseStation() = default;
  virtual std::string GetBranch() = 0;
  virtual std::string StationId() = 0;
  virtual std::string TraderId() = 0;
  // With an empty account: the trader may trade every account or has
  // permitted ones.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The trader's "NoOpt" restriction.
  virtual bool NoOptionsTrader() = 0;
  virtual bool IsHouseDeskBranch() = 0;
  // "ConfirmOrderTransmit" of "Rir".
  virtual bool ConfirmOrderTransmit() = 0;
  // "SupportPhone" of "OptionExercise"; empty when none is set.
  virtual std::string SupportPhone() = 0;
  virtual ExerciseCustomer FindOrAddKtwCustomer(const std::string &account) = 0;
  virtual plat::SystemTime NewYorkNow() = 0;
};

// The securities the checks read.
class OptionExerciseMarket {
public:
  virtual ~OptionExerciseMarket() = default;
  // The option's underlying; empty when the option or its underlying is
  // unknown. The account subscribes the option's quote.
  virtual std::string UnderlyingSymbol(const std::string &optionSymbol, const std::string &account) = 0;
  // The current price of a stock; 0 when there is none.
  virtual double CurrentPrice(const std::string &symbol) = 0;
  // The root's deliverable value per contract unit; 0 when unknown.
  virtual double RootStockValue(const std::string &root, const std::string &account) = 0;
};

// The day's exercise ids and the sends.
class OptionExerciseSender {
public:
  virtual ~OptionExerciseSender() = default;
  virtual bool IsExerciseIdUsed(const std::string &id) = 0;
  virtual void AddExerciseId(const std::string &id) = 0;
  // Through the document's send path, to the request's route; true when sent.
  virtual bool SendNewOrder(NewOrderRequest &request) = 0;
  virtual void SendNotice(const ExerciseNotice &notice) = 0;
};

class OptionExerciseView : public OptionExerciseStation, public OptionExerciseMarket, public OptionExerciseSender {};

// The roles the dialog holds, each from whoever answers it.
struct OptionExerciseRoles {
  OptionExerciseStation &station;
  OptionExerciseMarket &market;
  OptionExerciseSender &sender;
};

// The roles of one object that answers them all (the frame's).
inline OptionExerciseRoles RolesOf(OptionExerciseView &view) {
  return {.station = view, .market = view, .sender = view};
}

} // namespace qel

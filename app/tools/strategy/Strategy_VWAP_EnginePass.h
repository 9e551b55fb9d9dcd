#pragma once
// VWAP: what one engine pass carries from step to step. Every step of the
// pass is a Strategy_VWAP member taking this record and answering whether
// the pass goes on; the table in Strategy_VWAP_Engine.cpp runs them in their
// order. A new rule of the pass is a new step in the table, never a new
// member of the strategy that only the pass reads.
#include <cstdint>

namespace qel {

class MasterOrder;
class Strategy_VWAP;

enum class VwapEngineVerdict {
  kGoOn,
  kEndPass,
};

struct VwapEnginePass {
  // Filled by the first step: the parent worked, the corrected clock, and
  // the two names every log line carries.
  MasterOrder *parent = nullptr;
  int32_t now = 0;
  const char *name = "";
  const char *symbol = "";
  // The system time (100-ns units) the throttle compares.
  int64_t systemTime = 0;
  // Shares a child is rounded to.
  int32_t lot = 100;

  // An auction portion due in this pass, and which auction it is for.
  int32_t auction = 0;
  bool atTheOpen = false;
  bool atTheClose = false;

  // The price a new child would get now, for the unfilled scan and the
  // cancels of the maximum show.
  double refreshPrice = 0;

  // The parent's figures, taken once.
  int32_t masterInMarket = 0;
  int32_t masterExQuan = 0;
  int32_t unAcked = 0;
  int32_t closeReal = 0;
  int32_t previouslyDone = 0;
  int32_t yetToBeSent = 0;

  // What is out or done and counts toward the target, and what was taken
  // off to get it.
  int64_t subtracted = 0;
  int32_t actual = 0;
  // What should be out by now, and the difference.
  int32_t target = 0;
  int32_t needed = 0;
  // The child as the maximum show leaves it, what it holds back, and the
  // child as it is sent.
  int32_t sendQuan = 0;
  int32_t blocked = 0;
  int32_t q = 0;
  int32_t sentThisPass = 0;
};

// One row of the pass: its number in the pass's own numbering, a short name
// for logs and tests, and the step.
struct VwapEngineStep {
  const char *number;
  const char *name;
  VwapEngineVerdict (Strategy_VWAP::*run)(VwapEnginePass &pass);
};

} // namespace qel

#pragma once

#include <string>

#include "app/ui/context/OrderEntryView.h"

namespace qel {

// The tickets' checks of a station with nothing to refuse, for fakes and
// stand-ins of the order entry view whose windows ask none of them (or only
// some: a fake overrides what it records). No text is sent, no account is
// stopped, texts come back as typed, the credit server is up and the local
// credit check passes.
class QuietTicketChecks : public virtual OrderEntryTicketChecks {
public:
  int SendOrderMessage(const TextOrderArgs &) override { return 0; }
  bool CheckAccountStopped(const std::string &) override { return false; }
  std::string NormalizePriceText(const std::string &text, bool, bool) override { return text; }
  std::string NormalizeInstructionText(std::string &text, bool) override { return text; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, bool) override {
    return {};
  }
};

} // namespace qel

#pragma once
// The spread ticket's Send: the fixed sequence of checks that ends with the
// spread credit check, then the spread id, the trader's confirmation and the
// new-spread message with its leg orders. Everything of the spread is built
// before the first message leaves, so a refusal sends nothing.
#include <string>

#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/SpreadTicketViews.h"

namespace qel {

class BatchCreditChecker;
class SpreadIdSource;
class SpreadLocalCredit;
class UserNotices;

struct SpreadTicketPorts {
  SpreadTicketStation &station;
  SpreadTicketChecks &checks;
  SpreadTicketCreditEngine &engine;
  SpreadQuoteView &quotes;
  SpreadTicketSends &sends;
  UserNotices &notices;
  SpreadIdSource &ids;
  SpreadLocalCredit &localCredit;
  BatchCreditChecker *creditServer = nullptr; // null: no credit-limit processor
  SpreadTicketSettings settings{};
};

struct SpreadTicketVerdict {
  bool ok = false;
  SpreadTicketControl focus = SpreadTicketControl::None;
  int row = -1; // the refused leg's row in the focused list
};

// True when the spread may be sent. Writes back the trimmed price and branch
// texts and the default accounts, fills the account's firm and Rule 80A
// letter, may rewrite a stock sale's "Short" cell, and may send a credit
// notice.
SpreadTicketVerdict ValidateOrder(SpreadTicketModel &model, SpreadTicketPorts &ports);

enum class SpreadSendResult {
  NotSent,    // refused or declined: nothing left
  Sent,       // the spread and every leg went
  PartlySent, // a send failed after the first message left
};

// The Send button (and Enter in the fields that send). verdict, when given,
// receives validation's verdict (where the focus goes after a refusal).
SpreadSendResult OnBnClickedButtonSend(SpreadTicketModel &model, SpreadTicketPorts &ports,
                                       SpreadTicketVerdict *verdict = nullptr);

} // namespace qel

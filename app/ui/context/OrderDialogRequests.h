#pragma once
// The records the order dialogs' window kinds take, as the document opens
// them through its window port and the trading windows' rows read them.
#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/WindowKind.h"
#include "app/tools/ListKey.h"

namespace qel {

// The reject pop-up with its locate offer (CRejectWithLocate). The station
// keeps at most one: opening the kind replaces the open one. Its input is
// a RejectWithLocateArgs; opened when it is shown.

struct RejectWithLocateArgs {
  std::string text;
  std::string title;
  std::string button;
  std::string account;
  std::string symbol;
  int32_t quantity = 0;
  bool operator==(const RejectWithLocateArgs &) const = default;
};
inline constexpr WindowKind<RejectWithLocateArgs> kRejectWithLocateKind{"RejectWithLocate"};

// The cancel-basket window (CCancelBasket), modal: the station's baskets not
// fully executed, the current one chosen. It takes no input; its output is
// a CancelBasketChoice.

// The basket the user chose; ok false: cancelled. askFirst is the window's
// check box, handed to every single cancel.
struct CancelBasketChoice {
  bool ok = false;
  std::string branch;
  std::string station;
  std::string basketId;
  bool askFirst = false;
  bool operator==(const CancelBasketChoice &) const = default;
};
inline constexpr WindowKind<NoWindowRecord, CancelBasketChoice> kCancelBasketKind{"CancelBasket"};

// The cancel-list window (CCancelLizt), modal: the session's lists with the
// document's current one chosen. Its input is a CancelLiztRequest, its
// output a CancelListChoice.

struct CancelLiztRequest {
  // The document's current list (none: nothing chosen).
  std::optional<ListKey> current{};
};

// The list the user chose; ok false: cancelled. askFirst is the window's
// check box, handed to every single cancel.
struct CancelListChoice {
  bool ok = false;
  std::string branch;
  std::string station;
  std::string listId;
  bool askFirst = false;
  bool operator==(const CancelListChoice &) const = default;
};
inline constexpr WindowKind<CancelLiztRequest, CancelListChoice> kCancelLiztKind{"CancelLizt"};

// The primary-exchange question: the symbol asked is the request; the code
// the letter chosen (0 when cancelled).
inline constexpr TextWindowKind kPrimaryExchangeKind{"PrimaryExchange"};

} // namespace qel

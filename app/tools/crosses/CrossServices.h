#pragma once
// What the cross collection and its crosses ask of the station, as small
// roles the document's module answers (fakes in testing/).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/OrderFills.h"
#include "app/orders/transmission/RouterRecords.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class DotOrder;
class PendingCrossBook;

// The station's identity.
class CrossStation {
public:
  virtual ~CrossStation() = default;
  virtual std::string GetStationId() = 0;
};

// The order router, for the cross's own elements.
class CrossRouterLink {
public:
  virtual ~CrossRouterLink() = default;
  // False while there is no router session.
  virtual bool HasRouterLink() = 0;
  // A cross's cancel: 0 when the router session took it; the router's door
  // refuses (RouterOutbox::kRefused) a field the router does not take.
  virtual int SendCrossCancel(const RouterCrossCancel &cancel) = 0;
  // The message's place in the day's router-message trace; nullopt while the
  // trace is off.
  virtual std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                             const dov::RouterMessageHeader &header) = 0;
};

// The orders of the day and the crosses handed to the document to track.
class CrossOrderDesk {
public:
  virtual ~CrossOrderDesk() = default;
  // Without a confirmation prompt.
  virtual void CancelOrder(DotOrder &order) = 0;
  // Null while the document keeps none.
  virtual PendingCrossBook *TrackedCrosses() = 0;
};

// The user, asked and told.
class CrossPrompts {
public:
  virtual ~CrossPrompts() = default;
  virtual bool AskYesNo(const std::string &text) = 0;
  // System-modal, error icon.
  virtual void ShowError(const std::string &text) = 0;
};

// Where the day's cross id counter is kept (section "CrossOrder") and the
// clocks it and the cancels read.
class CrossIdStore {
public:
  virtual ~CrossIdStore() = default;
  virtual std::string ReadGroupId() = 0;     // "GroupID"; "CAAA" when unset
  virtual std::string ReadGroupIdDate() = 0; // "GroupIDDate"; empty when unset
  virtual void WriteGroupId(const std::string &next, const std::string &date) = 0;
  // Today's local date as "GroupIDDate" holds it: "mm/dd/yy".
  virtual std::string TodayText() = 0;
  // The current UTC file time (100-ns units since 1601).
  virtual int64_t NowFileTime() = 0;
};

// All the collection asks of the station.
class CrossHost : public CrossStation,
                  public CrossRouterLink,
                  public CrossOrderDesk,
                  public CrossPrompts,
                  public CrossIdStore {};

} // namespace qel

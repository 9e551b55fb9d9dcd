#pragma once
// What a window gets of the station. The frame fills one WindowContext from
// the document's modules and hands it to every window it opens; a window
// keeps what it needs of it and reaches nothing else. Each view belongs to
// the model area that owns what it shows, so a window includes that area's
// view header, never the document. A view left null is one the station (or
// the test, or the gallery) does not have; a window that needs it does not
// open without it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace dov {
class RouterLinksView;
}

namespace qel {

class CreditLinkView;
class LogonIdentity;
class QuoteLinksView;

// The main window as the windows it opens see it.
class MainWindowView {
public:
  virtual ~MainWindowView() = default;
  virtual void UpdateStatusPanes() = 0;
};

// The day's router-message store as the order details window reads it.
class OrderMessagesView {
public:
  virtual ~OrderMessagesView() = default;
  // The text of one record of the store; nothing when it cannot be read.
  virtual std::optional<std::string> ReadRouterMessage(int32_t number) = 0;
};

struct WindowContext {
  plat::WindowServices &services;
  MainWindowView *mainWindow = nullptr;
  dov::RouterLinksView *routers = nullptr;
  QuoteLinksView *quotes = nullptr;
  CreditLinkView *credit = nullptr;
  // Who is logged on: trader, branch, station (app/foundation).
  LogonIdentity *identity = nullptr;
  // The stored router messages of the day's orders.
  OrderMessagesView *orderMessages = nullptr;
};

} // namespace qel

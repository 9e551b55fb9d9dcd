#pragma once
// The messages the station sends the router, each as the fields its sender
// knows. The outbox (RouterOutbox.h) writes each one's text through the
// order dialect's writers and refuses a value that would break it, so a
// sender fills fields and never writes router text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Types.h"

namespace dov {
class XmlElement;
} // namespace dov

namespace qel {

// A notice through the document's notice sender; empty texts and a 0
// quantity are left out, an empty branch or station is the user's own. Built
// with designated initialisers: each field has its default so a notice names
// only what it carries.
struct NoticeArgs {
  std::string text{};
  int errorLevel = 0;
  std::string branch{};
  std::string station{};
  std::string groupId{};
  std::string customer{};
  std::string type{};
  bool beep = false;
  std::string symbol{};
  std::string price{};
  int32_t quantity = 0;
};

// A station notice ("QelNotice" to the desk's notice queue "NOTICE"): who
// sends it and what it says; an empty branch or station in the notice is the
// sender's own.
struct RouterStationNotice {
  std::string trader = {};
  std::string stationId = {};
  std::string branch = {};
  NoticeArgs notice = {};
};

// A completed trade report put out to the trade reporting queue: the stored
// report element with the execution's values set.
struct RouterTradeReport {
  std::string queue = {};
  const dov::XmlElement &report;
};

// A stock locate request ("REQ") or acceptance ("ACCPT") to the stock-loan
// desk ("SLLOCATE"); the element lists its attributes in byte order of their
// names.
struct RouterLocate {
  std::string type; // "REQ" or "ACCPT"
  std::string account;
  std::string clOrdId;
  std::string orderId; // acceptance only
  std::string price;   // acceptance only
  std::string quantity;
  std::string replyTo;
  std::string stationId;
  std::string symbol;
  std::string time;
  std::string trader;
};

// A move of one order to another customer with the terms that go with it
// (basis, commission, rep, open or close): the "<CUSTCHG" element to the
// order's destination, or the 'L' account-change record to "AWY".
struct RouterCustomerChange {
  bool element = false;
  std::string destination = {};  // the element's (the order's route as the router names it)
  std::string firmOnHeader = {}; // the record's ticket stamp
  std::string branch = {};
  int32_t sequence = 0;
  std::string symbol = {}; // the order's own
  // The order's date as the order keeps it (the year may have two digits).
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  std::string account = {};
  std::string extraCustomer = {};
  std::string basis = {};
  std::string commission = {};
  std::string rep = {};
  std::string openClose = {};    // "O", "C" or none
  plat::SystemTime newYork = {}; // the record's time
};

// The station's identity, sent once the order router's first message is in:
// the id text the logon id writer makes of the settings file for the trader
// and branch (to "QelID", kind 'J').
struct RouterIdentity {
  std::string application = "Qel2000";
  std::string trader = {};
  std::string branch = {};
  std::string settingsFile = {};
};

// The report to the help desk's "Problem" queue that the order router
// switched servers: who the station is and the server it now uses.
struct RouterServerChange {
  std::string branch = {};
  std::string trader = {};
  std::string server = {};
};

// An allocation's delete: the "LCL_MSG_ALOC_DEL" record to "AWY" (kind 'L'),
// or for an allocation the router sent as an element the "<Allocation ...
// Del="Y" />" element to "ALLOC".
struct RouterAllocationDelete {
  bool element = false;
  std::string allocationId = {};
  std::string branch = {}; // the allocation's
  std::string trader = {};
  std::string firmOnHeader = {}; // the record's stamp, with the logon branch
  std::string logonBranch = {};
  plat::SystemTime newYork = {}; // the record's date
};

// The bond ticket's request for what the router knows of a CUSIP/ISIN.
struct RouterSecurityInfoRequest {
  std::string cusip = {}; // trimmed
};

// A conditional order's echo to the router's "ECHO" destination: its
// attributes, name to value (written in byte order of their names).
struct RouterConditionalEcho {
  std::map<std::string, std::string> attributes = {};
};

// The desk reads a locate value of at most this many characters, in and
// out: a longer one refuses the whole message.
inline constexpr size_t kRouterLocateValueLimit = 63;

} // namespace qel

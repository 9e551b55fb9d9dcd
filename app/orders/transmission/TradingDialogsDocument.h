#pragma once
// What the trading dialogs' window area hands the document and reads of it:
// the dialogs the send path, the foundation's services, the messages about
// orders already out and the order commands ask through, and the send
// path's booth table the confirmation lists. Null takes a dialog back: the
// document then answers each question "cancelled". The document offers it.
namespace qel {

class DialogServices;
class OrderCommandDialogs;
class OrderEntryDialogs;
class OrderMessageDialogs;
struct SendPathState;

class TradingDialogsDocument {
public:
  virtual ~TradingDialogsDocument() = default;
  virtual void SetOrderEntryDialogs(OrderEntryDialogs *dialogs) = 0;
  virtual void SetServiceDialogs(DialogServices *dialogs) = 0;
  virtual void SetMessageDialogs(OrderMessageDialogs *dialogs) = 0;
  // Kept through a later change of the order commands' other ports.
  virtual void SetCommandDialogs(OrderCommandDialogs *dialogs) = 0;
  virtual const SendPathState &SendState() const = 0;
};

} // namespace qel

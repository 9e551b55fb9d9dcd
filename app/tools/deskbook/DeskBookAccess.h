#pragma once
// What the desk book's windows reach of the document's desk book: the book
// model (its orders, ladders and cross pairs) and the controller, and where
// the windows plug in. Answered by the desk book module; null before it is
// connected and after teardown.
namespace qel {

class BookOrdersDisplay;
class BookOrdersModel;
class DeskBookWindowsPort;
class QelBookController;

class DeskBookAccess {
public:
  virtual ~DeskBookAccess() = default;
  virtual BookOrdersModel *Model() = 0;
  virtual QelBookController *Controller() = 0;
  // The windows that are told of each book message first, and the book
  // window's display; null when they go.
  virtual void SetWindows(DeskBookWindowsPort *windows) = 0;
  virtual void SetBookDisplay(BookOrdersDisplay *display) = 0;
};

} // namespace qel

#pragma once
// What the frame reaches of the desk book to give it its windows: the port
// the book messages and street loads go to, the book the window shows, the
// window's display, and the one view of an order the controller keys by.
namespace qel {

class BookOrderView;
class BookOrdersDisplay;
class BookOrdersModel;
class DeskBookWindowsPort;
class DotOrder;

class DeskBookWindowSlots {
public:
  virtual ~DeskBookWindowSlots() = default;
  // Null: the book messages are only applied, no window is made.
  virtual void SetWindows(DeskBookWindowsPort *windows) = 0;
  virtual bool HasWindows() const = 0;
  // Null before the desk book is connected and after its teardown.
  virtual BookOrdersModel *Model() = 0;
  // The book window once it exists; null when it goes.
  virtual void SetBookDisplay(BookOrdersDisplay *display) = 0;
  virtual BookOrderView &ViewOf(DotOrder &order) = 0;
};

} // namespace qel

#pragma once
// The blotter's automatic moves of finished orders as the Notifications page
// changes them: the rows' module offers it, and the rows take the switches
// at once.
namespace qel {

class BlotterAutoMoves {
public:
  virtual ~BlotterAutoMoves() = default;
  // Every row takes its tab again by the switches; the rows are laid out at
  // the next tick.
  virtual void SetAutoMoves(bool toDone, bool toCancel) = 0;
};

} // namespace qel

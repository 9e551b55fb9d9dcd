#pragma once
// The refresh of the rows the user sees (the frame's timer clients), for
// those whose news changes them: the credit session once its customers are
// registered.
namespace qel {

class VisibleRowsRefresh {
public:
  virtual ~VisibleRowsRefresh() = default;
  virtual void RefreshVisibleRows() = 0;
};

} // namespace qel

#pragma once
// The station's run mode as the program sets and the frame reads it: options
// only (chosen at the logon) and closing (the frame's close has begun). The
// document answers it itself.
namespace qel {

class StationMode {
public:
  virtual ~StationMode() = default;
  virtual bool IsOptionsOnly() const = 0;
  virtual void BeginClosing() = 0;
};

} // namespace qel

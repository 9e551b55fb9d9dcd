#pragma once
// How many price alerts are enabled (also those made by a lookup and never
// saved), for the main frame's exit question.
namespace qel {

class PriceAlertCount {
public:
  virtual ~PriceAlertCount() = default;
  virtual int ActiveCount() const = 0;
};

} // namespace qel

#pragma once
// The spins of the order windows, each bound to an up-down whose buddy is
// the edit it steps: prices by the security's tick (or a numeric edit's last
// decimal), option prices by their class's ticks, quantities by the edit's step
// within bounds, aggression percentages by quarters. A negative change (the
// up arrow of the default range) raises the value. After a step the buddy
// has the focus.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/controls/FloatEdit.h"
#include "platform/ui/kernel/ControlModel.h"

namespace qel {

// What every spin shares: the up-down notice and the buddy.
class CSpinModel : public plat::CControlModel {
public:
  explicit CSpinModel(plat::WindowServices &services) : m_services(services) {}
  bool OnReflectedNotify(const plat::NotifyHeader &header, plat::LParam lparam, plat::LResult &result) override;
  // Runs after a step changed the buddy's value (and the window heard of
  // the change): what the window works out from the value at once.
  void SetOnStepped(std::function<void()> stepped) { m_stepped = std::move(stepped); }

protected:
  // One step of the buddy; up raises the value.
  virtual void OnDeltaPos(int buddy, bool up) = 0;
  // The buddy's control model, when it is of that kind.
  template <typename T> T *BuddyModel(int buddy) const { return dynamic_cast<T *>(Window()->BoundControl(buddy)); }
  plat::WindowServices &m_services;

private:
  int GetBuddy() const;
  std::function<void()> m_stepped;
};

class CPriceSpin : public CSpinModel {
public:
  using CSpinModel::CSpinModel;
  // Leading-digit stepping of an amount the buddy shows as plain text: by
  // its last shown decimal, or, with no decimals shown, by the place value
  // of its first digit (100000 steps by 100000); never below 0.
  void SetLeadingDigitStep(bool on) { m_leadingDigit = on; }

protected:
  void OnDeltaPos(int buddy, bool up) override;

private:
  bool m_leadingDigit = false;
};

// The amount text one leading-digit step away (see SetLeadingDigitStep), in
// as many decimals as the text shows; nullopt (logged) for a text that is no
// amount.
std::optional<std::string> StepByLeadingDigit(const std::string &text, bool up);

class COptionPriceSpin : public CSpinModel {
public:
  using CSpinModel::CSpinModel;
  // The ticks below 3.00 and from 3.00 (0.05 and 0.10 until set): classes
  // quoted in pennies step by 0.01 below 3.00, or everywhere.
  void SetTicks(double below3, double from3) {
    m_below3 = below3;
    m_from3 = from3;
  }

protected:
  void OnDeltaPos(int buddy, bool up) override;

private:
  double m_below3 = 0.05;
  double m_from3 = 0.10;
};

class CQuantitySpin : public CSpinModel {
public:
  using CSpinModel::CSpinModel;
  // The bounds; -1 for none.
  void SetRange(int32_t lower, int32_t upper) {
    m_nMin = lower;
    m_nMax = upper;
  }
  int32_t m_nMin = -1;
  int32_t m_nMax = -1;

protected:
  void OnDeltaPos(int buddy, bool up) override;
};

class CAggressionPercentSpin : public CSpinModel {
public:
  using CSpinModel::CSpinModel;

protected:
  void OnDeltaPos(int buddy, bool up) override;
};

// The aggression percentage: two decimals, never negative.
class CAggressionPercentEdit : public CFloatEdit {
public:
  using CFloatEdit::CFloatEdit;
  void PreSubclassWindow() override;
};

} // namespace qel

#pragma once
// A window's request to exercise an account's options: the credit server's
// gate, then the exercise dialog. Offered by the module that keeps the
// option exercises, with the day's used exercise ids; the dialog itself is
// the positions' area's, offered to the window port.
#include <cstdint>
#include <string>

namespace qel {

class OptionExerciseRequests {
public:
  virtual ~OptionExerciseRequests() = default;
  // True when the dialog ran.
  virtual bool ExerciseOptions(const std::string &account, const std::string &optionSymbol, int32_t quantity) = 0;
};

// The exercise dialog (COptionExerciseDlg), run modally over the calling
// window.
class OptionExerciseWindow {
public:
  virtual ~OptionExerciseWindow() = default;
  virtual void RunOptionExercise(const std::string &account, const std::string &optionSymbol, int32_t maxContracts) = 0;
};

// The exercise ids this station's orders carry today, so that a new
// exercise never hands out one the router has already seen.
class OptionExerciseIds {
public:
  virtual ~OptionExerciseIds() = default;
  virtual bool IsExerciseIdUsed(const std::string &id) const = 0;
  virtual void AddExerciseId(const std::string &id) = 0;
};

} // namespace qel

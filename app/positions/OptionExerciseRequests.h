#pragma once
// A window's request to exercise an account's options: the credit server's
// gate, then the exercise dialog. Offered by the module that keeps the
// option exercises.
#include <cstdint>
#include <string>

namespace qel {

class OptionExerciseRequests {
public:
  virtual ~OptionExerciseRequests() = default;
  // True when the dialog ran.
  virtual bool ExerciseOptions(const std::string &account, const std::string &optionSymbol, int32_t quantity) = 0;
};

} // namespace qel

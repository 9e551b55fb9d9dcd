#pragma once
// Tests: what the blotter's role fakes share, so a test composed of several
// reads one log: the calls in order, the questions and messages, the windows
// opened, and the trader's answers.
#include <string>
#include <vector>

#include <optional>

namespace qel {

class BlotterFakeRecord {
public:
  virtual ~BlotterFakeRecord() = default;

  std::optional<std::string> NextPrice() {
    if (dialogPrices.empty())
      return std::nullopt;
    std::string price = dialogPrices.front();
    dialogPrices.erase(dialogPrices.begin());
    return price;
  }

  bool answerYes = true;
  std::vector<std::string> dialogPrices; // the dialogs' answers in turn
  std::vector<std::string> calls;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::vector<std::string> windows;
};

} // namespace qel

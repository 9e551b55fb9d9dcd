#pragma once
// Tests: the appliers' ports, recording what the appliers asked of them.
#include <set>
#include <string>
#include <vector>

#include "app/orders/appliers/ApplierPorts.h"

namespace qel {

class FakeApplierPorts : public ApplierPorts {
public:
  struct Box {
    std::string text;
    std::string caption;
  };

  void AddNotice(const std::string &text) override { notices.push_back(text); }
  bool ShowModelessBox(const std::string &text, const std::string &title) override {
    if (openTitles.count(title))
      return false;
    openTitles.insert(title);
    boxes.push_back({text, title});
    return true;
  }
  void PlaySound(const std::string &name) override { sounds.push_back(name); }
  bool ShowFeedback(const FeedbackWindowText &feedback) override {
    feedbacks.push_back(feedback);
    return feedbackWindow;
  }

  std::set<std::string> openTitles;
  std::vector<Box> boxes;
  std::vector<std::string> sounds;
  std::vector<std::string> notices; // the frame's notice pane
  bool feedbackWindow = false;      // whether ShowFeedback opens one
  std::vector<FeedbackWindowText> feedbacks;
};

} // namespace qel

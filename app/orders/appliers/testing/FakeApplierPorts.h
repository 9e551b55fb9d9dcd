#pragma once
// Tests: the appliers' ports, recording what the appliers asked of them.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/orders/appliers/ApplierPorts.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/session/RouterClient.h"

namespace qel {

class FakeApplierPorts : public ApplierPorts {
public:
  struct Posted {
    std::string queue;
    int32_t number = 0;
    std::string message;
    std::string noticeText;
    std::string orderAccount; // the order record's, when one was given
    bool hasAdmin = false;
    std::string account;
  };
  struct Box {
    std::string text;
    std::string caption;
  };

  void AddNotice(const std::string &text) override { notices.push_back(text); }
  // Listed as the frame's pane reads it, and kept whole.
  void PostNotice(const RouterNotice &notice) override {
    notices.push_back(notice.noticeText + ": " + notice.message);
    posted.push_back(Posted{.queue = notice.header ? notice.header->queue_name : std::string(),
                            .number = notice.header ? notice.header->number : 0,
                            .message = notice.message,
                            .noticeText = notice.noticeText,
                            .orderAccount = notice.order ? notice.order->account : std::string(),
                            .hasAdmin = notice.admin != nullptr,
                            .account = notice.account});
  }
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
  std::vector<Posted> posted;       // the router notices among them
  bool feedbackWindow = false;      // whether ShowFeedback opens one
  std::vector<FeedbackWindowText> feedbacks;
};

} // namespace qel

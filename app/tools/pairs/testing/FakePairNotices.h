/*
 * Three independent fakes for the limit checks, the notices and the clock. Each answers from
 * public fields, and the first two also record what they were asked, so a test sets the answers
 * first and reads the records afterwards.
 */
#pragma once
// Tests: the trader's limits, the notices, boxes and posts, and the clock
// as a pair asks them.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/PairServices.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

class FakePairOrderChecks : public virtual PairOrderChecks {
public:
  bool CheckShareLimit(int32_t, bool &overridden, const std::string &, const std::string &, const std::string &,
                       const std::string &) override {
    ++shareLimitChecks;
    overridden = shareLimitOverridden;
    return shareLimitOk;
  }
  bool CheckDollarLimits(double amount, const std::string &, int32_t, const std::string &, const std::string &,
                         const std::string &) override {
    // The amount is recorded whether or not the limit passes, so refused checks can be examined
    // too.
    dollarLimitAmounts.push_back(amount);
    return dollarLimitOk;
  }

  int shareLimitChecks = 0;
  bool shareLimitOk = true;
  bool shareLimitOverridden = false;
  bool dollarLimitOk = true;
  std::vector<double> dollarLimitAmounts;
};

class RecordingPairNotices : public virtual PairUserNotices {
public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t kind = 0;
    bool operator==(const Box &) const = default;
  };
  struct Post {
    plat::WindowId window = 0;
    uint32_t message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
    bool operator==(const Post &) const = default;
  };

  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice); }
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override {
    boxes.push_back({text, caption, kind});
    // The box is already recorded when the hook runs, and the hook may still add to answers, which
    // are read after it. The hook stays installed and runs for each later box, so one that raises
    // a box itself must guard against endless recursion.
    if (onBox)
      onBox();
    if (answers.empty())
      return plat::DefaultAnswer(kind);
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void ErrBox(const std::string &text, const std::string &title) override { errBoxes.push_back({text, title, 0}); }
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override {
    // A post to a window listed as gone fails and leaves no record, so posts holds only the
    // accepted ones.
    if (goneWindows.count(window))
      return false;
    posts.push_back({window, message, wparam, lparam});
    return true;
  }

  std::vector<NoticeArgs> notices;
  std::vector<Box> boxes;
  std::vector<Box> errBoxes;
  std::vector<int> answers; // given in order; then each box's default
  std::function<void()> onBox;
  std::set<plat::WindowId> goneWindows;
  std::vector<Post> posts;
};

class FakePairClock : public virtual PairClock {
public:
  plat::FileTime GetUtcFileTime() const override { return utcNow; }
  plat::FileTime GetNewYorkTimeAsFileTime() const override { return newYorkNow; }
  bool IsBeforeMarketOpen() const override { return beforeOpen; }
  // Derived from the two flags, so with both false, as by default, the market is open. The time
  // fields do not affect it: a test that moves the clock past the close must also set afterClose.
  bool IsDuringMarketHours() const override { return !beforeOpen && !afterClose; }
  bool IsAfterMarketClose() const override { return afterClose; }
  plat::SystemTime GetLocalTime() const override { return localTime; }

  plat::FileTime utcNow = 0;
  plat::FileTime newYorkNow = 0;
  bool beforeOpen = false;
  bool afterClose = false;
  plat::SystemTime localTime{};
};

} // namespace qel

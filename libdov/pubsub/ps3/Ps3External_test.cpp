// Feed adaptors as publishers of a generation-3 manager, driven through the
// manager's interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/ps3/Ps3External.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3ManagerBase.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/testing/FakeTopicData.h"
#include "platform/loop/ManualLoop.h"

namespace dov {
namespace {

using testing::RecordingMaster;

class FakeAdaptor : public ps3ExternalPublisher {
public:
  void Subscribe(std::string_view topic, uint32_t mask) override {
    calls.push_back("sub " + std::string(topic) + "," + std::to_string(mask));
  }
  bool Release(std::string_view topic, uint32_t mask) override {
    calls.push_back("rel " + std::string(topic) + "," + std::to_string(mask));
    return agree;
  }
  int16_t GetCost(const std::string *, uint32_t) override { return cost; }
  std::string GetName() const override { return "adaptor"; }
  int GetState() const override { return state; }
  int64_t GetMessagesReceived() const override { return 42; }

  int state = Sockit2me_Base::Connected;
  int16_t cost = 10;
  bool agree = true;
  std::vector<std::string> calls;
};

class Ps3ExternalTest : public ::testing::Test {
protected:
  Ps3ExternalTest() {
    plat::SetLoop(&loop_);
    concrete_.PutApplicationMaster(&master_);
  }
  ~Ps3ExternalTest() override {
    concrete_.Shutdown();
    plat::ClearLoop(&loop_);
  }

  plat::ManualLoop loop_;
  RecordingMaster master_;
  ps3Manager concrete_;
  ps3Manager_base &manager_ = concrete_;
  FakeAdaptor adaptor_;
};

TEST_F(Ps3ExternalTest, AnAdaptorSuppliesAndReleasesTopicsAndReportsForItsWrapper) {
  ps3Publisher *wrapper = manager_.AddExternalPublisher(&adaptor_);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(manager_.FindSession("adaptor"), wrapper);
  EXPECT_EQ(wrapper->GetStateText(), "Connected");
  EXPECT_EQ(wrapper->GetMessagesReceived(), 42);

  ASSERT_EQ(0, manager_.Subscribe("IBM", 0x82));
  ASSERT_EQ(adaptor_.calls.size(), 1u);
  EXPECT_EQ(adaptor_.calls[0], "sub IBM,130");
  TopicPublication *publication = manager_.FindTopic("IBM")->FindPublication(wrapper);
  ASSERT_NE(publication, nullptr);
  EXPECT_TRUE(publication->published);

  // A release the adaptor refuses leaves the publication published.
  adaptor_.agree = false;
  manager_.UnsubscribeMask("IBM", 0x2);
  EXPECT_EQ(adaptor_.calls.back(), "rel IBM,2");
  EXPECT_TRUE(publication->published);
  adaptor_.agree = true;
  manager_.UnsubscribeTopic("IBM");
  EXPECT_EQ(adaptor_.calls.back(), "rel IBM,128");
  EXPECT_FALSE(publication->published);
  EXPECT_EQ(publication->mask, 0u);

  // State changes reach the owner through the wrapper.
  adaptor_.state = Sockit2me_Base::Closed;
  manager_.OnStateChange(&adaptor_);
  ASSERT_FALSE(master_.states.empty());
  EXPECT_EQ(master_.states.back(), "Closed");
  EXPECT_FALSE(wrapper->IsConnected());
  EXPECT_EQ(wrapper->GetStateText(), "Closed");
}

TEST_F(Ps3ExternalTest, AnAdaptorThatGoesAwayClearsItsDataAndIsAskedAgainWhenBack) {
  ps3Publisher *wrapper = manager_.AddExternalPublisher(&adaptor_);
  manager_.OnStateChange(&adaptor_); // Connected: the probe topic is asked first
  ASSERT_EQ(0, manager_.Subscribe("IBM", 0x80));
  ASSERT_EQ(adaptor_.calls, (std::vector<std::string>{"sub XYZ,128", "sub IBM,128"}));
  ps3TopicImpl *topic = manager_.FindTopic("IBM");
  TopicPublication *publication = topic->FindPublication(wrapper);

  adaptor_.state = Sockit2me_Base::ConnectRetryWait;
  manager_.OnStateChange(&adaptor_);
  EXPECT_FALSE(publication->published);
  EXPECT_EQ(publication->mask, 0u) << "nobody supplies the bits now";

  adaptor_.calls.clear();
  adaptor_.state = Sockit2me_Base::Connected;
  manager_.OnStateChange(&adaptor_);
  EXPECT_EQ(std::count(adaptor_.calls.begin(), adaptor_.calls.end(), "sub IBM,128"), 1);
  EXPECT_TRUE(publication->published);
  EXPECT_EQ(publication->mask, 0x80u);
}

TEST_F(Ps3ExternalTest, ATopicAskedForWhileTheAdaptorConnectsIsAskedOfItOnceItIsThere) {
  adaptor_.state = Sockit2me_Base::Connecting;
  ps3Publisher *wrapper = manager_.AddExternalPublisher(&adaptor_);
  manager_.Subscribe("MSFT", 0x80);
  EXPECT_TRUE(adaptor_.calls.empty());
  adaptor_.state = Sockit2me_Base::Connected;
  manager_.OnStateChange(&adaptor_);
  EXPECT_EQ(std::count(adaptor_.calls.begin(), adaptor_.calls.end(), "sub MSFT,128"), 1);
  EXPECT_NE(manager_.FindTopic("MSFT")->FindPublication(wrapper), nullptr);
}

TEST_F(Ps3ExternalTest, UnknownAndRemovedAdaptorsAreIgnored) {
  FakeAdaptor stranger;
  manager_.OnStateChange(&stranger);
  manager_.OnStateChange(nullptr);
  EXPECT_TRUE(master_.states.empty());
  EXPECT_EQ(manager_.AddExternalPublisher(nullptr), nullptr);
  EXPECT_EQ(manager_.RemoveExternalPublisher(&stranger), nullptr);

  ps3Publisher *wrapper = manager_.AddExternalPublisher(&adaptor_);
  ASSERT_EQ(0, manager_.Subscribe("IBM", 0x80));
  std::unique_ptr<ps3Publisher> removed = manager_.RemoveExternalPublisher(&adaptor_);
  ASSERT_EQ(removed.get(), wrapper);
  EXPECT_EQ(manager_.FindSession("adaptor"), nullptr);
  manager_.OnStateChange(&adaptor_);
  EXPECT_TRUE(master_.states.empty());
  // Dropping the wrapper takes its publications off the topics.
  removed.reset();
  EXPECT_EQ(manager_.FindTopic("IBM")->FindPublication(wrapper), nullptr);
  manager_.UnsubscribeTopic("IBM");
}

} // namespace
} // namespace dov

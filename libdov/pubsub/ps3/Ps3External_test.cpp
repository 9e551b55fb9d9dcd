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

// Writes each Subscribe and Release down as a text such as "sub IBM,130", so that a test can check
// the order and the masks of the calls. The public fields set what the manager is told about
// state, cost and the answer to a release.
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
    plat::SetLoop(&m_loop);
    m_concrete.PutApplicationMaster(&m_master);
  }
  ~Ps3ExternalTest() override {
    // Members are destroyed only after this body. Without the call here, the manager's destructor
    // would shut its sessions down with the loop already cleared.
    m_concrete.Shutdown();
    plat::ClearLoop(&m_loop);
  }

  plat::ManualLoop m_loop;
  RecordingMaster m_master;
  ps3Manager m_concrete;
  ps3Manager_base &m_manager = m_concrete;
  FakeAdaptor m_adaptor;
};

TEST_F(Ps3ExternalTest, AnAdaptorSuppliesAndReleasesTopicsAndReportsForItsWrapper) {
  ps3Publisher *wrapper = m_manager.AddExternalPublisher(&m_adaptor);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(m_manager.FindSession("adaptor"), wrapper);
  EXPECT_EQ(wrapper->GetStateText(), "Connected");
  EXPECT_EQ(wrapper->GetMessagesReceived(), 42);

  ASSERT_EQ(0, m_manager.Subscribe("IBM", 0x82));
  ASSERT_EQ(m_adaptor.calls.size(), 1u);
  // 0x82 is 130 in decimal: both bits are expected in a single request.
  EXPECT_EQ(m_adaptor.calls[0], "sub IBM,130");
  TopicPublication *publication = m_manager.FindTopic("IBM")->FindPublication(wrapper);
  ASSERT_NE(publication, nullptr);
  EXPECT_TRUE(publication->published);

  // A release the adaptor refuses leaves the publication published.
  m_adaptor.agree = false;
  m_manager.UnsubscribeMask("IBM", 0x2);
  EXPECT_EQ(m_adaptor.calls.back(), "rel IBM,2");
  EXPECT_TRUE(publication->published);
  m_adaptor.agree = true;
  m_manager.UnsubscribeTopic("IBM");
  // The mask is 128 and not 130, because bit 0x2 left the publication's mask above even though the
  // adaptor refused to release it.
  EXPECT_EQ(m_adaptor.calls.back(), "rel IBM,128");
  EXPECT_FALSE(publication->published);
  EXPECT_EQ(publication->mask, 0u);

  // State changes reach the owner through the wrapper.
  m_adaptor.state = Sockit2me_Base::Closed;
  // The call names the adaptor and carries no state, so the field has to hold the new state
  // beforehand.
  m_manager.OnStateChange(&m_adaptor);
  ASSERT_FALSE(m_master.states.empty());
  EXPECT_EQ(m_master.states.back(), "Closed");
  EXPECT_FALSE(wrapper->IsConnected());
  EXPECT_EQ(wrapper->GetStateText(), "Closed");
}

TEST_F(Ps3ExternalTest, AnAdaptorThatGoesAwayClearsItsDataAndIsAskedAgainWhenBack) {
  ps3Publisher *wrapper = m_manager.AddExternalPublisher(&m_adaptor);
  m_manager.OnStateChange(&m_adaptor); // Connected: the probe topic is asked first
  ASSERT_EQ(0, m_manager.Subscribe("IBM", 0x80));
  // XYZ is the probe topic, which the manager subscribes when a publisher is first reported as
  // connected. Adding the adaptor does not cause it, as the single call in the test above shows.
  ASSERT_EQ(m_adaptor.calls, (std::vector<std::string>{"sub XYZ,128", "sub IBM,128"}));
  ps3TopicImpl *topic = m_manager.FindTopic("IBM");
  TopicPublication *publication = topic->FindPublication(wrapper);

  // Any state but Connected would serve here; this one is what an adaptor waiting for its next
  // attempt reports.
  m_adaptor.state = Sockit2me_Base::ConnectRetryWait;
  m_manager.OnStateChange(&m_adaptor);
  EXPECT_FALSE(publication->published);
  EXPECT_EQ(publication->mask, 0u) << "nobody supplies the bits now";

  // Emptied so that the count below sees only what is asked after the return.
  m_adaptor.calls.clear();
  m_adaptor.state = Sockit2me_Base::Connected;
  m_manager.OnStateChange(&m_adaptor);
  // Counted instead of comparing the whole list, since other topics such as the probe may be asked
  // for again too. Exactly one request for IBM is allowed.
  EXPECT_EQ(std::count(m_adaptor.calls.begin(), m_adaptor.calls.end(), "sub IBM,128"), 1);
  EXPECT_TRUE(publication->published);
  EXPECT_EQ(publication->mask, 0x80u);
}

TEST_F(Ps3ExternalTest, ATopicAskedForWhileTheAdaptorConnectsIsAskedOfItOnceItIsThere) {
  m_adaptor.state = Sockit2me_Base::Connecting;
  ps3Publisher *wrapper = m_manager.AddExternalPublisher(&m_adaptor);
  // Nobody is connected yet, so no request can go out. The topic is still created and remembers
  // the bits, which the state change below turns into a request.
  m_manager.Subscribe("MSFT", 0x80);
  EXPECT_TRUE(m_adaptor.calls.empty());
  m_adaptor.state = Sockit2me_Base::Connected;
  m_manager.OnStateChange(&m_adaptor);
  EXPECT_EQ(std::count(m_adaptor.calls.begin(), m_adaptor.calls.end(), "sub MSFT,128"), 1);
  EXPECT_NE(m_manager.FindTopic("MSFT")->FindPublication(wrapper), nullptr);
}

TEST_F(Ps3ExternalTest, UnknownAndRemovedAdaptorsAreIgnored) {
  // An adaptor the manager was never given; a report from it or from null must not reach the
  // master.
  FakeAdaptor stranger;
  m_manager.OnStateChange(&stranger);
  m_manager.OnStateChange(nullptr);
  EXPECT_TRUE(m_master.states.empty());
  EXPECT_EQ(m_manager.AddExternalPublisher(nullptr), nullptr);
  EXPECT_EQ(m_manager.RemoveExternalPublisher(&stranger), nullptr);

  ps3Publisher *wrapper = m_manager.AddExternalPublisher(&m_adaptor);
  ASSERT_EQ(0, m_manager.Subscribe("IBM", 0x80));
  // The manager gives the wrapper back instead of destroying it, so the test decides when it ends.
  std::unique_ptr<ps3Publisher> removed = m_manager.RemoveExternalPublisher(&m_adaptor);
  ASSERT_EQ(removed.get(), wrapper);
  EXPECT_EQ(m_manager.FindSession("adaptor"), nullptr);
  // The wrapper still exists at this point but is out of the manager's list, so the report finds
  // no match and is only logged.
  m_manager.OnStateChange(&m_adaptor);
  EXPECT_TRUE(m_master.states.empty());
  // Dropping the wrapper takes its publications off the topics.
  removed.reset();
  EXPECT_EQ(m_manager.FindTopic("IBM")->FindPublication(wrapper), nullptr);
  // With no publisher left, this only sets the topic's requested mask to 0.
  m_manager.UnsubscribeTopic("IBM");
}

} // namespace
} // namespace dov

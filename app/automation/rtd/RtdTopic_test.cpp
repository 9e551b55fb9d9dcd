/*
 * Checks how collections turn keys into slots, reuse cleared ones and re-key renamed ones, and how
 * single topics count references, build paths and behave without a manager. The tests use
 * TestValueTopic, whose one data property is "Value", mostly in a collection under an Owner. No
 * topic here has a manager, because the topmost one has no parent to ask, so sequence numbers stay
 * at 0.
 */
#include "app/automation/rtd/RtdTopic.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/testing/RtdFakes.h"

namespace qel::rtd {
namespace {

// An owner with one collection of the test kind.
class Owner : public TestValueTopic {
public:
  // The collection only stores the reference to its owner here; topics are made later, on the
  // first look-up.
  Owner() : TestValueTopic("owner", nullptr, 0), topics(*this, "m_Orders", TopicFactory<TestValueTopic>()) {}
  RTD_TopicCollection topics;
};

TEST(RtdTopicCollection, NumberedKeysMakeSlotsUpToTheirNumber) {
  Owner owner;
  RTD_Topic *third = owner.topics.FindOrAddTopic("3");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(owner.topics.GetSize(), 3);
  EXPECT_EQ(third->GetIndex(), 3);
  EXPECT_TRUE(third->IsFree());
  EXPECT_EQ(third->GetDisplayName(), "#3");
  EXPECT_EQ(third->GetParent(), &owner);
  // A leading zero is the same number; a smaller number finds its slot.
  EXPECT_EQ(owner.topics.FindOrAddTopic("03"), third);
  EXPECT_EQ(owner.topics.FindOrAddTopic("1"), owner.topics.At(1));
  EXPECT_EQ(owner.topics.GetSize(), 3);
}

TEST(RtdTopicCollection, KeysThatAreNoSlot) {
  struct Case {
    const char *key;
    bool found;
    const char *name; // of the topic found
  };
  const Case cases[] = {
      {"0", false, ""},         {"00", false, ""},
      {"10000", true, "10000"}, {"123456789012345678901234567890", true, "123456789012345678901234567890"},
      {"IBM", true, "IBM"},     {"ibm", true, "ibm"},
  };
  for (const Case &c : cases) {
    // A fresh owner for each key, so that a topic found is the first slot and has index 1.
    Owner owner;
    RTD_Topic *topic = owner.topics.FindOrAddTopic(c.key);
    EXPECT_EQ(topic != nullptr, c.found) << c.key;
    if (topic) {
      EXPECT_EQ(topic->GetName(), c.name) << c.key;
      EXPECT_EQ(topic->GetIndex(), 1) << c.key;
      EXPECT_EQ(owner.topics.FindTopic(c.key), topic) << c.key;
    }
  }
}

TEST(RtdTopicCollection, NamesMatchExactlyAndTheEmptyKeyIsTheDefaultTopic) {
  Owner owner;
  RTD_Topic *upper = owner.topics.FindOrAddTopic("IBM");
  RTD_Topic *lower = owner.topics.FindOrAddTopic("ibm");
  EXPECT_NE(upper, lower);
  EXPECT_EQ(owner.topics.FindOrAddTopic("IBM"), upper);
  RTD_Topic *fallback = owner.topics.FindOrAddTopic("");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetIndex(), 0);
  // Nameless, but its index of 0 keeps it from being handed to a new name.
  EXPECT_FALSE(fallback->IsFree());
  EXPECT_EQ(owner.topics.FindOrAddTopic(""), fallback);
  EXPECT_EQ(owner.topics.FindTopic(""), fallback);
  EXPECT_EQ(owner.topics.GetSize(), 2); // the default topic is no slot
}

TEST(RtdTopicCollection, AClearedTopicIsReusedByTheNextNewName) {
  Owner owner;
  RTD_Topic *ibm = owner.topics.FindOrAddTopic("IBM");
  RTD_Topic *msft = owner.topics.FindOrAddTopic("MSFT");
  ibm->AddRef();
  msft->AddRef();
  // The owner still holds the count from MSFT, so only the IBM topic clears.
  EXPECT_EQ(ibm->Release(), 0);
  EXPECT_TRUE(ibm->IsFree());
  // The old name still leads to the slot until another name takes it.
  EXPECT_EQ(owner.topics.FindOrAddTopic("IBM"), ibm);
  // Slot 1 has no name, so it is taken before anything is appended, and its "IBM" key goes with
  // the change.
  RTD_Topic *orcl = owner.topics.FindOrAddTopic("ORCL");
  EXPECT_EQ(orcl, ibm);
  EXPECT_EQ(orcl->GetName(), "ORCL");
  EXPECT_EQ(owner.topics.FindTopic("IBM"), nullptr);
  EXPECT_EQ(owner.topics.FindTopic("ORCL"), orcl);
  EXPECT_EQ(owner.topics.GetSize(), 2);
  // Still in use: not reused.
  EXPECT_EQ(owner.topics.FindOrAddTopic("MSFT"), msft);
  // Slots 1 (ORCL) and 2 (MSFT) both have names, so a third is appended.
  EXPECT_EQ(owner.topics.FindOrAddTopic("AAPL")->GetIndex(), 3);
}

TEST(RtdTopicCollection, ANamedSlotIsFoundByItsNumberAndARenameKeepsAnExistingName) {
  Owner owner;
  RTD_Topic *slot = owner.topics.FindOrAddTopic("2");
  slot->SetName("ORD-7");
  // SetName changes the topic alone; this call is what makes "ORD-7" findable.
  owner.topics.RenameTopic(*slot);
  EXPECT_EQ(owner.topics.FindOrAddTopic("2"), slot);
  EXPECT_EQ(owner.topics.FindTopic("ORD-7"), slot);
  // Another slot given the same name does not take the entry.
  RTD_Topic *first = owner.topics.At(1);
  first->SetName("ORD-7");
  owner.topics.RenameTopic(*first);
  EXPECT_EQ(owner.topics.FindTopic("ORD-7"), slot);
  first->SetName("ORD-8");
  // Slot 1 never owned the "ORD-7" entry, so taking a new name must not remove it.
  owner.topics.RenameTopic(*first);
  EXPECT_EQ(owner.topics.FindTopic("ORD-8"), first);
  EXPECT_EQ(owner.topics.FindTopic("ORD-7"), slot);
}

TEST(RtdTopicCollection, WithoutAKindNothingIsMade) {
  TestValueTopic owner("owner", nullptr, 0);
  RTD_TopicCollection none(owner, "m_Arbs", nullptr);
  EXPECT_EQ(none.FindOrAddTopic("A1"), nullptr);
  // The first slot cannot be made, so filling up to 4 stops at once.
  EXPECT_EQ(none.FindOrAddTopic("4"), nullptr);
  EXPECT_EQ(none.FindOrAddTopic(""), nullptr);
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(none.FindOrAddLeafTopic({"A1"}, 0), nullptr);
}

TEST(RtdTopic, ReferencesReachEveryAncestorAndTheLastReleaseClears) {
  Owner owner;
  // The collection's factory makes only TestValueTopic, which is what allows the static_cast.
  auto *child = static_cast<TestValueTopic *>(owner.topics.FindOrAddTopic("IBM"));
  EXPECT_EQ(child->AddRef(), 1);
  EXPECT_EQ(child->AddRef(), 2);
  EXPECT_EQ(owner.GetRefCount(), 2);
  EXPECT_EQ(child->Release(), 1);
  EXPECT_EQ(child->clears, 0);
  EXPECT_EQ(child->Release(), 0);
  EXPECT_EQ(child->clears, 1);
  // The owner's count came only from this child, so it reaches 0 in the same Release.
  EXPECT_EQ(owner.clears, 1);
  EXPECT_EQ(owner.GetRefCount(), 0);
  EXPECT_EQ(child->GetName(), "");
}

TEST(RtdTopic, PathNamesAndProperties) {
  Owner owner;
  RTD_Topic *child = owner.topics.FindOrAddTopic("IBM");
  EXPECT_EQ(child->GetPath(), "\\owner\\IBM(1)");
  // IBM holds slot 1, so asking for "4" appends slots 2, 3 and 4, all unnamed.
  EXPECT_EQ(owner.topics.FindOrAddTopic("4")->GetPath(), "\\owner\\(4)");
  EXPECT_EQ(child->GetPropNameList(), "Value, ?");
  EXPECT_EQ(child->GetSchema(1), "\tIBM\r\n\t\t'Value'\r\n");
  // A long name is left out of the path; it takes the first free slot.
  RTD_Topic *longName = owner.topics.FindOrAddTopic(std::string(497, 'x'));
  // "\owner\" has 7 characters and the name 497; 504 is over 496, so only the index remains.
  EXPECT_EQ(longName->GetPath(), "\\owner\\(2)");
  // The base leaf rule: this topic for one of its property names.
  TestValueTopic plain("p", nullptr, 0);
  // The qualified call reaches the base version; the test kind's override returns itself for any
  // text.
  EXPECT_EQ(plain.RTD_Topic::FindOrAddLeafTopic({"value"}, 0), &plain);
  EXPECT_EQ(plain.RTD_Topic::FindOrAddLeafTopic({"Nope"}, 0), nullptr);
  EXPECT_EQ(plain.RTD_Topic::FindOrAddLeafTopic({"Value"}, 1), nullptr);
  EXPECT_EQ(plain.RTD_Topic::FindOrAddLeafTopic({"Value"}, -1), nullptr);
}

TEST(RtdTopic, WithoutAManagerNoSequenceNumberIsTaken) {
  TestValueTopic topic("t", nullptr, 0);
  topic.SetValue(3);
  // SetValue asked for a new number, but without a manager the old 0 is kept.
  EXPECT_EQ(topic.GetPropSeqNum(-2), 0);
  EXPECT_EQ(topic.TakeSeqNum(7), 7);
  EXPECT_EQ(topic.GetSecurityBySymbol("IBM"), nullptr);
}

} // namespace
} // namespace qel::rtd

#include "tools/peers/router/RouterDayBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel::tools {
namespace {

// A day of messages alike in form, as a router's are, with an empty one, a
// long one and a message longer than a whole block among them.
std::vector<std::string> Day(size_t count) {
  std::vector<std::string> day;
  for (size_t i = 0; i < count; ++i) {
    std::string message = "ORDERS RTR " + std::to_string(i + 1) + " X 121926 100000\n<DOVFIX 35=\"8\" 11=\"AB-" +
                          std::to_string(i * 7 % 1000) + "\"/>";
    if (i == 5)
      message.clear();
    if (i == 700)
      message.assign(200'000, 'z');
    if (i == 701)
      message += std::string(5'000, static_cast<char>('a' + i % 26));
    day.push_back(std::move(message));
  }
  return day;
}

TEST(RouterDayBookTest, EveryMessageReadsBackAsPublishedWhereverItIsKept) {
  const std::vector<std::string> day = Day(3'000);
  RouterDayBook book;
  for (size_t i = 0; i < day.size(); ++i) {
    book.push_back(day[i]);
    ASSERT_EQ(book.size(), i + 1);
    ASSERT_EQ(book[i], day[i]) << "just published: " << i;
  }
  // Forward, as a station resent from the first, and backward, block after
  // block.
  for (size_t i = 0; i < day.size(); ++i)
    ASSERT_EQ(book[i], day[i]) << i;
  for (size_t i = day.size(); i-- > 0;)
    ASSERT_EQ(book[i], day[i]) << i;
  size_t at = 0;
  for (const std::string &message : book)
    ASSERT_EQ(message, day[at++]);
  EXPECT_EQ(at, day.size());
}

TEST(RouterDayBookTest, CopiesAreWholeAndIndependent) {
  const std::vector<std::string> day = Day(2'000);
  RouterDayBook book;
  for (const std::string &message : day)
    book.push_back(message);
  ASSERT_EQ(book[10], day[10]); // a sealed block inflated in the original
  RouterDayBook copy = book;
  copy.push_back("later");
  RouterDayBook assigned;
  assigned.push_back("before");
  assigned = book;
  ASSERT_EQ(copy.size(), day.size() + 1);
  ASSERT_EQ(book.size(), day.size());
  ASSERT_EQ(assigned.size(), day.size());
  for (size_t i = 0; i < day.size(); i += 97) {
    EXPECT_EQ(copy[i], day[i]) << i;
    EXPECT_EQ(assigned[i], day[i]) << i;
  }
  EXPECT_EQ(copy[day.size()], "later");
  EXPECT_TRUE(RouterDayBook().empty());
}

} // namespace
} // namespace qel::tools

/*
 * Runs one thread that applies two alternating payloads to an account while the test thread keeps
 * reading single values from it. Both payloads set the same values to different contents, so a
 * read must match one or the other exactly. The helpers build the payloads from the inside out:
 * coded values, then position entries, then length-prefixed sections.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov {
namespace {

std::string Section(int code, const std::string &content) {
  std::string out(1, static_cast<char>(code));
  return AppendLengthPrefixed(out, content);
}

std::string Values(const std::string &content) { return Section(kTarv6ValuesSection, content); }

std::string Coded(int code) { return std::string(1, static_cast<char>(code)); }

std::string Int64(int code, int64_t v) {
  std::string s = Coded(code);
  return AppendInt64Value(s, v);
}
std::string Number(int code, double v) {
  std::string s = Coded(code);
  return AppendNumberValue(s, v);
}
std::string Text(int code, const std::string &v) {
  std::string s = Coded(code);
  return AppendLengthPrefixed(s, v);
}
std::string PositionEntry(const std::string &symbol, const std::string &values) {
  std::string s = Coded(1);
  AppendLengthPrefixed(s, symbol);
  return s + values;
}

// The credit check reads single values on its thread while payloads apply on
// the worker's: each value is seen whole.
TEST(Tarv6AccountThreadsTest, ReaderSeesWholeValuesDuringApply) {
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  // The texts differ in length as well as letter, so a half-written one would match neither.
  const std::string a =
      Values(Text(128, std::string(300, 'a')) + Number(102, 1.5)) + Section(0, PositionEntry("IBM", Int64(2, 1)));
  const std::string b =
      Values(Text(128, std::string(40, 'b')) + Number(102, 2.5)) + Section(0, PositionEntry("IBM", Int64(2, 2)));
  // Applied before the worker starts, so the first read already finds IBM and known values.
  ASSERT_TRUE(account.Apply(a, counter.Next()).ok);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // Starts with b because the record holds a, so each pass really changes the values.
    for (int i = 0; i < 2000; ++i)
      account.Apply(i % 2 ? a : b, counter.Next());
    done = true;
  });
  int reads = 0;
  // The second condition forces at least one read even if the worker finishes first.
  while (!done || reads == 0) {
    const std::string text = account.ConcentrationText();
    ASSERT_TRUE(text == std::string(300, 'a') || text == std::string(40, 'b'));
    const double gross = account.GrossInclOpen();
    ASSERT_TRUE(gross == 1.5 || gross == 2.5);
    const CTarv6PositionData *p = account.Positions().Find("IBM");
    ASSERT_NE(nullptr, p);
    const int64_t q = p->StartQuantity();
    ASSERT_TRUE(q == 1 || q == 2);
    ++reads;
  }
  worker.join();
}

} // namespace
} // namespace dov

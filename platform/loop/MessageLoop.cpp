#include "platform/loop/MessageLoop.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<MessageLoop *> g_loop{nullptr};
} // namespace

MessageLoop *GetLoop() { return g_loop.load(std::memory_order_acquire); }

void SetLoop(MessageLoop *loop) { g_loop.store(loop, std::memory_order_release); }

void ClearLoop(MessageLoop *loop) {
  MessageLoop *expected = loop;
  g_loop.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

} // namespace plat

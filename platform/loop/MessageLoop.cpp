#include "platform/loop/MessageLoop.h"
#include "platform/loop/HandlerRuns.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<MessageLoop *> g_loop{nullptr};
std::atomic<uint64_t> g_handlerRuns{0};
} // namespace

MessageLoop *GetLoop() { return g_loop.load(std::memory_order_acquire); }

void SetLoop(MessageLoop *loop) { g_loop.store(loop, std::memory_order_release); }

void ClearLoop(MessageLoop *loop) {
  MessageLoop *expected = loop;
  g_loop.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

uint64_t HandlerRunCount() { return g_handlerRuns.load(std::memory_order_acquire); }

void CountHandlerRun() { g_handlerRuns.fetch_add(1, std::memory_order_acq_rel); }

} // namespace plat

#include "libdov/pubsub/common/ServingSessions.h"

#include <cstdio>

#include "libdov/pubsub/common/ServingSession.h"
#include "platform/core/Clock.h"

namespace dov {

std::string ServingSessionKey(const std::string &host, long port) {
  char key[320];
  std::snprintf(key, sizeof key, "%.300s_%ld", host.c_str(), port);
  return key;
}

double NewYorkSecondsOfDay() {
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  return ny.wHour * 3600.0 + ny.wMinute * 60.0 + ny.wSecond + ny.wMilliseconds / 1000.0;
}

int64_t ServingNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

} // namespace dov

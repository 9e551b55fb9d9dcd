#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include "app/tools/testing/VwapStrategyTest.h"

namespace qel {
namespace {

using testing_vwap::VwapStrategyTest;

} // namespace
} // namespace qel

// Tests of StrategyManagerAuto.
#include <gtest/gtest.h>

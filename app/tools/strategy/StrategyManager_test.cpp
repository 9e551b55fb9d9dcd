// Tests of StrategyManager.
#include <gtest/gtest.h>

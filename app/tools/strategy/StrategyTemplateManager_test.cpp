// Tests of StrategyTemplateManager.
#include <gtest/gtest.h>

// Tests of StrategiesModule.
#include <gtest/gtest.h>

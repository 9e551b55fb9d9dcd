// Tests of Strategy_TimeAndSales.
#include <gtest/gtest.h>

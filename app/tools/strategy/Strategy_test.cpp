// Tests of Strategy.
#include <gtest/gtest.h>

// Tests of Strategy_MaxShow.
#include <gtest/gtest.h>

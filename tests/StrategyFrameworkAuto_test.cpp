// The strategy engine in a document on the local peers.
#include <gtest/gtest.h>

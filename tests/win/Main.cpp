// The window tests' entry: the window elements are readied once, before any
// test makes one, as the program's own entry does.
#include <gtest/gtest.h>

#include "runtime/Win.h"

int main(int argc, char** argv) {
    InitWindowElements();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once

// The widget tests of the kit need one QApplication for the whole run
// (offscreen under ctest); gtest_main owns main, so a global environment
// makes it before the first test.

#include "QtTestApplication.h"

inline ::testing::Environment* const kitAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

#pragma once
// Checks that an action raises the program's error with exactly the given message.
#include <gtest/gtest.h>

#include <string>

#include "sys/program_error.h"

namespace sonaro::testing {

template <typename Action>
void ExpectProgramError(Action&& action, const std::wstring& message) {
    try {
        action();
        ADD_FAILURE() << "no error was raised";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

}  // namespace sonaro::testing

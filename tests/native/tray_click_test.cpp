#include <gtest/gtest.h>

#include "ui/ui_rules.h"

namespace sonaro {
namespace {

constexpr TrayClick N = TrayClick::Nothing;

// What each mode does with the six mouse messages is checked through the window, where the
// click action then runs; here the values the shell may send besides them.
TEST(TrayClickDispatch, OtherMouseMessagesAreIgnoredInBothModes) {
    // Middle and extra buttons, wheel, and non-mouse values.
    for (const uint32_t message : {0u, 0x0200u, 0x0206u, 0x0207u, 0x0208u, 0x0209u, 0x020Au, 0x020Bu, 0x0400u,
                                   0x10204u}) {
        for (const int mode : {0, 1, -1}) {
            EXPECT_EQ(DecideTrayClick(mode, message), N) << "mode " << mode << ", mouse message " << message;
        }
    }
}

}  // namespace
}  // namespace sonaro

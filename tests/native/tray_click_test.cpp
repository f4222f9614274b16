#include <gtest/gtest.h>

#include "ui/ui_rules.h"

namespace sonaro {
namespace {

constexpr TrayClick N = TrayClick::Nothing;
constexpr TrayClick A = TrayClick::RunAction;
constexpr TrayClick M = TrayClick::OpenMenu;

// Click mode (RadioGroup1's index: 0 double click, 1 single click, -1 none chosen) against
// the mouse message the shell reports: 512 move, 513 left down, 514 left up, 515 left double
// click, 516 right down, 517 right up.
TEST(TrayClickDispatch, ModeAgainstMouseMessage) {
    const struct {
        int mode;
        TrayClick for512, for513, for514, for515, for516, for517;
    } cases[] = {
        {0, N, N, N, A, M, N},   // double click: a single press does nothing
        {1, N, A, N, N, M, N},   // single click: the double click that follows is ignored
        {-1, N, A, N, N, M, N},  // nothing chosen behaves as single click
        {2, N, A, N, N, M, N},   // any index but 0 is single click
    };
    for (const auto& c : cases) {
        const TrayClick expected[] = {c.for512, c.for513, c.for514, c.for515, c.for516, c.for517};
        for (uint32_t message = 512; message <= 517; ++message) {
            EXPECT_EQ(DecideTrayClick(c.mode, message), expected[message - 512])
                << "mode " << c.mode << ", mouse message " << message;
        }
    }
}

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

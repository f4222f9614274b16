#include <gtest/gtest.h>

#include "ui/osd_rules.h"

#include "ui/language_tables.h"

namespace sonaro {
namespace {

TEST(LevelBands, EdgesOnTheMixerScale) {
    const struct {
        bool soundOn;
        uint32_t volume, max;
        LevelBand band;
    } cases[] = {
        {true, 0, 65535, LevelBand::Zero},
        {true, 1, 65535, LevelBand::Low},
        {true, 21626, 65535, LevelBand::Low},      // 100 * v = 2162600 <= 33 * max = 2162655
        {true, 21627, 65535, LevelBand::Middle},   // one more is past a third
        {true, 43253, 65535, LevelBand::Middle},   // 4325300 <= 66 * max = 4325310
        {true, 43254, 65535, LevelBand::High},
        {true, 65535, 65535, LevelBand::High},
        {true, 33, 100, LevelBand::Low},           // exactly a third and two thirds belong below
        {true, 34, 100, LevelBand::Middle},
        {true, 66, 100, LevelBand::Middle},
        {true, 67, 100, LevelBand::High},
        {true, 70000, 65535, LevelBand::High},     // beyond the top
        {true, 5, 0, LevelBand::High},             // no scale at all
        {true, 0, 0, LevelBand::Zero},
        {false, 0, 65535, LevelBand::Muted},       // muted whatever the level
        {false, 65535, 65535, LevelBand::Muted},
        {true, 0xFFFFFFFF, 0xFFFFFFFF, LevelBand::High},  // no overflow in the products
        {true, 0x7FFFFFFF, 0xFFFFFFFF, LevelBand::Middle},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandForLevel(c.soundOn, c.volume, c.max), c.band)
            << "on " << c.soundOn << ", volume " << c.volume << " of " << c.max;
    }
}

TEST(LevelBands, OneStepAtATimeCrossesEachEdgeOnce) {
    // Steps of 1 % across the whole scale: the band only ever rises, through each band in turn.
    LevelBand last = BandForLevel(true, 0, 65535);
    int changes = 0;
    for (uint32_t v = 655; v <= 65535; v += 655) {
        const LevelBand band = BandForLevel(true, v, 65535);
        EXPECT_GE(band, last) << v;
        if (band != last) ++changes;
        last = band;
    }
    EXPECT_EQ(changes, 3);
}

TEST(OsdScaling, DesignLengthsRoundToThePixel) {
    EXPECT_EQ(ScaledForDpi(240, 96), 240);
    EXPECT_EQ(ScaledForDpi(240, 192), 480);
    EXPECT_EQ(ScaledForDpi(7, 144), 11);  // 10.5 rounds up
    EXPECT_EQ(ScaledForDpi(5, 120), 6);   // 6.25
    EXPECT_EQ(ScaledForDpi(10, 0), 10);   // an unknown scaling counts as 100 %
    EXPECT_EQ(ScaledForDpi(-7, 144), -11);
}

TEST(OsdLayout, CentredNearTheBottomOfTheWorkArea) {
    const struct {
        int left, top, right, bottom, dpi;
    } monitors[] = {
        {0, 0, 1920, 1040, 96},
        {0, 0, 3840, 2080, 192},
        {-1280, 0, 0, 984, 96},        // a monitor left of the primary one
        {1920, -300, 3360, 600, 144},  // above and right
    };
    for (const auto& m : monitors) {
        for (const bool withName : {false, true}) {
            const OsdLayout l = LayoutOsd(m.left, m.top, m.right, m.bottom, m.dpi, withName);
            const PanelRect& p = l.panel;
            const int leftGap = p.left - m.left, rightGap = m.right - (p.left + p.width);
            EXPECT_LE(std::abs(leftGap - rightGap), 1) << m.left << " " << m.dpi;
            EXPECT_GE(p.top, m.top);
            EXPECT_LT(p.top + p.height, m.bottom);
            // Near the bottom: in the lower fifth of the work area.
            EXPECT_GT(p.top + p.height, m.bottom - (m.bottom - m.top) / 5) << m.left << " " << m.dpi;
            EXPECT_EQ(p.width, ScaledForDpi(240, m.dpi));
        }
    }
}

// The parts lie inside the panel, clear of the rounded corners, and apart from each other.
bool Inside(const PanelRect& part, const OsdLayout& l) {
    return part.left >= l.corner / 2 && part.top >= 0 && part.left + part.width <= l.panel.width - l.corner / 2 &&
           part.top + part.height <= l.panel.height;
}
bool Apart(const PanelRect& a, const PanelRect& b) {
    return a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
           b.top + b.height <= a.top;
}

TEST(OsdLayout, PartsScaleWithTheMonitorAndDoNotOverlap) {
    for (const int dpi : {96, 120, 144, 168, 192, 288}) {
        for (const bool withName : {false, true}) {
            const OsdLayout l = LayoutOsd(0, 0, 4000, 3000, dpi, withName);
            const std::string where = std::to_string(dpi) + (withName ? " with a name" : "");
            EXPECT_TRUE(Inside(l.picture, l)) << where;
            EXPECT_TRUE(Inside(l.bar, l)) << where;
            EXPECT_TRUE(Inside(l.figure, l)) << where;
            EXPECT_TRUE(Apart(l.picture, l.bar)) << where;
            EXPECT_TRUE(Apart(l.bar, l.figure)) << where;
            EXPECT_TRUE(Apart(l.picture, l.figure)) << where;
            EXPECT_EQ(l.picture.width, ScaledForDpi(32, dpi)) << where;
            EXPECT_GT(l.bar.width, l.picture.width * 2) << where;
            // The gaps between the parts: 12 design pixels after the picture, half of that before
            // the figure, whose digits are right-aligned and bring their own room.
            EXPECT_EQ(l.bar.left - (l.picture.left + l.picture.width), ScaledForDpi(12, dpi)) << where;
            EXPECT_EQ(l.figure.left - (l.bar.left + l.bar.width), ScaledForDpi(12, dpi) / 2) << where;
            if (withName) {
                EXPECT_TRUE(Inside(l.name, l)) << where;
                EXPECT_TRUE(Apart(l.name, l.picture) && Apart(l.name, l.bar) && Apart(l.name, l.figure)) << where;
                EXPECT_GT(l.panel.height, LayoutOsd(0, 0, 4000, 3000, dpi, false).panel.height) << where;
            } else {
                EXPECT_EQ(l.name.height, 0) << where;
            }
        }
    }
}

TEST(OsdLayout, AWorkAreaTooLowForThePanelKeepsItsTopEdge) {
    const OsdLayout l = LayoutOsd(0, 100, 800, 150, 96, true);
    EXPECT_EQ(l.panel.top, 100);
}

TEST(OsdBar, TheFillFollowsTheLevel) {
    EXPECT_EQ(BarFill(100, 0, 65535), 0);
    EXPECT_EQ(BarFill(100, 65535, 65535), 100);
    EXPECT_EQ(BarFill(100, 32767, 65535), 49);  // whole pixels, rounded down
    EXPECT_EQ(BarFill(100, 32768, 65535), 50);
    EXPECT_EQ(BarFill(100, 655, 65535), 0);
    EXPECT_EQ(BarFill(100, 656, 65535), 1);
    EXPECT_EQ(BarFill(100, 70000, 65535), 100);
    EXPECT_EQ(BarFill(100, 10, 0), 0);  // no scale
    EXPECT_EQ(BarFill(0, 10, 65535), 0);
    EXPECT_EQ(BarFill(232, 0xFFFFFFFF, 0xFFFFFFFF), 232);
}

TEST(OsdFade, HoldsThenFadesOutAndIsGoneWithinTwoSeconds) {
    EXPECT_EQ(OsdOpacityAfter(0), kOsdOpacity);
    EXPECT_EQ(OsdOpacityAfter(kOsdHoldMs - 1), kOsdOpacity);
    EXPECT_EQ(OsdOpacityAfter(kOsdHoldMs), kOsdOpacity);  // the fade starts here
    EXPECT_LT(OsdOpacityAfter(kOsdHoldMs + kOsdFrameMs), kOsdOpacity);  // visibly less after one frame
    EXPECT_GT(OsdOpacityAfter(kOsdHoldMs + kOsdFadeMs - 1), 0);
    EXPECT_EQ(OsdOpacityAfter(kOsdHoldMs + kOsdFadeMs), 0);
    EXPECT_EQ(OsdOpacityAfter(0xFFFFFFFF), 0);
    // Fading only ever goes down.
    for (uint32_t t = kOsdHoldMs; t < kOsdHoldMs + kOsdFadeMs; ++t) {
        EXPECT_GE(OsdOpacityAfter(t), OsdOpacityAfter(t + 1)) << t;
    }
    EXPECT_GE(kOsdHoldMs + kOsdFadeMs, 1300u);
    EXPECT_LE(kOsdHoldMs + kOsdFadeMs, 1800u);
}

TEST(OsdFade, TheTimerWakesOnceForTheHoldThenForEachFrameOfTheFade) {
    EXPECT_EQ(OsdNextTickAfter(0), kOsdHoldMs);
    EXPECT_EQ(OsdNextTickAfter(1000), kOsdHoldMs - 1000);
    EXPECT_EQ(OsdNextTickAfter(kOsdHoldMs), kOsdFrameMs);
    EXPECT_EQ(OsdNextTickAfter(kOsdHoldMs + kOsdFadeMs - 5), 5u);
    EXPECT_EQ(OsdNextTickAfter(kOsdHoldMs + kOsdFadeMs), 0u);
    EXPECT_EQ(OsdNextTickAfter(0xFFFFFFFF), 0u);
    // Following the ticks from a command ends in a bounded number of wakes.
    uint32_t t = 0;
    int wakes = 0;
    while (const uint32_t next = OsdNextTickAfter(t)) {
        t += next;
        ++wakes;
    }
    EXPECT_EQ(t, kOsdHoldMs + kOsdFadeMs);
    EXPECT_LE(wakes, 1 + static_cast<int>(kOsdFadeMs / kOsdFrameMs) + 1);
}

TEST(OsdQuietStates, FullScreenDirect3DAndPresentationsAreLeftAlone) {
    // The values of QUERY_USER_NOTIFICATION_STATE.
    const struct {
        int state;
        bool allowed;
    } cases[] = {{1, true},  {2, true},  {3, false}, {4, false},
                 {5, true},  {6, true},  {7, true},  {0, true}};
    for (const auto& c : cases) EXPECT_EQ(OsdAllowedInState(c.state), c.allowed) << c.state;
}

}  // namespace
}  // namespace sonaro

namespace sonaro {
namespace {

// The name line over a level the limit held, in both built-in languages and a file's wording.
TEST(OsdLimitNote, TheLimitInPerCentInThePresentLanguage) {
    EXPECT_EQ(LimitNote(CaptionText(CaptionTarget::OsdLimit, Language::English), 50), L"Limit 50 %");
    EXPECT_EQ(LimitNote(CaptionText(CaptionTarget::OsdLimit, Language::Russian), 50), L"Предел 50 %");
    EXPECT_EQ(LimitNote(CaptionText(CaptionTarget::OsdLimit, Language::English), 1), L"Limit 1 %");
    EXPECT_EQ(LimitNote(L"Maximum %d %", 99), L"Maximum 99 %");
    EXPECT_EQ(LimitNote(L"上限 %d %", 8), L"上限 8 %");
}

}  // namespace
}  // namespace sonaro

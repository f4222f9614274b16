// The program's pictures as Windows loads them from the executable's resources: the same
// loudspeaker, light blue waves for sound on, a red prohibition sign for sound off.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../res/resource.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// One picture's colours, row by row: the pixel at (x, y) sits at index y * size + x, so at size 16
// the pixel (3, 2) is entry 35.
struct Pixels {
    int size;
    std::vector<COLORREF> rgb;  // drawn over white
    COLORREF At(int x, int y) const { return rgb[static_cast<size_t>(y * size + x)]; }
};

// Renders the icon at its own size into a screen-compatible memory bitmap that is first filled
// white, so transparent parts read back as white, then copies every pixel out with GetPixel.
Pixels Draw(HICON icon, int size) {
    Pixels p{size, {}};
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    // The previous bitmap is kept so it can be selected back before DeleteObject, because GDI does
    // not delete a bitmap still selected into a device context.
    const HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < size; ++y) {
        // Rows outer and columns inner, so the push order matches the index that At computes.
        for (int x = 0; x < size; ++x) p.rgb.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return p;
}

// The three channels lie within 24 of each other, and red lies between 41 and 199. That excludes
// the white background and black: RGB(128,130,125) passes, while RGB(255,255,255) fails on r <
// 200.
bool IsGrey(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::abs(r - g) < 24 && std::abs(g - b) < 24 && r < 200 && r > 40;
}
bool IsRed(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; }
// Blue must be above 170 and more than red by over 40, so white (difference 0) fails;
// RGB(100,180,230) passes.
bool IsLightBlue(COLORREF c) { return GetBValue(c) > 170 && GetBValue(c) > GetRValue(c) + 40; }

// How many pixels of a quadrant (0 left half, 1 lower right quarter) pass the test.
int Count(const Pixels& p, bool (*test)(COLORREF), int quadrant) {
    int n = 0;
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            // Quadrant 0 takes the left columns over the full height; any other value takes only
            // pixels with both x and y at least size / 2. At size 16 that is x and y in 8..15, 64
            // pixels.
            const bool in = quadrant == 0 ? x < p.size / 2 : (x >= p.size / 2 && y >= p.size / 2);
            if (in && test(p.At(x, y))) ++n;
        }
    }
    return n;
}

TEST(Pictures, SoundOnAndSoundOffShowTheSameSpeakerWithTheirSigns) {
    for (int size : {16, 20, 24, 32, 48, 64}) {
        const HICON on = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SOUND_ON), IMAGE_ICON, size, size, 0));
        const HICON off = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SOUND_OFF), IMAGE_ICON, size, size, 0));
        ASSERT_NE(on, nullptr) << size;
        ASSERT_NE(off, nullptr) << size;
        // GetIconInfo hands back new colour and mask bitmaps, which is why both are deleted below.
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(on, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmBitsPixel, 32) << "32-bit colour with alpha";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        const Pixels a = Draw(on, size), b = Draw(off, size);
        // The limits grow with the size. At 16 the test needs over 16 grey pixels on the left,
        // over 4 light blue and no red at the lower right for sound on, and over 8 red there for
        // sound off.
        EXPECT_GT(Count(a, IsGrey, 0), size) << "a grey loudspeaker at " << size;
        EXPECT_GT(Count(a, IsLightBlue, 1), size / 4) << "light blue waves at " << size;
        EXPECT_EQ(Count(a, IsRed, 1), 0) << size;
        EXPECT_GT(Count(b, IsRed, 1), size / 2) << "a red sign at " << size;
        EXPECT_GT(Count(b, IsGrey, 0), size) << size;
        // The same loudspeaker: the left halves agree.
        int same = 0, total = 0;
        for (int y = 0; y < size; ++y) {
            // Only the left third is compared, leaving room for the signs. At 48 that is 16
            // columns by 48 rows, 768 pixels.
            for (int x = 0; x < size / 3; ++x, ++total) same += a.At(x, y) == b.At(x, y) ? 1 : 0;
        }
        // Over 90 per cent must match, checked without division: for 768 pixels, same must reach
        // 692.
        EXPECT_GT(same * 10, total * 9) << size;
        DestroyIcon(on);
        DestroyIcon(off);
    }
}

TEST(Pictures, EnlargedSheetForPeople) {
    // Both pictures at 16 and 32 pixels, eight times enlarged, over white.
    constexpr int kScale = 8, kGap = 8;
    const int sizes[] = {16, 32};
    const int ids[] = {IDI_SOUND_ON, IDI_SOUND_OFF};
    // Four pictures side by side in the order on 16, on 32, off 16, off 32, starting at x = 8,
    // 144, 408 and 544. Each is followed by an 8-pixel gap, so the last ends exactly at the width
    // of 808; the height is 256 plus two gaps, 272.
    const int width = kGap + 2 * (16 + 32) * kScale + 4 * kGap, height = 32 * kScale + 2 * kGap;
    std::vector<COLORREF> sheet(static_cast<size_t>(width * height), RGB(255, 255, 255));
    int left = kGap;
    for (int id : ids) {
        for (int size : sizes) {
            const HICON icon = static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr);
            const Pixels p = Draw(icon, size);
            DestroyIcon(icon);
            for (int y = 0; y < size * kScale; ++y) {
                for (int x = 0; x < size * kScale; ++x) {
                    // Integer division repeats each source pixel over an 8 by 8 block below the
                    // top gap.
                    sheet[static_cast<size_t>((kGap + y) * width + left + x)] = p.At(x / kScale, y / kScale);
                }
            }
            left += size * kScale + kGap;
        }
    }
    EXPECT_TRUE(SaveBitmapFile(ArtifactPath(L"tray-pictures-16-32-enlarged.bmp"), width, height, sheet));
}

// The sizes an icon resource holds, as its directory lists them.
std::vector<int> EntrySizes(int id) {
#pragma pack(push, 2)
    // Packing at 2 keeps the header at 6 bytes and each entry at 14, with no padding before bytes,
    // as the directory stores them.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
    };
#pragma pack(pop)
    std::vector<int> sizes;
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    // An empty list when the group is absent; the test reports that as a failure for the picture.
    if (!found) return sizes;
    const auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, found)));
    if (!header) return sizes;
    // The entries follow the 6-byte header directly, count of them.
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    // A width byte can hold at most 255, so 0 stands for 256.
    for (WORD i = 0; i < header->count; ++i) sizes.push_back(entries[i].width ? entries[i].width : 256);
    return sizes;
}

// At 200 % the display shows its pictures at 64 pixels and the About window its own: drawn at
// that size, not stretched from a smaller one.
TEST(Pictures, TheDisplayAndAboutPicturesHaveEntriesFor200Percent) {
    const struct {
        int id;
        const char* name;
    } pictures[] = {
        {IDI_SOUND_ON, "sound on"},   {IDI_SOUND_OFF, "sound off"},     {IDI_LEVEL_ZERO, "level zero"},
        {IDI_LEVEL_LOW, "level low"}, {IDI_LEVEL_MIDDLE, "level middle"}, {IDI_MIC_OFF, "microphone off"},
        {IDI_MIC_ON, "microphone on"}, {IDI_ABOUT_INFO, "About: info"},  {IDI_ABOUT_AUTHOR, "About: author"},
        {IDI_ABOUT_MAIL, "About: mail"}, {IDI_ABOUT_HOME, "About: home"},
    };
    for (const auto& p : pictures) {
        const std::vector<int> sizes = EntrySizes(p.id);
        ASSERT_FALSE(sizes.empty()) << p.name;
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), 32), sizes.end()) << p.name;
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), 64), sizes.end()) << p.name << " has no 64-pixel entry";
    }
}

}  // namespace
}  // namespace sonaro::testing

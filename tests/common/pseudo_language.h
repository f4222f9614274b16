#pragma once
// A pseudo-language for testing layouts, made from the English texts the way Windows' own
// pseudo-locale (qps-ploc) makes its: every letter with an accent or a hook, the text in
// brackets and padded with " !!!" to about 40 % more, so that a caption that only just fits in
// English shows where a longer language would be cut. Blanks at the ends and the printf
// placeholders (%s, %d, %%) stay as they are. No Windows header: used by native and Windows tests.
#include <string>
#include <string_view>

namespace sonaro::testing {

inline wchar_t PseudoLetter(wchar_t c) {
    static constexpr std::wstring_view kPlain = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::wstring_view kAccented = L"àƀçđéƒĝĥíĵķĺɱñöþǫŕšţüṽŵẋýžÀƁÇĐÉƑĜĤÍĴĶĹṀÑÖÞǪŔŠŢÜṼŴẊÝŽ";
    static_assert(kPlain.size() == kAccented.size());
    const size_t at = kPlain.find(c);
    return at == std::wstring_view::npos ? c : kAccented[at];
}

inline std::wstring PseudoText(std::wstring_view english) {
    const size_t first = english.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) return std::wstring(english);
    const size_t last = english.find_last_not_of(L' ');
    const std::wstring_view lead = english.substr(0, first), trail = english.substr(last + 1);
    const std::wstring_view body = english.substr(first, last + 1 - first);
    std::wstring text = L"[";
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == L'%' && i + 1 < body.size()) {
            text += body[i];
            text += body[++i];  // a placeholder keeps its letter
        } else {
            text += PseudoLetter(body[i]);
        }
    }
    // About 40 % more in all, brackets included, in words of "!!!" that can wrap.
    const size_t wanted = body.size() + (body.size() * 2 + 4) / 5;
    while (text.size() + 1 < wanted) text += text.size() + 4 <= wanted ? L" !!!" : L"!";
    text += L"]";
    return std::wstring(lead) + text + std::wstring(trail);
}

}  // namespace sonaro::testing

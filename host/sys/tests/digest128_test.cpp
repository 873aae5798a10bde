// The 128-bit digest: the published MurmurHash3 x64-128 values, and the same digest however the text is cut.
#include "host/sys/digest128.h"

#include <gtest/gtest.h>

#include <string>

namespace host::sys {
namespace {

Digest128Value digestOf(std::string_view text) {
    Digest128 d;
    d.add(text);
    return d.value();
}

TEST(Digest128, GivesThePublishedMurmurHash3Values) {
    EXPECT_EQ(digestOf(""), (Digest128Value{0, 0}));
    // The value other implementations print as 6c1b07bc7bbc4be347939ac4a93c437a (bytes in order).
    EXPECT_EQ(digestOf("The quick brown fox jumps over the lazy dog"),
              (Digest128Value{0xe34bbc7bbc071b6cull, 0x7a433ca9c49a9347ull}));
}

TEST(Digest128, DoesNotDependOnHowTheTextIsCut) {
    // 40 bytes: two whole blocks and a tail, so every cut point falls before, inside and after a block.
    const std::string text = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVE";
    const Digest128Value whole = digestOf(text);
    for (std::size_t a = 0; a <= text.size(); ++a)
        for (std::size_t b = a; b <= text.size(); ++b) {
            Digest128 d;
            d.add(std::string_view(text).substr(0, a));
            d.add(std::string_view(text).substr(a, b - a));
            d.add(std::string_view(text).substr(b));
            ASSERT_EQ(d.value(), whole) << "cut at " << a << " and " << b;
        }
}

TEST(Digest128, TellsTextsOfTheSameLengthApart) {
    // One changed byte anywhere, a swapped pair, and a tail byte: the cases a drawing's "changed?" test meets.
    const std::string text(37, 'x');
    const Digest128Value base = digestOf(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = 'y';
        EXPECT_NE(digestOf(changed), base) << "byte " << i;
    }
    EXPECT_NE(digestOf("10.5\r\n20.5"), digestOf("20.5\r\n10.5"));
    EXPECT_NE(digestOf(std::string(16, '\0')), digestOf(std::string(17, '\0')));
}

}  // namespace
}  // namespace host::sys

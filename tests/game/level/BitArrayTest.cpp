// Packed bit arrays: word counts, bit placement (least significant first, bit 31 is the sign bit).

#include <gtest/gtest.h>

#include "game/level/BitArray32.h"
#include "game/level/BitArrayN.h"

namespace {

// Pins how bits are packed into signed 32-bit words. BitArrayN sizes its word list from a run-time
// length and ignores indices outside it, while BitArray32 holds one word and wraps its index. The
// tests write with Set and then read through both the index operator and Data(), so a wrong bit
// position shows up even when reads and writes agree.
TEST(BitArrayN, WordCountFollowsLength) {
    struct Case {
        int length;
        std::size_t words;
    };
    // The word count rounds up: 32 bits fill one word and the 33rd opens a second. A negative
    // length counts as zero.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{32, 1}, Case{33, 2}, Case{64, 2}, Case{-5, 0}}) {
        game::BitArrayN bits(c.length);
        EXPECT_EQ(bits.Data().size(), c.words) << "length " << c.length;
        EXPECT_EQ(bits.Length(), c.length < 0 ? 0 : c.length);
    }
}

TEST(BitArrayN, BitsLiveInTheirWordLeastSignificantFirst) {
    game::BitArrayN bits(40);
    bits.Set(0, true);
    bits.Set(31, true);
    bits.Set(33, true);
    // Bits 0 and 31 together make 0x80000001, a negative number as a signed word. Bit 33 is bit 1
    // of the second word, hence 2 below.
    EXPECT_EQ(bits.Data()[0], static_cast<std::int32_t>(0x80000001u));
    EXPECT_EQ(bits.Data()[1], 2);
    EXPECT_TRUE(bits[31]);
    EXPECT_FALSE(bits[32]);
    bits.Set(31, false);
    EXPECT_EQ(bits.Data()[0], 1);
    // Stored words read back as written, the sign bit included.
    game::BitArrayN stored(33, {-2147483648, 1});
    EXPECT_TRUE(stored[31]);
    EXPECT_TRUE(stored[32]);
    EXPECT_FALSE(stored[0]);
}

TEST(BitArrayN, IndexPastTheLastWordReadsClearAndWritesNothing) {
    game::BitArrayN bits(32);
    // Neither write may wrap into bit 0 or bit 31, so the word must still be 0 at the end.
    bits.Set(32, true);
    bits.Set(-1, true);
    EXPECT_FALSE(bits[32]);
    EXPECT_FALSE(bits[-1]);
    EXPECT_EQ(bits.Data()[0], 0);
}

TEST(BitArray32, IndexWrapsAtThirtyTwo) {
    game::BitArray32 flags(0);
    // 33 wraps to bit 1, so the word is 2; 63 wraps to bit 31, which is set in -1.
    flags.Set(33, true);
    EXPECT_TRUE(flags[1]);
    EXPECT_EQ(flags.Data(), 2);
    flags.Set(31, true);
    EXPECT_LT(flags.Data(), 0);
    EXPECT_TRUE(game::BitArray32(-1)[63]);
}

}  // namespace

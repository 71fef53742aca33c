/*
 * Checks the texts the game shows for numbers and the sharing of wait objects. Abbreviation and
 * decimal formatting are driven by tables of input and expected text, so a new case is one more
 * row. Those tests call static functions and need no world; the wait test runs on the game
 * fixture.
 */
#include "game/common/FunctionHelpers.h"

#include <gtest/gtest.h>

#include "tests/game/common/GameTestFixture.h"

namespace {

using game::FunctionHelpers;

struct AbbreviationCase {
    float input;
    const char* expected;
};

class AbbreviateNumberTest : public ::testing::TestWithParam<AbbreviationCase> {};

// Both functions must give the same text for each row.
TEST_P(AbbreviateNumberTest, GivesTheGameText) {
    EXPECT_EQ(FunctionHelpers::AbbreviateNumber(GetParam().input), GetParam().expected);
    EXPECT_EQ(FunctionHelpers::ToMoney(GetParam().input), GetParam().expected);
}

// The suffix is chosen before rounding, so 999.95 becomes "1000" and 999999 becomes "1000K". From
// 10000 up to a million the thousands are whole and halves go to the even number: 14.5 gives 14,
// 15.5 gives 16. Negative values do not take that path, so -15500 keeps its decimal.
INSTANTIATE_TEST_SUITE_P(
    Table, AbbreviateNumberTest,
    ::testing::Values(AbbreviationCase{999.f, "999"}, AbbreviationCase{999.95f, "1000"},
                      AbbreviationCase{1234.f, "1.2K"}, AbbreviationCase{9999.f, "10K"},
                      AbbreviationCase{10000.f, "10K"}, AbbreviationCase{14500.f, "14K"},
                      AbbreviationCase{15500.f, "16K"}, AbbreviationCase{999999.f, "1000K"},
                      AbbreviationCase{2500000.f, "2.5M"}, AbbreviationCase{-1500.f, "-1.5K"},
                      AbbreviationCase{-15500.f, "-15.5K"}, AbbreviationCase{0.f, "0"},
                      AbbreviationCase{0.04f, "0"}, AbbreviationCase{12.34f, "12.3"},
                      AbbreviationCase{7.f, "7"}, AbbreviationCase{1000.f, "1K"},
                      AbbreviationCase{1e15f, "1q"}, AbbreviationCase{2e18f, "2Q"},
                      AbbreviationCase{1.25f, "1.3"}, AbbreviationCase{3e9f, "3B"},
                      AbbreviationCase{4.5e12f, "4.5T"}));

// 3e38 divided by 1e18 is 3e20, which has 21 digits; with the Q that makes 22 characters. The
// leading digits alone are compared because a float holds about seven.
TEST(AbbreviateNumberHugeTest, QuotientPastTheIntRangeIsWrittenInFull) {
    const std::string s = FunctionHelpers::AbbreviateNumber(3e38f);
    EXPECT_EQ(s.size(), 22u);
    EXPECT_EQ(s.substr(0, 6), "300000");
    EXPECT_EQ(s.back(), 'Q');
}

struct FormatCase {
    float value;
    int decimals;
    const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, RoundsHalfAwayAndDropsTrailingZeros) {
    EXPECT_EQ(FunctionHelpers::FormatNumber(GetParam().value, GetParam().decimals),
              GetParam().expected);
}

// 0.125 is exact in binary, so it is a true half and rounds to 0.13. 99.99 rounds to 100.0 and
// loses the zero, and -0.04 rounds to zero and loses its minus sign.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatNumberTest,
                         ::testing::Values(FormatCase{2.f, 1, "2"}, FormatCase{2.5f, 1, "2.5"},
                                           FormatCase{0.125f, 2, "0.13"},
                                           FormatCase{1.5f, 2, "1.5"}, FormatCase{-0.04f, 1, "0"},
                                           FormatCase{99.99f, 1, "100"},
                                           FormatCase{0.05f, 1, "0.1"}));

TEST(FormatWholeTest, HalvesGoAwayFromZero) {
    // A half goes up to 3 here, unlike the whole thousands of AbbreviateNumber, where 14.5 becomes
    // 14.
    EXPECT_EQ(FunctionHelpers::FormatWhole(2.5f), "3");
    EXPECT_EQ(FunctionHelpers::FormatWhole(-2.5f), "-3");
    EXPECT_EQ(FunctionHelpers::FormatWhole(41.2f), "41");
}

class FunctionHelpersWorldTest : public gametest::GameFixture {};

TEST_F(FunctionHelpersWorldTest, GetWaitSharesOneObjectPerDuration) {
    const engine::WaitSeconds& a = FunctionHelpers::GetWait(0.5f);
    // Compares addresses, not values. The reference is read again after a second duration was
    // requested, so adding an entry must not move the earlier ones.
    EXPECT_EQ(&a, &FunctionHelpers::GetWait(0.5f));
    EXPECT_NE(&a, &FunctionHelpers::GetWait(0.25f));
    EXPECT_FLOAT_EQ(a.seconds, 0.5f);
}

}  // namespace

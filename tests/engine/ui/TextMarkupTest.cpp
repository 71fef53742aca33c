/*
 * Checks that sprite tags are split out of marked-up text: each table row pairs a source string
 * with the runs that Parse must return in order, and PlainText must keep only the text around the
 * tags.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextMarkup.h"

using engine::TextMarkup;
using Run = engine::TextMarkup::Run;
using Kind = engine::TextMarkup::Run::Kind;

namespace {

// A text run is expected to hold -1 where a sprite run holds its index.
Run T(std::string s) {
    return {Kind::Text, std::move(s), -1};
}
Run S(int i) {
    return {Kind::Sprite, {}, i};
}

struct Case {
    const char* source;
    std::vector<Run> runs;
};

TEST(TextMarkup, SplitsTextAndSpriteTags) {
    const Case cases[] = {
        {"<sprite=0> 1.2K", {S(0), T(" 1.2K")}},
        {"plain", {T("plain")}},
        {"", {}},
        {"a<sprite=12>b<sprite=3>", {T("a"), S(12), T("b"), S(3)}},
        {"<sprite index=2>", {S(2)}},
        {"<sprite=\"4\">x", {S(4), T("x")}},
        // Not tags: kept as typed, and merged into one run.
        {"<3 a<b <sprite=> <sprite=x> <sprite=1", {T("<3 a<b <sprite=> <sprite=x> <sprite=1")}},
        {"<<sprite=1>>", {T("<"), S(1), T(">")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(TextMarkup::Parse(c.source), c.runs);
    }
}

TEST(TextMarkup, PlainTextDropsTheTags) {
    EXPECT_EQ(TextMarkup::PlainText("<sprite=0> 250"), " 250");
}

}  // namespace

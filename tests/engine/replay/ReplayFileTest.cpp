// The replay file: what is written reads back exactly (frame times bit for bit), damage of every
// kind is refused with the line and the reason, and the closing line can be rewritten without
// touching the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "engine/replay/Replay.h"
#include "engine/replay/ReplayWriter.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = KeyValueStore::Entry;

using testsupport::ReadText;
using testsupport::WriteText;

// Copies the float's bytes into an integer of the same size, so a comparison sees the exact
// representation. Comparing the floats with == would take 0 and -0 as equal.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Builds the same values on each call, so a test can compare what it read with a fresh Header().
// The damage cases below also search the written text for pieces of it, such as the width 1170, so
// a value changed here may have to change there too.
ReplayHeader Header() {
    ReplayHeader h;
    h.version = Replay::kFormatVersion;
    h.build = "desktop";
    h.commit = "0123456789ab";
    h.assets = "fedcba9876543210";
    // Above 2147483647, the largest signed 32-bit integer, so a seed that passed through an int on
    // its way would not come back the same.
    h.seed = 4000000000u;
    h.screen = {1170, 2532, 3};
    Entry level{"Level", false, Entry::Type::Integer, 11, 0, ""};
    Entry money{"Money", true, Entry::Type::Real, 0, 1234.5678901234567, ""};
    // JSON has no number for infinity, so this entry survives only if the file gives it a form of
    // its own.
    Entry infinite{"Inf", true, Entry::Type::Real, 0, -std::numeric_limits<double>::infinity(), ""};
    Entry text{"\xC3\xA9t\xC3\xA9", false, Entry::Type::Text, 0, 0, "abc"};
    // The length is given because the bytes start with a zero: built from the literal alone, the
    // string would end there and be empty. The byte 0xff cannot occur in UTF-8, so the blob cannot
    // go into JSON text as it is.
    Entry blob{"Blob", true, Entry::Type::Blob, 0, 0, std::string("\0\xff\x01", 3)};
    h.save = {level, money, infinite, text, blob};
    h.commands = {"JumpToLevel=3", "AddMoney_5K"};
    h.recordedWith = {{"window", true}};
    return h;
}

InputEvent Pointer(InputEvent::Kind kind, float x, float y) {
    return {kind, {x, y}, Input::Key::None};
}
// The position stays at 0,0. The round trip compares positions for key events too, so reading one
// back must give exactly that.
InputEvent KeyEvent(InputEvent::Kind kind, Input::Key key) {
    return {kind, {0, 0}, key};
}

// Gives each test one path to work on. Recorded() writes the file there and also returns its text,
// so a test can alter the text and put it back at the same path.
class ReplayFileTest : public ::testing::Test {
protected:
    fs::path File() const { return _dir / "run.replay"; }
    // A file of a few frames and its closing line, as the recorder would leave it.
    std::string Recorded() {
        ReplayWriter writer;
        EXPECT_TRUE(writer.Open(File(), Header(), nullptr));
        writer.Frame(1.f / 60, nullptr, {}, {});
        writer.Frame(1.f / 60, nullptr, {Pointer(InputEvent::Kind::PointerDown, 10, 20)}, {});
        writer.Frame(0.5f, nullptr, {}, {});
        ReplayEnd end;
        end.commit = "0123456789ab";
        end.assets = "fedcba9876543210";
        end.outcome = {{"money", 5}};
        EXPECT_TRUE(writer.Finish(end, nullptr));
        return ReadText(File());
    }
    test::TempDir _dir;
};

// Writes 307 bare frames of differing times, 50 alike, then one with events, one with a screen
// change and actions, and a last one with a single event. The checks below find the special frames
// by counting from times.size(), so a frame added in between shifts those indices.
TEST_F(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
    // Frame times from a real clock, and the awkward ones: exact float bits must survive.
    std::vector<float> times = {1.f / 60, 0.1f, 1e-7f, 0.33333334f, 0, 3.4e-38f, 1.f / 3};
    // The fixed seed gives the generator the same sequence on each run, so a time that fails to
    // survive can be met again.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i)
        times.push_back(std::uniform_real_distribution<float>(0.f, 0.2f)(random));
    // Covers the five kinds of event with awkward coordinates: a negative one, a very small one,
    // and 1/3, which has no finite decimal form and so shows whether enough digits are written.
    const std::vector<InputEvent> events = {
        Pointer(InputEvent::Kind::PointerDown, 359.5f, 1e-3f),
        Pointer(InputEvent::Kind::PointerMove, -2.25f, 1279.99f),
        Pointer(InputEvent::Kind::PointerUp, 1.f / 3, 700),
        KeyEvent(InputEvent::Kind::KeyDown, Input::Key::F2),
        KeyEvent(InputEvent::Kind::KeyUp, Input::Key::BackQuote),
    };
    // One action without a value and one with, so that a missing value has to stay distinct from a
    // text.
    const std::vector<ReplayAction> actions = {{"AddMoney_5K", std::nullopt},
                                               {"JumpToLevel", "12"}};
    const ReplayScreen resized{390, 844, 2.625f};

    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(File(), Header(), &error)) << error;
    // Runs of bare frames (one line each), frames with input, a screen change, actions.
    for (float t : times) writer.Frame(t, nullptr, {}, {});
    for (int i = 0; i < 50; ++i) writer.Frame(1.f / 60, nullptr, {}, {});
    writer.Frame(1.f / 60, nullptr, events, {});
    // The screen is passed by pointer, and null means it did not change. This is the only frame
    // here that gives one.
    writer.Frame(1.f / 60, &resized, {}, actions);
    writer.Frame(0.25f, nullptr, {events[0]}, {});
    // Only the commit, assets and outcome are filled in. The frame count and the inputs hash are
    // checked after reading although they are not set here, so they have to come from the writer.
    ReplayEnd end;
    end.commit = "0123456789ab";
    end.assets = "fedcba9876543210";
    end.outcome = {{"money", 130.5}, {"levels", nlohmann::json::array()}};
    ASSERT_TRUE(writer.Finish(end, &error)) << error;

    const Replay r = Replay::Read(File());
    EXPECT_EQ(r.header.version, Replay::kFormatVersion);
    EXPECT_EQ(r.header.build, "desktop");
    EXPECT_EQ(r.header.seed, 4000000000u);
    EXPECT_EQ(r.header.screen, (ReplayScreen{1170, 2532, 3}));
    ASSERT_EQ(r.header.save.size(), Header().save.size());
    for (size_t i = 0; i < r.header.save.size(); ++i) {
        SCOPED_TRACE(r.header.save[i].key);
        EXPECT_EQ(r.header.save[i], Header().save[i]);
    }
    EXPECT_EQ(r.header.commands, Header().commands);

    // 53 is the run of 50 alike frames plus the three written after it, which makes 307 + 53 =
    // 360. A run stored as one line must therefore be spread out again into single frames on
    // reading.
    ASSERT_EQ(r.frames.size(), times.size() + 53);
    for (size_t i = 0; i < times.size(); ++i) {
        // An assertion rather than an expectation, so the first time that differs ends the test
        // instead of repeating the failure for hundreds of frames.
        ASSERT_EQ(Bits(r.frames[i].dt), Bits(times[i])) << "frame " << i;
        EXPECT_EQ(r.frames[i].eventCount, 0u);
    }
    const ReplayFrame& withEvents = r.frames[times.size() + 50];
    ASSERT_EQ(withEvents.eventCount, events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        // Events of all frames lie in one shared list. A frame holds only the index of its first
        // event and a count, so index i within the frame has to be added to firstEvent.
        const InputEvent& e = r.events[withEvents.firstEvent + i];
        EXPECT_EQ(e.kind, events[i].kind);
        EXPECT_EQ(Bits(e.position.x), Bits(events[i].position.x));
        EXPECT_EQ(Bits(e.position.y), Bits(events[i].position.y));
        EXPECT_EQ(e.key, events[i].key);
    }
    const ReplayFrame& resizing = r.frames[times.size() + 51];
    // The screen is an index into r.screens, with -1 for a frame that changes nothing. It must be
    // checked before it is used as an index below.
    ASSERT_GE(resizing.screen, 0);
    EXPECT_EQ(r.screens[resizing.screen], resized);
    ASSERT_EQ(resizing.actionCount, 2u);
    EXPECT_EQ(r.actions[resizing.firstAction], actions[0]);
    EXPECT_EQ(r.actions[resizing.firstAction + 1], actions[1]);
    EXPECT_EQ(r.frames.back().dt, 0.25f);
    EXPECT_EQ(r.frames.back().screen, -1);

    ASSERT_TRUE(r.end);
    EXPECT_EQ(r.end->frames, r.frames.size());
    EXPECT_EQ(r.end->outcome, end.outcome);
    // The hash stored in the closing line has to equal the one the reader worked out from the
    // frames themselves.
    EXPECT_EQ(r.end->inputs, r.inputsHash);
    // Compact: the 50 alike frames are one line.
    EXPECT_LT(ReadText(File()).size(), 12000u);
}

// A recording cut off between lines is still a valid replay: it reads without an error, and the
// absent closing line shows only as an empty end.
TEST_F(ReplayFileTest, AFileLeftWithoutItsClosingLinePlaysItsFrames) {
    {
        // The inner block destroys the writer before the file is read, so nothing is still held
        // back in it when the frames are counted.
        ReplayWriter writer;
        ASSERT_TRUE(writer.Open(File(), Header(), nullptr));
        for (int i = 0; i < 300; ++i)
            writer.Frame(1.f / 60, nullptr, {Pointer(InputEvent::Kind::PointerMove, i, 5)}, {});
        // The run dies here: the writer goes without Finish.
    }
    const Replay r = Replay::Read(File());
    EXPECT_FALSE(r.end);
    EXPECT_EQ(r.frames.size(), 300u);
    // With no closing line, endOffset is the size of the file, the place where such a line would
    // be added.
    EXPECT_EQ(r.endOffset, fs::file_size(File()));
}

// Rewriting replaces what lies from endOffset on and leaves the bytes before it alone. Reading the
// file again also tests the checksum, since a frame that no longer matches it is refused, as the
// EditedFrame case shows.
TEST_F(ReplayFileTest, RewritingTheOutcomeKeepsTheFramesAndTheirChecksum) {
    const std::string before = Recorded();
    const Replay r = Replay::Parse(before);
    // Starting from a copy of the old closing line keeps its frame count and inputs hash, which
    // must still agree with the untouched frames.
    ReplayEnd end = *r.end;
    end.commit = "aaaaaaaaaaaa";
    end.outcome = {{"money", 6}};
    Replay::RewriteEnd(File(), r.endOffset, end);
    const std::string after = ReadText(File());
    EXPECT_EQ(after.substr(0, r.endOffset), before.substr(0, r.endOffset));
    const Replay again = Replay::Read(File());
    EXPECT_EQ(again.end->outcome, end.outcome);
    EXPECT_EQ(again.end->commit, "aaaaaaaaaaaa");
    EXPECT_EQ(again.frames.size(), r.frames.size());
    // And on a file that never got its closing line, one is added.
    WriteText(File(), before.substr(0, r.endOffset));
    Replay::RewriteEnd(File(), r.endOffset, end);
    EXPECT_TRUE(Replay::Read(File()).end);
}

// One way to spoil a good recording and the error it must lead to. The damage is a plain function
// pointer, so the lambdas in the table cannot capture anything and work only on the text they are
// given.
struct DamageCase {
    const char* name;
    // Turns the recorded file's text into the damaged one.
    std::string (*damage)(const std::string& text);
    ReplayError::Kind kind;
    // A part of the expected message, not the whole of it, so the wording around it may change
    // freely.
    const char* says;
};

// GoogleTest finds this by the argument's namespace and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// When the pattern does not occur, the result is a note naming it rather than the unchanged text,
// so a case that no longer fits the file's format shows what it was looking for.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return "(test: no '" + from + "' in the file)";
    return text.replace(at, from.size(), to);
}
// Returns the first count lines with their line breaks, so Lines(t, 1) is the header line. The
// text must hold at least that many breaks: a failed find gives npos, and adding 1 turns that into
// 0, the start of the text.
std::string Lines(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) at = text.find('\n', at) + 1;
    return text.substr(0, at);
}

// The patterns repeat the writer's exact spelling, including version 1, so they must follow a
// change of format. EditedFrame turns 10 into 11, which is still a valid event, so only the
// checksum can tell. LostFrame expects the count to be reported, not the checksum, which fixes the
// order of those checks. FirstFrameWithoutTime is refused because a missing "dt" means the time of
// the frame before.
const DamageCase kDamage[] = {
    {"Empty", [](const std::string&) { return std::string(); }, ReplayError::Kind::Damaged,
     "empty"},
    {"NotAReplay", [](const std::string&) { return std::string("{\"a\": 1}\n"); },
     ReplayError::Kind::Damaged, "line 1: this is not a replay"},
    {"CutShort", [](const std::string& t) { return t.substr(0, t.size() - 5); },
     ReplayError::Kind::Damaged, "ends inside a line"},
    {"NotJson", [](const std::string& t) { return ReplaceFirst(t, "{\"e\"", "{e\""); },
     ReplayError::Kind::Damaged, "line 3: not JSON"},
    {"OtherVersion",
     [](const std::string& t) { return ReplaceFirst(t, "\"version\":1", "\"version\":2"); },
     ReplayError::Kind::Version, "format version 2"},
    {"NoSeed", [](const std::string& t) { return ReplaceFirst(t, "\"seed\"", "\"sed\""); },
     ReplayError::Kind::Damaged, "no \"seed\""},
    {"UnknownEvent", [](const std::string& t) { return ReplaceFirst(t, "[\"d\"", "[\"z\""); },
     ReplayError::Kind::Damaged, "no event is of kind \"z\""},
    {"NegativeTime",
     [](const std::string& t) { return ReplaceFirst(t, "{\"dt\":0.5}", "{\"dt\":-0.5}"); },
     ReplayError::Kind::Damaged, "\"dt\" is -0.5"},
    {"RunWithInput",
     [](const std::string& t) { return ReplaceFirst(t, "{\"e\":", "{\"n\":2,\"e\":"); },
     ReplayError::Kind::Damaged, "holds input"},
    {"EditedFrame",
     [](const std::string& t) { return ReplaceFirst(t, "[\"d\",10,", "[\"d\",11,"); },
     ReplayError::Kind::Damaged, "checksum"},
    {"LostFrame", [](const std::string& t) { return ReplaceFirst(t, "{\"dt\":0.5}\n", ""); },
     ReplayError::Kind::Damaged, "counts 3 frames; the file holds 2"},
    {"MoreAfterTheEnd", [](const std::string& t) { return t + "{\"dt\":0.5}\n"; },
     ReplayError::Kind::Damaged, "more after the closing line"},
    {"FirstFrameWithoutTime", [](const std::string& t) { return Lines(t, 1) + "{\"n\":4}\n"; },
     ReplayError::Kind::Damaged, "line 2: the first frame has no \"dt\""},
    {"ZeroWidthScreen",
     [](const std::string& t) { return ReplaceFirst(t, "\"width\":1170", "\"width\":0"); },
     ReplayError::Kind::Damaged, "\"width\" is 0"},
};

// The fixture already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class ReplayDamageTest : public ReplayFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ReplayDamageTest, IsRefusedWithTheLineAndTheReason) {
    const DamageCase c = GetParam();
    // Recorded() first writes the good file, then its damaged text replaces it at the same path.
    WriteText(File(), c.damage(Recorded()));
    try {
        Replay::Read(File());
        // Reached only when reading succeeds. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "read a damaged file";
    } catch (const ReplayError& e) {
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

// The names in the table become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damage, ReplayDamageTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsing does not look at the kind of build: the replay is read first, and CheckBuild then
// compares its header with the build that wants to play it.
TEST_F(ReplayFileTest, AnotherKindOfBuildIsRefused) {
    const Replay r = Replay::Parse(Recorded());
    EXPECT_NO_THROW(r.CheckBuild("desktop"));
    try {
        r.CheckBuild("web");
        FAIL() << "played a desktop replay on the web build";
    } catch (const ReplayError& e) {
        EXPECT_EQ(e.kind, ReplayError::Kind::Build);
        EXPECT_NE(std::string(e.what()).find("recorded by the desktop build"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine

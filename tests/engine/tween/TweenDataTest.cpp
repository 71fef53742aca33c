// Authored curves and eases bound from data files.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct KnockBack {
    AnimationCurve jumpCurve;
    Ease ease = Ease::OutQuad;
    static void Reflect(TypeBuilder<KnockBack>& t) {
        t.Field("jumpCurve", &KnockBack::jumpCurve);
        t.Field("ease", &KnockBack::ease);
    }
};

// The JSON comes from the argument; squad.json is the label that a DataError reports as its file.
KnockBack Read(const char* text) {
    KnockBack k;
    ReadContext c("squad.json", nullptr);
    FieldTraits<KnockBack>::Read(Json::parse(text), k, c);
    return k;
}

TEST(TweenData, CurvesAndEasesReadFromJson) {
    // Three ways to write a key: an object with named fields, a [time, value] pair, and [time,
    // value, in tangent, out tangent]. The tangent left out of the object reads as 0.
    const KnockBack k = Read(R"({
        "jumpCurve": [{"time": 0, "value": 0, "outTangent": 2}, [0.5, 0.9], [1, 1, 0.5, 0]],
        "ease": "InOutBack"})");
    ASSERT_EQ(k.jumpCurve.length(), 3);
    EXPECT_EQ(k.jumpCurve.keys()[0], (Keyframe{0.f, 0.f, 0.f, 2.f}));
    EXPECT_EQ(k.jumpCurve.keys()[2], (Keyframe{1.f, 1.f, 0.5f, 0.f}));
    EXPECT_EQ(k.ease, Ease::InOutBack);
    // The list may also sit under a keys member; EndTime is the time of the last key, 2.
    const KnockBack wrapped = Read(R"({"jumpCurve": {"keys": [[0, 1], [2, 3]]}})");
    EXPECT_FLOAT_EQ(wrapped.jumpCurve.EndTime(), 2.f);
}

TEST(TweenData, ACopiedCurveIsEqual) {
    KnockBack a = Read(R"({"jumpCurve": [[0, 0], [1, 1]]})");
    KnockBack b;
    FieldTraits<KnockBack>::Copy(b, a);
    EXPECT_EQ(b.jumpCurve, a.jumpCurve);
}

struct BadCase {
    const char* json;
    const char* path;
};

class TweenDataErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(TweenDataErrors, NameTheFileAndTheBadValue) {
    // FAIL inside the try reports input that was wrongly accepted. An exception other than
    // DataError is not caught here and fails the test.
    try {
        Read(GetParam().json);
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "squad.json");
        EXPECT_EQ(e.path, GetParam().path) << e.what();
    }
}

// Key times must rise strictly, so an equal or earlier time is blamed on the later key. An unknown
// name is blamed by its own path, while a missing or mistyped value is blamed on the key that
// holds it, so the path stops at /jumpCurve/0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenDataErrors,
    ::testing::Values(BadCase{R"({"jumpCurve": [[0, 0], [0, 1]]})", "/jumpCurve/1"},
                      BadCase{R"({"jumpCurve": {"keys": [[1, 0], [0.5, 1]]}})",
                              "/jumpCurve/keys/1"},
                      BadCase{R"({"jumpCurve": [{"time": 0, "valu": 1}]})", "/jumpCurve/0/valu"},
                      BadCase{R"({"jumpCurve": [{"time": 0}]})", "/jumpCurve/0"},
                      BadCase{R"({"jumpCurve": [[0, "x"]]})", "/jumpCurve/0"},
                      BadCase{R"({"jumpCurve": 3})", "/jumpCurve"},
                      BadCase{R"({"jumpCurve": {"key": []}})", "/jumpCurve/key"},
                      BadCase{R"({"ease": "OutQuadd"})", "/ease"}));

}  // namespace

/*
 * Checks that InlineFunction can run callables stored inline as well as ones too big for that, and
 * that it owns their captures. A captured shared_ptr serves as the probe: its use_count tells how
 * many live copies of a capture exist after a construction, a move, a reset or the end of a scope.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/tween/InlineFunction.h"

using engine::InlineFunction;

namespace {

TEST(InlineFunction, CallsSmallAndLargeCallablesAndDestroysTheirCaptures) {
    auto token = std::make_shared<int>(0);
    {
        InlineFunction<int(int)> small = [token](int x) { return x + ++*token; };
        std::array<char, 200> big{};
        big[0] = 5;
        InlineFunction<int(int)> large = [token, big](int x) { return x * big[0]; };
        // One count for the local and one per stored lambda; the temporaries they were built from
        // are gone.
        EXPECT_EQ(token.use_count(), 3);
        EXPECT_EQ(small(1), 2);
        EXPECT_EQ(small(1), 3);  // a mutable capture keeps its state between calls
        EXPECT_EQ(large(2), 10);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, MovesLeaveTheSourceEmptyAndKeepOneCopyOfTheCapture) {
    auto token = std::make_shared<int>(7);
    InlineFunction<int()> a = [token] { return *token; };
    InlineFunction<int()> b = std::move(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b(), 7);
    EXPECT_EQ(token.use_count(), 2);
    // Assigning nullptr destroys the held lambda at once, not at the end of the scope.
    b = nullptr;
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, SmallLambdasFitInline) {
    struct Capture {
        void* a;
        void* b;
        float c[4];
    };
    auto f = [c = Capture{}] { (void)c; };
    EXPECT_TRUE(InlineFunction<void()>::FitsInline<decltype(f)>());
    std::array<char, 100> big{};
    auto g = [big] { (void)big; };
    EXPECT_FALSE(InlineFunction<void()>::FitsInline<decltype(g)>());
}

}  // namespace

/*
 * Checks that numbered module strings load into a buffer of limited length, and that a failed load
 * gives an empty string, not null.
 */
#include "platform/core/module.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(FResourceString, LoadsCutsAndAnswersEmptyOnFailure) {
    TModule module("TEST");
    module.AddString(
        25015, "Although your Digitizer is not connected, you will still be able to run VEK.");
    module.AddString(1, "abc");

    FResourceString strings(&module, 200);
    EXPECT_STREQ(strings.Load(25015),
                 "Although your Digitizer is not connected, you will still be able to run VEK.");
    EXPECT_STREQ(strings.Load(999), "");

    // The size counts text characters without the terminator: 10 keeps the ten characters of
    // "Although y".
    FResourceString shortBuffer(&module, 10);
    EXPECT_STREQ(shortBuffer.Load(25015), "Although y");

    FResourceString none(&module, 0);
    EXPECT_STREQ(none.Load(1), "");
    FResourceString noModule(nullptr, 50);
    EXPECT_STREQ(noModule.Load(1), "");
}

}  // namespace
}  // namespace vek

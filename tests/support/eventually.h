// Waiting on the event loop until a condition holds, as QTest's QTRY_* macros do, but failing
// the GoogleTest case when the time is up: QTest's macros report to a QTest run only, so under
// GoogleTest a condition that never came true went unnoticed. The condition is evaluated again
// only to show what it was when the time ran out. An optional last argument is the time in ms
// (five seconds otherwise). Like QTest's, they return from the function on failure.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#define ASSERT_EVENTUALLY(condition, ...) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); } __VA_OPT__(, ) __VA_ARGS__)) << #condition

#define ASSERT_EVENTUALLY_EQ(actual, expected, ...)                                                \
    do {                                                                                           \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); } __VA_OPT__(, ) __VA_ARGS__)) { \
            ASSERT_EQ(actual, expected);                                                           \
        }                                                                                          \
    } while (false)

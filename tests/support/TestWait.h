#pragma once
// Waiting inside a GoogleTest test: the event loop runs until a condition holds, and a wait that times
// out fails the test with the condition's text (and, for a comparison, both values).
//
// ASSERT_EVENTUALLY* stop the function on failure, so they only work in functions returning void;
// EXPECT_EVENTUALLY* record the failure and carry on, for helpers that return a value.
// QtTest's own QTRY_* macros must not be used here: outside a QtTest run their failure only returns
// from the function, and the test passes.
#include <QDebug>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace testwait {

constexpr int kDefaultTimeoutMs = 5000;

// How a value is shown in a failure: through QDebug where Qt can show it, else as GoogleTest does.
template <typename T>
std::string describe(const T& value)
{
    if constexpr (requires(QDebug debug, const T& v) { debug << v; }) {
        QString text;
        QDebug(&text).nospace() << value;
        return text.toStdString();
    } else {
        return ::testing::PrintToString(value);
    }
}

inline ::testing::AssertionResult untilTrue(const char* conditionText, const auto& condition, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return bool(condition()); }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Still false after " << timeoutMs << " ms: " << conditionText;
}

inline ::testing::AssertionResult untilEqual(const char* actualText, const char* expectedText, const auto& actual,
                                             const auto& expected, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return actual() == expected(); }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Still unequal after " << timeoutMs << " ms: " << actualText
                                         << " == " << expectedText << "\n  " << actualText << " is "
                                         << describe(actual()) << "\n  " << expectedText << " is "
                                         << describe(expected());
}

} // namespace testwait

// The result of a wait, checked: `failure` is FAIL or ADD_FAILURE, given the wait's message.
#define TESTWAIT_CHECK_(waited, failure)                                                                       \
    do {                                                                                                       \
        const ::testing::AssertionResult testwait_result_ = (waited);                                         \
        if (!testwait_result_)                                                                                 \
            failure() << testwait_result_.message();                                                          \
    } while (false)

// The texts are made here, at the outermost macro, so that they show the test's own words.
#define TESTWAIT_TRUE_(text, condition, timeoutMs, failure)                                                    \
    TESTWAIT_CHECK_(::testwait::untilTrue(text, [&] { return (condition); }, (timeoutMs)), failure)
#define TESTWAIT_EQ_(actualText, expectedText, actual, expected, timeoutMs, failure)                           \
    TESTWAIT_CHECK_(::testwait::untilEqual(actualText, expectedText, [&] { return (actual); },                \
                                           [&] { return (expected); }, (timeoutMs)),                           \
                    failure)

#define ASSERT_EVENTUALLY(condition) TESTWAIT_TRUE_(#condition, condition, ::testwait::kDefaultTimeoutMs, FAIL)
#define ASSERT_EVENTUALLY_WITHIN(condition, timeoutMs) TESTWAIT_TRUE_(#condition, condition, timeoutMs, FAIL)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                                 \
    TESTWAIT_EQ_(#actual, #expected, actual, expected, ::testwait::kDefaultTimeoutMs, FAIL)
#define ASSERT_EVENTUALLY_EQ_WITHIN(actual, expected, timeoutMs)                                               \
    TESTWAIT_EQ_(#actual, #expected, actual, expected, timeoutMs, FAIL)

#define EXPECT_EVENTUALLY(condition)                                                                           \
    TESTWAIT_TRUE_(#condition, condition, ::testwait::kDefaultTimeoutMs, ADD_FAILURE)
#define EXPECT_EVENTUALLY_WITHIN(condition, timeoutMs)                                                         \
    TESTWAIT_TRUE_(#condition, condition, timeoutMs, ADD_FAILURE)
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                                 \
    TESTWAIT_EQ_(#actual, #expected, actual, expected, ::testwait::kDefaultTimeoutMs, ADD_FAILURE)
#define EXPECT_EVENTUALLY_EQ_WITHIN(actual, expected, timeoutMs)                                               \
    TESTWAIT_EQ_(#actual, #expected, actual, expected, timeoutMs, ADD_FAILURE)

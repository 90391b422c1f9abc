/*
 * A probe class made of C++ lambdas is registered under Objective-C style selectors and type
 * encodings, and Python code then sends it messages through the kitruntime module. The tests
 * compare the repr() of the result, or the name of the exception, with what the encodings call
 * for. What a lambda receives but Python cannot see goes into one shared record guarded by a
 * mutex. The class and the module are registered before the interpreter starts, and each snippet
 * looks the class up afresh.
 */
#include "PythonResult.h"
#include "Platform/Runtime/Runtime.h"
#include "Platform/Runtime/RuntimePythonModule.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

namespace {

// State shared between the probe's methods and the tests. The mutex guards both released and
// color; released is never set back, so the release holds for the rest of the process.
struct Recorded {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    kit::RuntimeColor color;
};

Recorded& recorded()
{
    static Recorded state;
    return state;
}

void registerTestClass()
{
    kit::RuntimeClass& cls = kit::Runtime::registerClass("_TtC4Test9HostProbe");
    // The lambda reads a[0] without looking at the size, as the argument count is checked against
    // the selector before the call. Sending "echo:" with no argument raises TypeError instead.
    cls.addClassMethod("echo:", "@24@0:8@16", [](const QVariantList& a) { return a[0]; });
    // The encoding names the result type and the frame size, then each argument with its offset.
    // In "q32@0:8q16q24" the result is a 64-bit integer, the receiver is at 0, the selector at 8,
    // and the two integers at 16 and 24, which makes 32 bytes.
    cls.addClassMethod("sum:and:", "q32@0:8q16q24",
                       [](const QVariantList& a) { return QVariant(a[0].toLongLong() + a[1].toLongLong()); });
    cls.addClassMethod("negate:", "B20@0:8B16", [](const QVariantList& a) { return QVariant(!a[0].toBool()); });
    cls.addClassMethod("takeColor:", "v24@0:8@16", [](const QVariantList& a) {
        std::lock_guard lock(recorded().mutex);
        recorded().color = a[0].value<kit::RuntimeColor>();
        return QVariant();
    });
    cls.addClassMethod("fail", "v16@0:8", [](const QVariantList&) -> QVariant {
        // A C++ exception must not travel through the interpreter's C code, so the caller in
        // Python is expected to see it as RuntimeError.
        throw std::runtime_error("broken on purpose");
    });
    cls.addClassMethod("release", "v16@0:8", [](const QVariantList&) {
        std::lock_guard lock(recorded().mutex);
        // The flag is set under the lock before the waiter is woken, so the waiter cannot miss the
        // change between its check and its wait.
        recorded().released = true;
        recorded().changed.notify_all();
        return QVariant();
    });
    // Waits for "release" from another Python thread: that thread can only run if this call let go
    // of the interpreter lock.
    cls.addClassMethod("waitForRelease", "B16@0:8", [](const QVariantList&) {
        std::unique_lock lock(recorded().mutex);
        // The condition is checked before waiting, so a release that came first counts too. If
        // none comes within 30 seconds the method returns false, and the test fails rather than
        // hangs.
        return QVariant(recorded().changed.wait_for(lock, std::chrono::seconds(30),
                                                    [] { return recorded().released; }));
    });
}

class Interpreter : public ::testing::Environment {
public:
    void SetUp() override
    {
        registerTestClass();
        // The module has to be in the table of built-in modules before the interpreter is
        // initialised on the next line.
        kit::registerRuntimePythonModule();
        Py_InitializeEx(0);
    }
};

const auto* const interpreter = ::testing::AddGlobalTestEnvironment(new Interpreter);

// Runs `code` and returns repr(result), or "raised <ExceptionName>" when it raised.
std::string run(const std::string& code)
{
    // Each snippet starts with the module imported and the probe class bound to cls, so the cases
    // hold only the message they test.
    const std::string prelude = "import kitruntime\ncls = kitruntime.lookUpClass('_TtC4Test9HostProbe')\n";
    return pythontest::reprOfResult(prelude + code);
}

TEST(Runtime, ArgumentsAndResultsFollowTheTypeEncodings)
{
    struct Case {
        const char* code;
        // This is a std::string because one expected text, with 100000 characters, is put together
        // at run time.
        std::string expected;
    };
    // Characters above U+FFFF take two units in a QString and must come back as one character, and
    // a zero character must not cut the text short. A tuple returns as a list, since both become
    // the same kind of value on the way. A colour without alpha gets 1. The sum
    // -9223372036854775807 + -1 is exactly the lowest 64-bit integer.
    const Case cases[] = {
        {"result = cls.send('echo:', 'héllo')", "'héllo'"},
        {"result = cls.send('echo:', 'αβγ 日本 ½ \\x00 \\uffff')", "'αβγ 日本 ½ \\x00 \\uffff'"},
        {"result = cls.send('echo:', 'pair 😀 é \\U0010ffff')", "'pair 😀 é \\U0010ffff'"},
        {"result = cls.send('echo:', 'x' * 100000 + 'é')", "'" + std::string(100000, 'x') + "é'"},
        {"result = cls.send('echo:', None)", "None"},
        {"result = cls.send('echo:', ['a', 1, 2.5, True, None, ['b']])", "['a', 1, 2.5, True, None, ['b']]"},
        {"result = cls.send('echo:', ('a', 'b'))", "['a', 'b']"},
        {"result = cls.send('echo:', {'k': 'v', 'n': [1]})", "{'k': 'v', 'n': [1]}"},
        {"result = cls.send('echo:', kitruntime.Color(0.5, 0.25, 1))",
         "Color(red=0.500000, green=0.250000, blue=1.000000, alpha=1.000000)"},
        {"result = cls.send('sum:and:', -9223372036854775807, -1)", "-9223372036854775808"},
        {"result = cls.send('negate:', False)", "True"},
        {"result = cls.send('takeColor:', kitruntime.Color(1, 0, 0, 0.5))", "None"},
        {"result = cls.name", "'_TtC4Test9HostProbe'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.code), c.expected) << c.code;
}

TEST(Runtime, WrongMessagesRaiseInPython)
{
    struct Case {
        const char* code;
        const char* expected;
    };
    // The types are matched strictly. True is an int in Python, yet it is refused for q, and 1 is
    // refused for B. A bare number is refused where an object is expected, although lists may
    // contain numbers. Half a surrogate pair cannot be encoded, 2**70 does not fit 64 bits, and a
    // list that contains itself must end in RecursionError instead of using up the stack.
    const Case cases[] = {
        {"cls.send('echo:')", "raised TypeError"},
        {"cls.send('echo:', 'a', 'b')", "raised TypeError"},
        {"cls.send('echo:', 1)", "raised TypeError"},
        {"cls.send('echo:', object())", "raised TypeError"},
        {"cls.send('echo:', {1: 'a'})", "raised TypeError"},
        {"cls.send('echo:', ['\\ud800'])", "raised UnicodeEncodeError"},
        {"cls.send('echo:', 'é\\ud800')", "raised UnicodeEncodeError"},
        {"l = []; l.append(l); cls.send('echo:', l)", "raised RecursionError"},
        {"cls.send('sum:and:', 1, '2')", "raised TypeError"},
        {"cls.send('sum:and:', True, 2)", "raised TypeError"},
        {"cls.send('sum:and:', 2**70, 1)", "raised OverflowError"},
        {"cls.send('negate:', 1)", "raised TypeError"},
        {"cls.send('nothing:', 1)", "raised AttributeError"},
        {"cls.send()", "raised TypeError"},
        {"cls.send(3)", "raised TypeError"},
        {"cls.send('fail')", "raised RuntimeError"},
        {"kitruntime.lookUpClass('NoSuchClass')", "raised LookupError"},
        {"kitruntime.Color('red', 0, 0)", "raised TypeError"},
        {"kitruntime.Class()", "raised TypeError"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.code), c.expected) << c.code;
    // The interpreter is still fine afterwards.
    EXPECT_EQ(run("result = cls.send('sum:and:', 2, 3)"), "5");
}

TEST(Runtime, AColourObjectReachesTheApp)
{
    // None only shows that the call went through. The components are checked in the shared record,
    // with alpha passed by keyword here.
    ASSERT_EQ(run("result = cls.send('takeColor:', kitruntime.Color(0.1, 0.2, 0.3, alpha=0.4))"), "None");
    std::lock_guard lock(recorded().mutex);
    EXPECT_EQ(recorded().color, (kit::RuntimeColor{0.1, 0.2, 0.3, 0.4}));
}

TEST(Runtime, TheInterpreterLockIsReleasedWhileTheAppRuns)
{
    // If the lock stayed held during waitForRelease, the other thread could not send its message
    // and the result would be False after the timeout.
    EXPECT_EQ(run("import threading\n"
                  "t = threading.Thread(target=lambda: cls.send('release'))\n"
                  "t.start()\n"
                  "result = cls.send('waitForRelease')\n"
                  "t.join()\n"),
              "True");
}

TEST(Runtime, EncodingsThatDoNotFitTheSelectorAreRefused)
{
    // A class of its own keeps these trial methods away from the probe used by the other tests.
    kit::RuntimeClass& cls = kit::Runtime::registerClass("_TtC4Test8BadProbe");
    const auto noop = [](const QVariantList&) { return QVariant(); };
    struct Case {
        const char* selector;
        const char* encoding;
        bool accepted;
    };
    // The encoding must have one argument for each colon of the selector: "a:b:" needs two, so
    // "v24@0:8@16" with only one is refused, and so is the same encoding for "a", which takes
    // none. Also refused are the type d, an argument without an offset, an empty encoding, and a
    // selector placed before the receiver.
    const Case cases[] = {
        {"a:b:", "v32@0:8@16q24", true},
        {"a:b:", "v24@0:8@16", false},
        {"a", "v24@0:8@16", false},
        {"a:", "v24@0:8d16", false},
        {"a:", "v24@0:8@", false},
        {"a:", "", false},
        {"a:", "v24:0@8@16", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cls.addClassMethod(c.selector, c.encoding, noop), c.accepted) << c.selector << " " << c.encoding;
    // "a:b:" was accepted first and refused the second time. The refusal must neither remove the
    // earlier method nor add an entry.
    EXPECT_EQ(cls.selectors(), QStringList{"a:b:"});
    // The lookup gives back the very object that was registered, not a copy, and null for an
    // unknown name.
    EXPECT_EQ(kit::Runtime::lookUpClass("_TtC4Test8BadProbe"), &cls);
    EXPECT_EQ(kit::Runtime::lookUpClass("_TtC4Test7Missing"), nullptr);
}

} // namespace

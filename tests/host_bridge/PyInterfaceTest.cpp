/*
 * Runs real Python code against the bridge class and checks what arrives at the C++ end. The
 * screen-call tests hand source to runPythonOnThread, its sends go through PyInterface to the
 * installed RecordingTarget, and the test then compares the recorded selectors, arguments and
 * threads. Most screen calls come later through the main queue, so a test has to let the event
 * loop run before it looks; showAlert is the exception, as its send waits. The last two tests look
 * at answers given directly to Python and at the method table the runtime holds.
 */
#include "PythonThread.h"
#include "RecordingTarget.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Runtime/Runtime.h"
#include "Python/PyInterface.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Installs the recorder for the length of one test. Taking it out again leaves the bridge with no
// target, the same state that WithoutATargetScreenCallsAreDropped sets up by hand.
class PyInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureInterpreter();
        BridgeTarget::install(&target);
    }
    void TearDown() override { BridgeTarget::install(nullptr); }

    // Waits until the main queue has delivered `count` calls and returns them.
    std::vector<RecordingTarget::Call> delivered(size_t count)
    {
        // The wait keeps the event loop running, because this very thread has to deliver the
        // queued calls; a plain sleep would hold them back. After 20 s the expectation fails but
        // the calls so far are still returned, so callers assert the size before they index.
        EXPECT_TRUE(QTest::qWaitFor([&] { return target.count() >= count; }, 20000));
        QTest::qWait(20); // and nothing more arrives
        // This also empties the recorder, so the next test counts from zero.
        return target.takeCalls();
    }

    // One object serves all tests, so recorded calls and the plain colour carry over from one test
    // to the next unless they are taken or set again.
    static RecordingTarget target;
};

RecordingTarget PyInterfaceTest::target;

TEST_F(PyInterfaceTest, ScreenCallsReachTheTargetOnTheMainQueueInOrder)
{
    // The loop sends 300 lines and six single calls follow, which makes 306. Arguments are given
    // in the order the selector names them: the text comes before the hash in print_info:hash:,
    // but the hash comes first in suggestForCode.
    ASSERT_EQ(runPythonOnThread("for i in range(300):\n"
                                "    bridge.send('print_info:hash:', 'line %d\\n' % i, 77)\n"
                                "bridge.send('printImage:hash:', '/x/fig 1.png', 77)\n"
                                "bridge.send('show_error:hash:', 12, 77)\n"
                                "bridge.send('suggestForCode:suggestions:completions:typenames:', 77,"
                                "            ['os', 'print'], ['', 'nt'], ['module', 'function'])\n"
                                "bridge.send('setScriptStatus:status:', 77, True)\n"
                                "bridge.send('reLoadFile:', -77)\n"
                                "bridge.send('doOpenUrl:hash:', 'https://example.org/', 77)\n"),
              "ok");
    const auto calls = delivered(306);
    ASSERT_EQ(calls.size(), 306u);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(calls[i].selector, "print_info:hash:");
        ASSERT_EQ(calls[i].args[0].toString(), QString("line %1\n").arg(i));
        ASSERT_EQ(calls[i].args[1].toLongLong(), 77);
    }
    struct Expected {
        const char* selector;
        QVariantList args;
    };
    const Expected rest[] = {
        {"printImage:hash:", {QString("/x/fig 1.png"), qint64(77)}},
        {"show_error:hash:", {qint64(12), qint64(77)}},
        {"suggestForCode:suggestions:completions:typenames:",
         {qint64(77), QStringList{"os", "print"}, QStringList{"", "nt"}, QStringList{"module", "function"}}},
        {"setScriptStatus:status:", {qint64(77), true}},
        {"reLoadFile:", {qint64(-77)}},
        {"doOpenUrl:hash:", {QString("https://example.org/"), qint64(77)}},
    };
    // The single calls start right after the 300 lines, so printImage is at index 300 and
    // doOpenUrl at 305.
    for (size_t i = 0; i < std::size(rest); ++i) {
        EXPECT_EQ(calls[300 + i].selector, rest[i].selector);
        EXPECT_EQ(calls[300 + i].args, rest[i].args) << rest[i].selector;
    }
    for (const auto& call : calls)
        EXPECT_TRUE(call.onMainThread) << call.selector.toStdString();
}

TEST_F(PyInterfaceTest, TextsAreShownInDisplayFormWithTheirColours)
{
    // Both paths differ between machines, so they are asked for here and pasted into the Python
    // source as single-quoted literals. A path that itself holds a single quote would break that
    // source.
    const QString documents = kit::FileManager::documentsPath();
    const QString bundle = kit::Bundle::main().bundlePath();
    target.setPlainColor(kit::RuntimeColor{0.5, 0.5, 0.5, 1});
    const std::string code = "docs = " + ("'" + documents + "'").toStdString() + "\n"
        + "app = " + ("'" + bundle + "'").toStdString() + "\n"
        + "bridge.send('print_info:hash:', docs + '/lesson/a.py', 1)\n"
          "bridge.send('print_error:hash:', 'File \"' + app + '/python37/os.py\"', 1)\n"
          "bridge.send('print_warning:hash:', 'careful', 1)\n"
          "bridge.send('printBase:hash:color:', 'blue', 1, kitruntime.Color(0, 0, 1))\n"
          "bridge.send('printImage:hash:', docs + '/f.png', 1)\n";
    ASSERT_EQ(runPythonOnThread(code), "ok");
    const auto calls = delivered(5);
    ASSERT_EQ(calls.size(), 5u);
    // The documents folder is shortened to its own name and the bundle folder to APP, also in the
    // middle of a text, as the quoted file name in calls[1] shows.
    EXPECT_EQ(calls[0].args[0].toString(), "Documents/lesson/a.py");
    // print_info carries no colour of its own, so the third recorded argument is the target's
    // plain colour.
    EXPECT_EQ(calls[0].args[2].value<kit::RuntimeColor>(), (kit::RuntimeColor{0.5, 0.5, 0.5, 1}));
    // The colour is asked for on the Python thread while send is running, not when the main queue
    // delivers the call.
    EXPECT_FALSE(target.plainColorAskedOnMainThread);
    EXPECT_EQ(calls[1].args[0].toString(), "File \"APP/python37/os.py\"");
    EXPECT_EQ(calls[1].args[2].value<kit::RuntimeColor>(), PyInterface::errorColor());
    EXPECT_EQ(calls[2].args[2].value<kit::RuntimeColor>(), PyInterface::warningColor());
    EXPECT_EQ(calls[3].args[2].value<kit::RuntimeColor>(), (kit::RuntimeColor{0, 0, 1, 1}));
    // An image path is passed unchanged.
    EXPECT_EQ(calls[4].args[0].toString(), documents + "/f.png");

    // The checks above compare PyInterface with itself and would pass for any colour, so the fixed
    // components are pinned here. They are compared as floats because the expected numbers have
    // only float precision.
    EXPECT_FLOAT_EQ(float(PyInterface::errorColor().red), 0.67436326f);
    EXPECT_FLOAT_EQ(float(PyInterface::errorColor().green), 0.19175407f);
    EXPECT_FLOAT_EQ(float(PyInterface::errorColor().blue), 0.19145976f);
    EXPECT_FLOAT_EQ(float(PyInterface::warningColor().red), 0.7254902f);
    EXPECT_FLOAT_EQ(float(PyInterface::warningColor().green), 0.47843137f);
    EXPECT_FLOAT_EQ(float(PyInterface::warningColor().blue), 0.09803922f);
}

TEST_F(PyInterfaceTest, PlainColourIsTheOneCurrentAtEachCall)
{
    // Nothing waits for delivery between the two sends, so the first call may still be queued when
    // the colour turns green. It must carry red all the same, which needs the colour to be read at
    // the send.
    target.setPlainColor(kit::RuntimeColor{1, 0, 0, 1});
    ASSERT_EQ(runPythonOnThread("bridge.send('print_info:hash:', 'a', 1)"), "ok");
    target.setPlainColor(kit::RuntimeColor{0, 1, 0, 1});
    ASSERT_EQ(runPythonOnThread("bridge.send('print_info:hash:', 'b', 1)"), "ok");
    const auto calls = delivered(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[2].value<kit::RuntimeColor>(), (kit::RuntimeColor{1, 0, 0, 1}));
    EXPECT_EQ(calls[1].args[2].value<kit::RuntimeColor>(), (kit::RuntimeColor{0, 1, 0, 1}));
}

TEST_F(PyInterfaceTest, ShowAlertWaitsUntilTheMainQueueHasOpenedTheBar)
{
    // When send returns, the target must already have recorded the call.
    ASSERT_EQ(runPythonOnThread("bridge.send('showAlert:prompt:', 5, 'name? ')\n"
                                "bridge.send('showAlert:prompt:', 5, None)\n"),
              "ok");
    // The calls are taken without delivered(), whose wait would hide a send that came back too
    // early.
    const auto calls = target.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (QVariantList{qint64(5), QString("name? ")}));
    // A prompt of None arrives as an empty text.
    EXPECT_EQ(calls[1].args, (QVariantList{qint64(5), QString("")}));
    EXPECT_TRUE(calls[0].onMainThread);
}

TEST_F(PyInterfaceTest, MissingValuesReadAsEmptyAndNonTextListsAreDropped)
{
    // Three sends give two deliveries. The list [3] holds a number, so that whole suggestion call
    // is dropped without an exception, while None in place of a list reads as an empty list.
    ASSERT_EQ(runPythonOnThread("bridge.send('print_info:hash:', None, 1)\n"
                                "bridge.send('suggestForCode:suggestions:completions:typenames:', 1, ['a'], ['b'], [3])\n"
                                "bridge.send('suggestForCode:suggestions:completions:typenames:', 1, None, None, None)\n"),
              "ok");
    const auto calls = delivered(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0].toString(), "");
    EXPECT_EQ(calls[1].args, (QVariantList{qint64(1), QStringList{}, QStringList{}, QStringList{}}));
}

TEST_F(PyInterfaceTest, WithoutATargetScreenCallsAreDropped)
{
    // Replaces what SetUp installed. With no target showAlert must return instead of waiting for a
    // bar that never opens, otherwise the Python code would not end with "ok".
    BridgeTarget::install(nullptr);
    ASSERT_EQ(runPythonOnThread("bridge.send('print_info:hash:', 'lost', 1)\n"
                                "bridge.send('showAlert:prompt:', 1, 'lost')\n"
                                "bridge.send('setScriptStatus:status:', 1, False)\n"),
              "ok");
    // A call that slipped through could arrive late, so the queue gets 50 ms before the count is
    // taken.
    QTest::qWait(50);
    EXPECT_EQ(target.count(), 0u);
}

TEST_F(PyInterfaceTest, CallingThreadAnswers)
{
    // SetUp has already started the interpreter, so the variable is found only if the environment
    // is read at the call. The accented letter checks that the value is decoded as UTF-8.
    qputenv("TIDEWELL_BRIDGE_TEST", "é value");
    EXPECT_EQ(runPythonOnThread("env = bridge.send('getEnvironment')\n"
                                "assert env['TIDEWELL_BRIDGE_TEST'] == 'é value', env.get('TIDEWELL_BRIDGE_TEST')\n"
                                "assert all(isinstance(k, str) and isinstance(v, str) for k, v in env.items())\n"
                                // No iCloud container in this program: the empty text, not None.
                                "assert bridge.send('getCloudPath') == ''\n"),
              "ok");
}

TEST_F(PyInterfaceTest, TheRuntimeListsTheFifteenClassMethodsWithTheirEncodings)
{
    // This is the Swift runtime name of the class: module Tidewell with 8 letters, then class
    // PyInterface with 11.
    const kit::RuntimeClass* cls = kit::Runtime::lookUpClass("_TtC8Tidewell11PyInterface");
    ASSERT_NE(cls, nullptr);
    // An encoding gives the return type, the size of the argument frame and each argument with its
    // offset. "v32@0:8@16q24" returns nothing and takes 32 bytes: self at 0, the selector at 8, an
    // object at 16 and a 64-bit integer at 24. A bool takes 4 bytes, hence 24 + 4 = 28 for
    // setScriptStatus.
    const std::pair<const char*, const char*> methods[] = {
        {"print_info:hash:", "v32@0:8@16q24"},
        {"print_error:hash:", "v32@0:8@16q24"},
        {"print_warning:hash:", "v32@0:8@16q24"},
        {"show_error:hash:", "v32@0:8q16q24"},
        {"getCloudPath", "@16@0:8"},
        {"printBase:hash:color:", "v40@0:8@16q24@32"},
        {"printImage:hash:", "v32@0:8@16q24"},
        {"userInput", "@16@0:8"},
        {"setUserInput:", "v24@0:8@16"},
        {"showAlert:prompt:", "v32@0:8q16@24"},
        {"suggestForCode:suggestions:completions:typenames:", "v48@0:8q16@24@32@40"},
        {"getEnvironment", "@16@0:8"},
        {"setScriptStatus:status:", "v28@0:8q16B24"},
        {"reLoadFile:", "v24@0:8q16"},
        {"doOpenUrl:hash:", "v32@0:8@16q24"},
    };
    QStringList selectors;
    for (const auto& [selector, encoding] : methods) {
        selectors << selector;
        const auto method = cls->classMethod(selector);
        ASSERT_TRUE(method) << selector;
        EXPECT_EQ(method->encoding, encoding) << selector;
    }
    // The whole list is compared, so a method added, removed or registered in another order fails
    // here; the table above has to follow the registration order.
    EXPECT_EQ(cls->selectors(), selectors);
}

} // namespace

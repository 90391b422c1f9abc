#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "PythonThread.h"
#include "Python/PyInterface.h"
#include "Python/PyRequests.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestTexts, AreTheExactSourcesThePythonSideExpects)
{
    struct Case {
        QString request;
        QString expected;
    };
    const Case cases[] = {
        {PyRequests::run("/d/a.py", 42), "import ferncliff.Console as c; s = c.run_script('/d/a.py',42)"},
        {PyRequests::run("/d/it's/a.py", -7), "import ferncliff.Console as c; s = c.run_script('/d/it\\'s/a.py',-7)"},
        {PyRequests::stop(-9223372036854775807LL - 1),
         "import ferncliff.Console as c; s = c.stop_script(-9223372036854775808)"},
        {PyRequests::toolCommand("black", "/d/a b.py", 3),
         "import ferncliff.Command as c; s = c.run_command('black', '/d/a b.py', 3)"},
        {PyRequests::answer("", 5), "import ferncliff.Console as c;s=c.thread_message('',5)"},
        {PyRequests::answer("C:\\", 5), "import ferncliff.Console as c;s=c.thread_message('C:\\\\',5)"},
        {PyRequests::completion("import o", "/d/a.py", 8),
         "from ferncliff.Completion import suggestForCode;source = '''import o''';suggestForCode(8, source, "
         "'/d/a.py' )"},
        {PyRequests::completion("x = 1\ny", "/d/a.py", -1),
         "from ferncliff.Completion import suggestForCode;source = '''x = 1\ny''';suggestForCode(-1, source, "
         "'/d/a.py' )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request, c.expected);
}

// The quoted text inside the request's literal reads back in Python as the very text.
TEST(RequestTexts, QuotedTextsReachPythonUnchanged)
{
    const QString texts[] = {"it's", "ends with \\", "'''triple''' and \\' mixed", "line\nbreak", "tab\tand é",
                             "\\\\'", "'"};
    for (const QString& text : texts) {
        const QString request = PyRequests::completion(text, "/d/o'k.py", 1);
        // Take the two assignments of the request and check what they give.
        const QString code = request.section(';', 1, 1) + "\npath = '" + PyRequests::quoted("/d/o'k.py") + "'\n"
            + "assert source == " + "bytes.fromhex('" + text.toUtf8().toHex() + "').decode(), repr(source)\n"
            + "assert path == \"/d/o'k.py\", path\n";
        EXPECT_EQ(runPythonOnThread(code.toStdString()), "ok") << text.toStdString();
        // The answer's literal is single-quoted on one line: the input bar gives no line breaks.
        if (text.contains('\n'))
            continue;
        const QString answer = PyRequests::answer(text, 1);
        const QString literal = answer.mid(answer.indexOf("('") + 1, answer.lastIndexOf("',") - answer.indexOf("('"));
        const QString check = "assert " + literal + " == bytes.fromhex('" + text.toUtf8().toHex() + "').decode()\n";
        EXPECT_EQ(runPythonOnThread(check.toStdString()), "ok") << text.toStdString();
    }
}

TEST(Mailbox, RequestsReplaceButCompletionWaitsForAnEmptySlot)
{
    PyInterface::setUserInput(std::nullopt);
    EXPECT_FALSE(PyInterface::userInput());
    EXPECT_TRUE(PyInterface::writeCompletionRequest("complete 1"));
    EXPECT_EQ(PyInterface::userInput(), QString("complete 1"));
    EXPECT_FALSE(PyInterface::writeCompletionRequest("complete 2"));
    EXPECT_EQ(PyInterface::userInput(), QString("complete 1"));
    PyInterface::writeRequest("run");
    PyInterface::writeRequest("stop");
    EXPECT_EQ(PyInterface::userInput(), QString("stop"));
    EXPECT_FALSE(PyInterface::writeCompletionRequest("complete 3"));
    // An empty text is a pending request too.
    PyInterface::writeRequest("");
    EXPECT_EQ(PyInterface::userInput(), QString(""));
    EXPECT_FALSE(PyInterface::writeCompletionRequest("complete 4"));

    // Python takes the request and empties the slot through the bridge.
    PyInterface::writeRequest("print('x')");
    EXPECT_EQ(runPythonOnThread("r = bridge.send('userInput')\n"
                                "assert r == \"print('x')\", r\n"
                                "bridge.send('setUserInput:', None)\n"
                                "assert bridge.send('userInput') is None\n"
                                "bridge.send('setUserInput:', 'from python')\n"),
              "ok");
    EXPECT_EQ(PyInterface::userInput(), QString("from python"));
    PyInterface::setUserInput(std::nullopt);
}

} // namespace

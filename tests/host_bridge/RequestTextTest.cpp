/*
 * Checks the Python source that PyRequests builds and the single slot in PyInterface through which
 * requests reach Python. A table pins the exact wording, then awkward texts go through the real
 * interpreter to show that quoting changes nothing. The mailbox test works on the slot from both
 * C++ and Python; its steps build on each other, because the slot keeps its content between calls.
 */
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
         "from ferncliff.Completion import suggestForCode;source = '''x = 1\\ny''';suggestForCode(-1, source, "
         "'/d/a.py' )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request, c.expected);
}

// The code points of a text, as a Python list.
std::string codePoints(const QString& text)
{
    QStringList points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A QString holds UTF-16, where a character above U+FFFF takes two units, while Python's
        // ord gives one number for it. The pair for U+1F600 is therefore joined to 128512. A
        // surrogate without its partner falls through and keeps its own value, such as 55296 for
        // 0xD800.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points << QString::number(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else
            points << QString::number(text[i].unicode());
    }
    return ("[" + points.join(", ") + "]").toStdString();
}

// Python source that compiles the text, handed over as the hex digits of its UTF-8 form.
std::string compiles(const QString& source)
{
    // Hex digits keep the quotes, backslashes and line breaks of the source from clashing with the
    // literal around it.
    return "compile(bytes.fromhex('" + source.toUtf8().toHex().toStdString() + "').decode(), '<request>', 'exec')\n";
}

// The quoted text inside each request's literal reads back in Python as the very text, whatever
// characters it holds, and every request is one line that compiles.
TEST(RequestTexts, QuotedTextsReachPythonUnchanged)
{
    // Each text holds something that could end or change a literal, or is a near miss of it. The
    // nul is added as a QChar because a plain C string would stop there.
    const QString texts[] = {"it's", "ends with \\", "'''triple''' and \\' mixed", "line\nbreak", "tab\tand é",
                             "\\\\'", "'", "two\nlines\r\nand a return\r", QString("nul") + QChar(0) + "byte",
                             "bell\a esc\x1b del\x7f ff\f vt\v", QString::fromUtf16(u"nel\u0085 sep\u2028 par\u2029"),
                             QString("lone ") + QChar(0xD800) + " and " + QChar(0xDC80) + " last" + QChar(0xDBFF),
                             QString::fromUtf16(u"pair \U0001F600 kept"), "\\n is no break", "ends with a quote'"};
    for (const QString& text : texts) {
        // Numbers make a failing text readable even when its characters are invisible.
        SCOPED_TRACE(codePoints(text));
        std::string code;
        // The requests are compiled but not run, so the ferncliff modules they import need not
        // exist here.
        for (const QString& request : {PyRequests::run(text, 1), PyRequests::answer(text, 1),
                                       PyRequests::completion(text, text, 1), PyRequests::toolCommand("black", text, 1)}) {
            EXPECT_FALSE(request.contains('\n') || request.contains('\r')) << request.toStdString();
            code += compiles(request);
        }
        const std::string quoted = PyRequests::quoted(text).toStdString();
        // The same quoted form has to work between single quotes and between triple quotes, since
        // the requests use both. Comparing code points avoids having to quote the expected text as
        // well.
        code += "for value in ('" + quoted + "', '''" + quoted + "'''):\n"
            + "    assert [ord(c) for c in value] == " + codePoints(text) + ", [ord(c) for c in value]\n";
        EXPECT_EQ(runPythonOnThread(code), "ok");
    }
}

TEST(Mailbox, RequestsReplaceButCompletionWaitsForAnEmptySlot)
{
    // The slot belongs to the process, so it is emptied before the first check.
    PyInterface::setUserInput(std::nullopt);
    EXPECT_FALSE(PyInterface::userInput());
    EXPECT_TRUE(PyInterface::writeCompletionRequest("complete 1"));
    EXPECT_EQ(PyInterface::userInput(), QString("complete 1"));
    // Reading with userInput does not empty the slot, so the first completion is still pending and
    // the second is refused.
    EXPECT_FALSE(PyInterface::writeCompletionRequest("complete 2"));
    EXPECT_EQ(PyInterface::userInput(), QString("complete 1"));
    // Other requests do not wait: "run" is lost when "stop" comes before anyone has taken it.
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
    // Setting None from Python empties the slot just as std::nullopt does in C++, and a text set
    // from Python can be read back in C++.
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

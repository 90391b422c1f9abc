// The test runner as tests and benchmarks use it: a real interpreter and the bundle's Python side.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run of the runner left behind: the bridge calls in the order they were printed, and an
// exit code that stays -1 after a crash or a timeout.
struct RunnerResult {
    int exitCode = -1;
    std::vector<QJsonObject> calls;
    QString standardError;
};

// Starts the runner as a separate process, hands it the whole input at once, waits for its end and
// then parses its standard output line by line. A line that is not a JSON object is kept as an
// empty object, so it still counts as a call.
RunnerResult runner(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(TIDEWELL_BINARY_DIR "/tests/tidewell-run", arguments);
    // The function returns a value, so GoogleTest's ASSERT macros cannot be used in it; a failed
    // start is reported and the code goes on.
    EXPECT_TRUE(process.waitForStarted(20000));
    process.write(input);
    // Closing the channel marks the end of the input, so a script asking for more lines than were
    // given does not wait for them.
    process.closeWriteChannel();
    RunnerResult run;
    if (!process.waitForFinished(120000)) {
        // After two minutes the process is killed, and the second wait lets it end before the
        // QProcess object is destroyed. The caller then gets exit code -1 and no calls.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the runner did not finish";
        return run;
    }
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            run.calls.push_back(QJsonDocument::fromJson(line).object());
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Writes the source into the folder, replacing a file of that name, and returns its full path. The
// file is closed when the function returns, so its contents are on disk before the runner opens
// it.
QString script(const QTemporaryDir& dir, const char* name, const QByteArray& source)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(source);
    return path;
}

// Picks the calls with that selector and keeps their order, which the tests rely on when they
// index the result.
std::vector<QJsonObject> withSelector(const RunnerResult& run, const char* selector)
{
    std::vector<QJsonObject> found;
    for (const QJsonObject& call : run.calls)
        if (call["selector"].toString() == selector)
            found.push_back(call);
    return found;
}

// Joins the first argument of the matching calls, so a comparison does not depend on how many
// calls the output was split into.
QString joinedTexts(const RunnerResult& run, const char* selector)
{
    QString joined;
    for (const QJsonObject& call : withSelector(run, selector))
        joined += call["args"][0].toString();
    return joined;
}

TEST(Runner, PrintsEveryBridgeCallAsJsonAndExitsWhenTheRunStops)
{
    QTemporaryDir dir;
    const RunnerResult run = runner({"--timing", script(dir, "hello.py", "print('hello')\n")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // The least a printing script can cause is three calls: the status going on, one print and the
    // status going off. This also makes front() and back() valid below.
    ASSERT_GE(run.calls.size(), 3u);
    EXPECT_EQ(run.calls.front(), (QJsonObject{{"selector", "setScriptStatus:status:"}, {"args", QJsonArray{1, true}}}));
    EXPECT_EQ(run.calls.back(), (QJsonObject{{"selector", "setScriptStatus:status:"}, {"args", QJsonArray{1, false}}}));
    EXPECT_EQ(joinedTexts(run, "print_info:hash:"), "hello\n");
    // The timing goes to standard error, so standard output stays pure JSON lines.
    EXPECT_TRUE(run.standardError.contains(QRegularExpression("timing: start=\\d+ request=\\d+ last=\\d+")))
        << run.standardError.toStdString();
}

TEST(Runner, AnswersEachPromptWithALineOfItsInput)
{
    QTemporaryDir dir;
    // The hash is negative, so the runner must take "-12" as the value of --hash and not as
    // another option.
    const RunnerResult run = runner({"--hash", "-12", script(dir, "ask.py", "a = input('first? ')\nb = input()\nprint(a + '|' + b)\n")},
                           "one\ntwo\n");
    EXPECT_EQ(run.exitCode, 0);
    const auto alerts = withSelector(run, "showAlert:prompt:");
    // The second input() has no prompt text but must still cause an alert of its own.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0]["args"], (QJsonArray{-12, "first? "}));
    QString printed;
    for (const QJsonObject& call : withSelector(run, "print_info:hash:")) {
        EXPECT_EQ(call["args"][1].toInteger(), -12);
        printed += call["args"][0].toString();
    }
    // Only the end is compared, so anything printed before the script's own line does not matter.
    EXPECT_TRUE(printed.endsWith("one|two\n")) << printed.toStdString();
}

TEST(Runner, StopsAnEndlessLoopAfterTheGivenTime)
{
    QTemporaryDir dir;
    const RunnerResult run = runner({"--stop-after", "0.5", script(dir, "loop.py", "while True:\n    pass\n")});
    // Stopping a script is a regular end: the exit code is 0 and the last call still switches the
    // status off.
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back()["args"], (QJsonArray{1, false}));
}

TEST(Runner, ExitsWhenTheSuggestionsArrive)
{
    QTemporaryDir dir;
    const RunnerResult run = runner({"--complete", "import o", script(dir, "c.py", "")});
    EXPECT_EQ(run.exitCode, 0);
    const auto suggestions = withSelector(run, "suggestForCode:suggestions:completions:typenames:");
    ASSERT_EQ(suggestions.size(), 1u);
    // The second argument holds the suggestions. "import o" must offer "os" among them, whatever
    // else is installed.
    EXPECT_TRUE(suggestions[0]["args"][1].toArray().contains("os"));
}

// Start-up leaves the tensor library alone; importing its built-in name loads it then.
TEST(Runner, TheTorchModuleIsLoadedOnFirstImport)
{
    QTemporaryDir dir;
    // The script looks for the library in its own process's memory map before and after the
    // import, expecting False and then True. The count of more than 100 names rules out the empty
    // module that Python makes for a library without an entry point.
    const RunnerResult run = runner({script(dir, "torch_c.py",
                                            "def loaded():\n"
                                            "    return 'libtorch_python' in open('/proc/self/maps').read()\n"
                                            "before = loaded()\n"
                                            "import __torch__C\n"
                                            "print(before, loaded(), len(dir(__torch__C)) > 100)\n")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(joinedTexts(run, "print_info:hash:"), "False True True\n");
}

// Files in the script's folder named like standard-library modules that the app loads only when a
// run needs them (a traceback, a stop, a warning's line) never stand in for those modules.
TEST(Runner, FilesOfTheScriptsFolderNeverStandInForTheStandardLibrary)
{
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray source;
        const char* selector;
        QString expected; // a part of what the calls with the selector carry
    };
    const Case cases[] = {
        {"a failure", {}, "print('start')\n1 / 0\n", "print_error:hash:", "ZeroDivisionError: division by zero"},
        {"a failure", {}, "print('start')\n1 / 0\n", "print_error:hash:", "Traceback (most recent call last):"},
        {"a stop", {"--stop-after", "0.3"}, "while True:\n    pass\n", "print_warning:hash:", "Script stopped"},
        {"a warning", {}, "import warnings\nwarnings.warn('careful')\n", "print_warning:hash:",
         "UserWarning: careful\n  warnings.warn('careful')"},
        {"the script's own imports", {},
         "import re, random, typing, tempfile\n"
         "print(bool(re.fullmatch('a+', 'aa')), hasattr(random, 'randint'), hasattr(typing, 'List'))\n",
         "print_info:hash:", "True True True\n"},
    };
    // Each of these names gets a file in the script's folder, where an ordinary import could find
    // it ahead of the standard library.
    const char* standIns[] = {"traceback", "linecache", "tokenize", "token", "textwrap", "contextlib", "re",
                              "enum", "ctypes", "struct", "tempfile", "random", "pickle", "typing"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a fresh folder, so a marker left by one case cannot fail the next.
        QTemporaryDir dir;
        for (const char* name : standIns)
            script(dir, (QByteArray(name) + ".py").constData(),
                   "open(__file__ + '.ran', 'w').close()\nraise ImportError('the stand-in was imported')\n");
        const RunnerResult run = runner(c.arguments + QStringList{script(dir, "main.py", c.source)});
        // A script that raises still gives exit code 0; its failure is seen in the print_error
        // calls.
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_TRUE(joinedTexts(run, c.selector).contains(c.expected)) << joinedTexts(run, c.selector).toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.ran"}).isEmpty()) << QDir(dir.path()).entryList({"*.ran"}).join(' ').toStdString();
    }
}

// A hash that is no number and a missing script both end with 2, which sets bad usage apart from
// the 0 of a completed run.
TEST(Runner, RefusesBadArguments)
{
    EXPECT_EQ(runner({"--hash", "x", "a.py"}).exitCode, 2);
    EXPECT_EQ(runner({}).exitCode, 2);
}

} // namespace

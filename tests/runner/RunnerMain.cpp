// tidewell-run [--hash N] [--command WORD] [--complete SOURCE] [--stop-after SECONDS] [--json-answers] [--timing] SCRIPT
//
// Starts the interpreter as the app does, with the built bundle, writes one request for SCRIPT into
// the mailbox (a run; with --command the tool request with that word; with --complete the completion
// request with SOURCE as the code before the caret), prints every screen-addressed bridge call as a
// JSON line, answers each input() prompt with one line of standard input (an empty answer at its end;
// with --json-answers each line is a JSON string, so that an answer can hold any character),
// writes the stop request SECONDS after the running report when asked, and exits 0 once the run or
// tool reports stopped or, for --complete, once the suggestions arrive.
#include "JsonBridgeTarget.h"

#include "Main/Startup.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/Bundle.h"
#include "Python/PyInterface.h"
#include "Python/PyRequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    qint64 hash = 1;
    std::optional<QString> command;
    std::optional<QString> completeSource;
    std::optional<double> stopAfterSeconds;
    bool timing = false;
    bool jsonAnswers = false;
    QString script;
};

int usage(const char* message)
{
    std::fprintf(stderr, "tidewell-run: %s\nusage: tidewell-run [--hash N] [--command WORD] [--complete SOURCE] "
                         "[--stop-after SECONDS] [--json-answers] [--timing] SCRIPT\n", message);
    return 2;
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (argument == "--hash" && hasValue)
            options.hash = QString::fromLocal8Bit(argv[++i]).toLongLong(&ok);
        else if (argument == "--command" && hasValue)
            options.command = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--complete" && hasValue)
            options.completeSource = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--stop-after" && hasValue)
            options.stopAfterSeconds = QString::fromLocal8Bit(argv[++i]).toDouble(&ok);
        else if (argument == "--timing")
            options.timing = true;
        else if (argument == "--json-answers")
            options.jsonAnswers = true;
        else if (!argument.startsWith("--") && !haveScript) {
            options.script = QFileInfo(argument).absoluteFilePath();
            haveScript = true;
        } else
            ok = false;
        if (!ok)
            return std::nullopt;
    }
    if (!haveScript)
        return std::nullopt;
    return options;
}

QElapsedTimer& processClock()
{
    static QElapsedTimer clock;
    return clock;
}

} // namespace

int main(int argc, char** argv)
{
    processClock().start();
    const auto options = parse(argc, argv);
    if (!options)
        return usage("bad arguments");

    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    QCoreApplication app(argc, argv);

    qint64 startMs = 0, requestMs = 0, lastCallMs = 0;
    auto finish = [&] {
        if (options->timing)
            std::fprintf(stderr, "timing: start=%lld request=%lld last=%lld\n", static_cast<long long>(startMs),
                         static_cast<long long>(requestMs), static_cast<long long>(lastCallMs));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };

    JsonBridgeTarget::Observer observer;
    observer.anyCall = [&] { lastCallMs = processClock().elapsed(); };
    observer.scriptStatus = [&](qint64, bool running) {
        if (!running && !options->completeSource) {
            finish();
            return;
        }
        if (running && options->stopAfterSeconds) {
            const auto delay = std::chrono::milliseconds(qint64(*options->stopAfterSeconds * 1000));
            const qint64 hash = options->hash;
            kit::Dispatch::mainQueue().after(delay, [hash] { PyInterface::writeRequest(PyRequests::stop(hash)); });
        }
    };
    observer.alert = [&](qint64 hash) {
        // The answer is read off the main thread, so that output keeps flowing while the test types.
        const bool json = options->jsonAnswers;
        kit::Dispatch::globalQueue().async([hash, json] {
            std::string line;
            if (!std::getline(std::cin, line))
                line.clear();
            const QString answer = json && !line.empty()
                ? QJsonDocument::fromJson("[" + QByteArray::fromStdString(line) + "]").array().at(0).toString()
                : QString::fromStdString(line);
            kit::Dispatch::mainQueue().async([answer, hash] { PyInterface::writeRequest(PyRequests::answer(answer, hash)); });
        });
    };
    observer.suggestions = [&] {
        if (options->completeSource)
            finish();
    };
    static JsonBridgeTarget target(observer); // lives for the process, as installed targets must
    BridgeTarget::install(&target);

    // The interpreter sees the app's executable as its first argument, as in the app.
    static QByteArray executable = QFile::encodeName(kit::Bundle::main().bundlePath() + "/Tidewell");
    static char* interpreterArguments[] = {executable.data(), nullptr};
    tidewell::startInterpreter(1, interpreterArguments);
    startMs = processClock().elapsed();

    if (options->completeSource)
        PyInterface::writeCompletionRequest(
            PyRequests::completion(*options->completeSource, options->script, options->hash));
    else if (options->command)
        PyInterface::writeRequest(PyRequests::toolCommand(*options->command, options->script, options->hash));
    else
        PyInterface::writeRequest(PyRequests::run(options->script, options->hash));
    requestMs = processClock().elapsed();

    const int result = app.exec();
    // The interpreter thread is still inside the loop: leave without tearing down what it may use.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}

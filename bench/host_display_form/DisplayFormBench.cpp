// The display form runs on every piece of printed output: here on 200,000 lines at once, ASCII and
// accented, against QString::replace of the same paths (which knows nothing of canonical equivalence).
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Util/PathUtils.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString output(const char* word)
{
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QString::fromUtf8(word) + QString::number(i) + u'\n';
    return text;
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    QTemporaryDir home;
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    const QString documents = kit::FileManager::documentsPath();
    const QString bundle = kit::Bundle::main().bundlePath();
    for (const char* word : {"line ", "café ", "文档 "}) {
        const QString text = output(word);
        QString shown;
        const double ours = milliseconds([&] { shown = PathUtils::filterPath(text); });
        const double plain = milliseconds([&] {
            shown = QString(text).replace(documents, "Documents").replace(bundle, "APP");
        });
        std::printf("%-8s %zu chars: filterPath %.1f ms, plain replace %.1f ms, ratio %.1f\n", word,
                    size_t(text.size()), ours, plain, plain > 0 ? ours / plain : 0.0);
    }

    // As the bridge hands printed output over: calls of up to 2^18 characters, here 100,000 lines of
    // 200 characters holding no path, plain ASCII and with one "é" per line.
    for (const bool accented : {false, true}) {
        QString line = QString(199, u'x');
        if (accented)
            line[100] = QChar(0xE9);
        QString call;
        while (call.size() + 200 <= (1 << 18))
            call += line + u'\n';
        const qsizetype callLines = call.size() / 200;
        double total = 0;
        for (qsizetype lines = 0; lines < 100000; lines += callLines)
            total += milliseconds([&] { PathUtils::filterPath(call); });
        std::printf("100,000 lines of 200 characters%s, in bridge-sized calls: filterPath %.1f ms\n",
                    accented ? " with one \"\u00e9\" each" : " (ASCII)", total);
    }
    return 0;
}

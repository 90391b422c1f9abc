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
    return 0;
}

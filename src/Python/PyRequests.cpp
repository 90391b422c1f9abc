#include "Python/PyRequests.h"

namespace PyRequests {

QString quoted(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    result.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    return result;
}

QString run(const QString& path, qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c; s = c.run_script('") + quoted(path) + QStringLiteral("',")
        + QString::number(hash) + u')';
}

QString stop(qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c; s = c.stop_script(") + QString::number(hash) + u')';
}

QString toolCommand(const QString& word, const QString& path, qint64 hash)
{
    return QStringLiteral("import ferncliff.Command as c; s = c.run_command('") + word + QStringLiteral("', '")
        + quoted(path) + QStringLiteral("', ") + QString::number(hash) + u')';
}

QString answer(const QString& text, qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c;s=c.thread_message('") + quoted(text) + QStringLiteral("',")
        + QString::number(hash) + u')';
}

QString completion(const QString& codeBeforeCaret, const QString& path, qint64 hash)
{
    return QStringLiteral("from ferncliff.Completion import suggestForCode;source = '''") + quoted(codeBeforeCaret)
        + QStringLiteral("''';suggestForCode(") + QString::number(hash) + QStringLiteral(", source, '")
        + quoted(path) + QStringLiteral("' )");
}

} // namespace PyRequests

/*
 * Keeps one table from class name to maker function; registering a name again replaces its maker,
 * and creating from an unknown name gives null.
 */
#include "ViewControllerFactory.h"
#include <QHash>
#include "ViewController.h"

namespace kit {

namespace {
// Built on first use, so static initialisers can already register.
QHash<QString, ViewControllerFactory::Maker>& makers()
{
    static QHash<QString, ViewControllerFactory::Maker> table;
    return table;
}
} // namespace

void ViewControllerFactory::registerClass(const QString& className, Maker maker)
{
    makers().insert(className, std::move(maker));
}

ViewController* ViewControllerFactory::create(const QString& className)
{
    auto it = makers().constFind(className);
    return it == makers().constEnd() ? nullptr : (*it)();
}

} // namespace kit

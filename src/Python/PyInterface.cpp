/*
 * Carries calls between Python threads and the app in two ways. Requests for Python wait in a
 * one-slot mailbox that Python reads and sets through the registered methods. Calls for a code
 * screen do their conversion on the calling thread, pick up the installed target there, and run on
 * the main queue; they return at once, except the alert, which waits. The registration at the end
 * binds each selector to its static method and turns the runtime's loosely typed arguments into Qt
 * types, so selector, encoding and argument order must be changed together.
 */
#include "Python/PyInterface.h"

#include "Platform/Dispatch/Dispatch.h"
#include "Python/BridgeTarget.h"
#include "Util/ICloudDriveContainer.h"
#include "Util/PathUtils.h"

#include <QMutex>
#include <QProcessEnvironment>

namespace {

// The mailbox and its lock. Never destroyed: Python threads read it for as long as the process runs.
struct Mailbox {
    QMutex lock;
    // No value means the slot is empty. An empty text is still a pending request and keeps a
    // completion request out.
    std::optional<QString> request;
};

Mailbox& mailbox()
{
    // The language makes this first-use construction safe when several threads arrive together,
    // and the object is left undeleted so that no exit-time destructor can run under a reader.
    static auto* slot = new Mailbox();
    return *slot;
}

void print(const QString& text, qint64 hash, const kit::RuntimeColor& color, BridgeTarget::OutputKind kind)
{
    BridgeTarget* target = BridgeTarget::installed();
    if (!target)
        return;
    // Filtered before queuing, so this work costs the calling thread and not the main one. The
    // lambda owns copies of everything it prints, because the caller may be gone when it runs.
    const QString shown = PathUtils::filterPath(text);
    kit::Dispatch::mainQueue().async([target, shown, hash, color, kind] { target->print(hash, shown, color, kind); });
}

// Hands `work` with the installed target to the main queue; dropped while no target is installed.
template <typename Work>
void onMainQueue(Work work)
{
    // The target is read once, here on the calling thread. Uninstalling it later does not cancel
    // work already queued, which is why an installed target has to outlive the queue.
    if (BridgeTarget* target = BridgeTarget::installed())
        kit::Dispatch::mainQueue().async([target, work = std::move(work)] { work(*target); });
}

// ---- conversions of the runtime's values: a missing text or list reads as empty ----

QString text(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<QString> optionalText(const QVariant& value)
{
    // Keeps a missing text apart from an empty one: for the mailbox, no value empties the slot
    // while "" fills it.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

// A list of texts; none when an element is not a text.
std::optional<QStringList> textList(const QVariant& value)
{
    QStringList result;
    // Anything that is not a list, a missing one included, gives an empty list. Only a list
    // holding a wrong element gives no value, so the caller can tell the two apart.
    if (value.typeId() != QMetaType::QVariantList)
        return result;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        result << element.toString();
    }
    return result;
}

kit::RuntimeColor color(const QVariant& value)
{
    // A value of another type becomes a default-constructed colour, so the text is still printed.
    if (value.typeId() == qMetaTypeId<kit::RuntimeColor>())
        return value.value<kit::RuntimeColor>();
    return kit::RuntimeColor{};
}

} // namespace

// ---- mailbox ----

std::optional<QString> PyInterface::userInput()
{
    QMutexLocker lock(&mailbox().lock);
    return mailbox().request;
}

void PyInterface::setUserInput(const std::optional<QString>& request)
{
    QMutexLocker lock(&mailbox().lock);
    mailbox().request = request;
}

void PyInterface::writeRequest(const QString& request)
{
    setUserInput(request);
}

bool PyInterface::writeCompletionRequest(const QString& request)
{
    // Test and store share one lock. Calling userInput() and then setUserInput() would let a run
    // or stop request slip in between and be overwritten; calling either with the lock held would
    // deadlock, as QMutex is not recursive.
    QMutexLocker lock(&mailbox().lock);
    if (mailbox().request)
        return false;
    mailbox().request = request;
    return true;
}

// ---- calling thread ----

QString PyInterface::getCloudPath()
{
    const auto& location = ICloudDriveContainer::location();
    return location ? location->toLocalFile() : QString();
}

QVariantMap PyInterface::getEnvironment()
{
    QVariantMap environment;
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    for (const QString& name : process.keys())
        environment.insert(name, process.value(name));
    return environment;
}

// ---- screen-addressed ----

kit::RuntimeColor PyInterface::errorColor()
{
    // The literals are floats widened to double, so the components keep their single-precision
    // values; plain double literals would differ in the low digits.
    return {double(0.67436326f), double(0.19175407f), double(0.19145976f), 1.0};
}

kit::RuntimeColor PyInterface::warningColor()
{
    // Divided in single precision before widening: about 0.725, 0.478 and 0.098.
    return {double(185.0f / 255.0f), double(122.0f / 255.0f), double(25.0f / 255.0f), 1.0};
}

void PyInterface::print_info(const QString& text, qint64 hash)
{
    BridgeTarget* target = BridgeTarget::installed();
    if (!target)
        return;
    // The theme colour is asked for here, on the calling thread, so the queued print carries the
    // colour that was current at the time of the call.
    print(text, hash, target->plainTextColor(), BridgeTarget::OutputKind::Info);
}

void PyInterface::print_error(const QString& text, qint64 hash)
{
    print(text, hash, errorColor(), BridgeTarget::OutputKind::Error);
}

void PyInterface::print_warning(const QString& text, qint64 hash)
{
    print(text, hash, warningColor(), BridgeTarget::OutputKind::Warning);
}

void PyInterface::printBase(const QString& text, qint64 hash, const kit::RuntimeColor& color)
{
    print(text, hash, color, BridgeTarget::OutputKind::Base);
}

void PyInterface::printImage(const QString& path, qint64 hash)
{
    onMainQueue([path, hash](BridgeTarget& target) { target.printImage(hash, path); });
}

void PyInterface::show_error(qint64 line, qint64 hash)
{
    onMainQueue([line, hash](BridgeTarget& target) { target.showError(hash, line); });
}

void PyInterface::showAlert(qint64 hash, const std::optional<QString>& prompt)
{
    BridgeTarget* target = BridgeTarget::installed();
    if (!target)
        return;
    const QString shown = prompt.value_or(QString());
    // Capturing `shown` by reference is sound only because sync() returns after the lambda has
    // run; with async() it would dangle.
    kit::Dispatch::mainQueue().sync([target, hash, &shown] { target->showAlert(hash, shown); });
}

void PyInterface::suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                                 const QStringList& typenames)
{
    // Captures by value; Qt's lists share their data, so this copies no texts.
    onMainQueue([=](BridgeTarget& target) { target.suggestForCode(hash, suggestions, completions, typenames); });
}

void PyInterface::setScriptStatus(qint64 hash, bool running)
{
    onMainQueue([hash, running](BridgeTarget& target) { target.setScriptStatus(hash, running); });
}

void PyInterface::reLoadFile(qint64 hash)
{
    onMainQueue([hash](BridgeTarget& target) { target.reloadFile(hash); });
}

void PyInterface::doOpenUrl(const QString& address, qint64 hash)
{
    onMainQueue([address, hash](BridgeTarget& target) { target.openUrl(hash, address); });
}

// ---- the runtime class ----

void PyInterface::registerWithRuntime()
{
    kit::RuntimeClass& cls = kit::Runtime::registerClass(QString::fromLatin1(runtimeName));
    const auto none = QVariant();
    // In the encoding, v is the void return and 32 the total argument size; @0 is the class, :8
    // the selector, @16 the text and q24 the 64-bit hash. The list `a` starts after the selector,
    // so a[0] is the text and a[1] the hash.
    cls.addClassMethod("print_info:hash:", "v32@0:8@16q24", [none](const QVariantList& a) {
        print_info(text(a[0]), a[1].toLongLong());
        return none;
    });
    cls.addClassMethod("print_error:hash:", "v32@0:8@16q24", [none](const QVariantList& a) {
        print_error(text(a[0]), a[1].toLongLong());
        return none;
    });
    cls.addClassMethod("print_warning:hash:", "v32@0:8@16q24", [none](const QVariantList& a) {
        print_warning(text(a[0]), a[1].toLongLong());
        return none;
    });
    // Both arguments are integers, so swapping them would go unnoticed: the line comes first, the
    // hash second.
    cls.addClassMethod("show_error:hash:", "v32@0:8q16q24", [none](const QVariantList& a) {
        show_error(a[0].toLongLong(), a[1].toLongLong());
        return none;
    });
    cls.addClassMethod("getCloudPath", "@16@0:8", [](const QVariantList&) { return QVariant(getCloudPath()); });
    cls.addClassMethod("printBase:hash:color:", "v40@0:8@16q24@32", [none](const QVariantList& a) {
        printBase(text(a[0]), a[1].toLongLong(), color(a[2]));
        return none;
    });
    cls.addClassMethod("printImage:hash:", "v32@0:8@16q24", [none](const QVariantList& a) {
        printImage(text(a[0]), a[1].toLongLong());
        return none;
    });
    cls.addClassMethod("userInput", "@16@0:8", [](const QVariantList&) {
        const auto request = userInput();
        // An invalid QVariant tells Python that nothing is pending.
        return request ? QVariant(*request) : QVariant();
    });
    cls.addClassMethod("setUserInput:", "v24@0:8@16", [none](const QVariantList& a) {
        setUserInput(optionalText(a[0]));
        return none;
    });
    // Here the hash comes before the text, the reverse of the print methods.
    cls.addClassMethod("showAlert:prompt:", "v32@0:8q16@24", [none](const QVariantList& a) {
        showAlert(a[0].toLongLong(), optionalText(a[1]));
        return none;
    });
    cls.addClassMethod("suggestForCode:suggestions:completions:typenames:", "v48@0:8q16@24@32@40",
                       [none](const QVariantList& a) {
                           const auto suggestions = textList(a[1]);
                           const auto completions = textList(a[2]);
                           const auto typenames = textList(a[3]);
                           // One list with an element that is not a text drops the whole call; a
                           // missing list merely counts as empty.
                           if (suggestions && completions && typenames)
                               suggestForCode(a[0].toLongLong(), *suggestions, *completions, *typenames);
                           return none;
                       });
    cls.addClassMethod("getEnvironment", "@16@0:8", [](const QVariantList&) { return QVariant(getEnvironment()); });
    // The flag B at offset 24 takes a four-byte slot, hence a total of 28.
    cls.addClassMethod("setScriptStatus:status:", "v28@0:8q16B24", [none](const QVariantList& a) {
        setScriptStatus(a[0].toLongLong(), a[1].toBool());
        return none;
    });
    cls.addClassMethod("reLoadFile:", "v24@0:8q16", [none](const QVariantList& a) {
        reLoadFile(a[0].toLongLong());
        return none;
    });
    cls.addClassMethod("doOpenUrl:hash:", "v32@0:8@16q24", [none](const QVariantList& a) {
        doOpenUrl(text(a[0]), a[1].toLongLong());
        return none;
    });
}

/*
 * Keeps a process-wide table of named classes, each with callable methods found by selector. A
 * method is stored only after its encoding has been split into type codes and checked against the
 * selector, so whoever looks it up can rely on one argument code per colon. One mutex guards the
 * table and each class has another for its method list; neither is held while an implementation
 * runs.
 */
#include "Platform/Runtime/Runtime.h"

#include <map>

namespace kit {
namespace {

bool isTypeCode(char c)
{
    return c == 'v' || c == '@' || c == ':' || c == 'q' || c == 'B';
}

// Splits "v32@0:8@16q24" into its type codes "v@:@q"; empty when the text is no such encoding.
QByteArray typeCodes(const QString& encoding)
{
    const QByteArray text = encoding.toLatin1();
    QByteArray codes;
    for (qsizetype i = 0; i < text.size();) {
        if (!isTypeCode(text[i]))
            return {};
        codes += text[i++];
        const qsizetype digitsStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // A code with no digits after it rejects the whole text: "v32@" gives an empty result, not
        // "v".
        if (i == digitsStart)
            return {};
    }
    return codes;
}

std::mutex registryMutex;

std::map<QString, std::unique_ptr<RuntimeClass>>& registry()
{
    static auto* classes = new std::map<QString, std::unique_ptr<RuntimeClass>>(); // lives for the process
    return *classes;
}

} // namespace

bool RuntimeClass::addClassMethod(const QString& selector, const QString& encoding, RuntimeMethod implementation)
{
    const QByteArray codes = typeCodes(encoding);
    // The shortest encoding accepted is like "v16@0:8", which gives "v@:" and no arguments. An
    // unreadable one arrives empty and fails the size test.
    if (codes.size() < 3 || codes[1] != '@' || codes[2] != ':' || !implementation)
        return false;
    const char result = codes[0];
    if (result == ':')
        return false;
    const QByteArray arguments = codes.mid(3);
    if (arguments.size() != selector.count(u':'))
        return false;
    for (char c : arguments)
        if (c != '@' && c != 'q' && c != 'B')
            return false;

    auto method = std::make_shared<RuntimeClassMethod>();
    method->selector = selector;
    method->encoding = encoding;
    method->resultType = result;
    method->argumentTypes = arguments;
    method->implementation = std::move(implementation);

    std::lock_guard lock(m_mutex);
    for (auto& existing : m_methods)
        if (existing->selector == selector) {
            // Swapping the pointer keeps the method's place in selectors(), and a caller still
            // holding the old method can finish running it.
            existing = std::move(method);
            return true;
        }
    m_methods.push_back(std::move(method));
    return true;
}

std::shared_ptr<const RuntimeClassMethod> RuntimeClass::classMethod(const QString& selector) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& method : m_methods)
        if (method->selector == selector)
            return method;
    return nullptr;
}

QStringList RuntimeClass::selectors() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto& method : m_methods)
        names << method->selector;
    return names;
}

RuntimeClass& Runtime::registerClass(const QString& name)
{
    std::lock_guard lock(registryMutex);
    auto& slot = registry()[name];
    // The map owns the class through a pointer, so the returned reference stays valid as more
    // names are added.
    if (!slot)
        slot = std::make_unique<RuntimeClass>(name);
    return *slot;
}

RuntimeClass* Runtime::lookUpClass(const QString& name)
{
    std::lock_guard lock(registryMutex);
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second.get();
}

} // namespace kit

#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

// A colour handed through the runtime: sRGB components, each 0 to 1.
struct RuntimeColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const RuntimeColor&) const = default;
};

// The value of one argument or result. By type encoding:
//   '@'  none (an invalid QVariant), QString, QVariantList, QVariantMap or RuntimeColor
//   'q'  qint64
//   'B'  bool
//   'v'  (results only) nothing
using RuntimeMethod = std::function<QVariant(const QVariantList& arguments)>;

// One class method: its selector, its type encoding as the runtime stores it ("v32@0:8@16q24":
// result, receiver, selector, then one type per argument, each followed by its offset) and its code.
struct RuntimeClassMethod {
    QString selector;
    QString encoding;
    char resultType = 'v';
    QByteArray argumentTypes; // one of '@', 'q', 'B' per argument
    RuntimeMethod implementation;
};

// A class known to the runtime by its runtime name, with class methods by selector.
class RuntimeClass {
public:
    explicit RuntimeClass(QString name) : m_name(std::move(name)) {}
    const QString& name() const { return m_name; }

    // Adds (or replaces) a class method. Returns false, adding nothing, when the encoding cannot be
    // read or its argument count differs from the selector's number of colons.
    bool addClassMethod(const QString& selector, const QString& encoding, RuntimeMethod implementation);
    std::shared_ptr<const RuntimeClassMethod> classMethod(const QString& selector) const;
    QStringList selectors() const; // in the order they were added

private:
    QString m_name;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<const RuntimeClassMethod>> m_methods;
};

// The registry of classes by runtime name. Classes live for the process.
class Runtime {
public:
    // The class of that name, created on first registration.
    static RuntimeClass& registerClass(const QString& name);
    static RuntimeClass* lookUpClass(const QString& name);
};

} // namespace kit

Q_DECLARE_METATYPE(kit::RuntimeColor)

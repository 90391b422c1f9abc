#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

// One posted notification: its name, the object that posted it (may be none) and its user info.
struct Notification {
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// A notification centre: observers register a handler for a name and are called, on the posting
// thread and in the order they registered, for every post of that name. An observer's registrations
// end when it is removed or destroyed. Safe from any thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls `handler` for each notification called `name`; when `sender` is given, only for those
    // that it posts.
    void addObserver(QObject* observer, const QString& name, Handler handler, QObject* sender = nullptr);
    void removeObserver(QObject* observer, const QString& name);
    void removeObserver(QObject* observer);

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

private:
    struct Registration {
        QObject* observer;
        QString name;
        QObject* sender;
        Handler handler;
        std::shared_ptr<std::atomic<bool>> active; // cleared on removal, so that a post under way skips it
    };
    void removeWhere(const std::function<bool(const Registration&)>& match);

    std::mutex m_mutex;
    std::vector<Registration> m_registrations;
};

} // namespace kit

/*
 * Keeps a locked list of registrations and delivers each post synchronously to those that match
 * its name and, where given, its sender. A post copies the matches under the lock and calls them
 * after releasing it. The copies share their `active` flag with the list, so a removal also
 * reaches posts under way.
 */
#include "NotificationCenter.h"

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler, QObject* sender)
{
    if (!observer || !handler)
        return;
    // An observer already in the list has its destruction hooked up, so no second connection is
    // made.
    bool watched = false;
    {
        std::lock_guard lock(m_mutex);
        for (const Registration& r : m_registrations)
            watched = watched || r.observer == observer;
        m_registrations.push_back({observer, name, sender, std::move(handler), std::make_shared<std::atomic<bool>>(true)});
    }
    if (!watched) {
        // The direct connection runs inside the observer's destruction, on that thread. It
        // captures this centre, which must therefore outlive its observers.
        QObject::connect(observer, &QObject::destroyed, observer,
                         [this, observer] { removeObserver(observer); }, Qt::DirectConnection);
    }
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name)
{
    removeWhere([&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void NotificationCenter::removeObserver(QObject* observer)
{
    removeWhere([&](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeWhere(const std::function<bool(const Registration&)>& match)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const Registration& r) {
        if (!match(r))
            return false;
        *r.active = false;
        return true;
    });
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<Registration> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const Registration& r : m_registrations) {
            if (r.name == notification.name && (!r.sender || r.sender == notification.object))
                matching.push_back(r);
        }
    }
    // Handlers run outside the lock: they may post, add or remove observers themselves.
    for (const Registration& r : matching) {
        // Tested just before each call, because an earlier handler of the same post may have
        // removed this one.
        if (*r.active)
            r.handler(notification);
    }
}

} // namespace kit

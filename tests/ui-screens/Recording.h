#pragma once
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include "Platform/UI/ViewController.h"

// A screen that writes each life-cycle call, as "name.call", into a shared log.
class RecordingController : public kit::ViewController {
public:
    RecordingController(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) { setTitle(m_name); }

protected:
    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void viewWillLayoutSubviews() override { note("willLayout"); }
    void viewDidLayoutSubviews() override { note("didLayout"); }

private:
    void note(const char* call) { m_log->append(m_name + "." + call); }
    QString m_name;
    QStringList* m_log;
};

// The entries of `log` that start with `prefix`, in order.
inline QStringList entriesOf(const QStringList& log, const QString& prefix)
{
    QStringList out;
    for (const QString& entry : log) {
        if (entry.startsWith(prefix + "."))
            out.append(entry.mid(prefix.size() + 1));
    }
    return out;
}

// Layout calls may repeat; this folds runs of the same call into one.
inline QStringList folded(const QStringList& calls)
{
    QStringList out;
    for (const QString& c : calls) {
        if (out.isEmpty() || out.last() != c)
            out.append(c);
    }
    // willLayout, didLayout pairs that repeat are folded too.
    for (int i = 0; i + 3 < out.size();) {
        if (out[i] == "willLayout" && out[i + 1] == "didLayout" && out[i + 2] == "willLayout" && out[i + 3] == "didLayout")
            out.remove(i + 2, 2);
        else
            ++i;
    }
    return out;
}

// Clicks whatever the window shows at `point` (window coordinates), as a user does.
inline void clickWindowAt(QWidget& window, QPoint point)
{
    QWidget* target = window.childAt(point);
    if (!target)
        target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, point));
}

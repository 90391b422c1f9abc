#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include "BarButtonItem.h"
#include "ViewController.h"

namespace kit {

class PopoverPresentationController;

// Asked how a popover should adapt when the window is compact (narrow). Answer None to keep it a
// popover; the default answer, FullScreen, shows it over the whole window.
class PopoverPresentationControllerDelegate {
public:
    virtual ~PopoverPresentationControllerDelegate() = default;
    virtual ModalPresentationStyle adaptivePresentationStyle(PopoverPresentationController* /*controller*/)
    {
        return ModalPresentationStyle::FullScreen;
    }
};

// Where a popover points: a bar button item, or a rectangle in a source view (the view's bounds
// when no rectangle is given).
class PopoverPresentationController : public QObject {
    Q_OBJECT
public:
    explicit PopoverPresentationController(ViewController* presented);

    ViewController* presentedViewController() const { return m_presented; }

    BarButtonItem* barButtonItem() const { return m_barButtonItem; }
    void setBarButtonItem(BarButtonItem* item) { m_barButtonItem = item; }
    QWidget* sourceView() const { return m_sourceView; }
    void setSourceView(QWidget* view) { m_sourceView = view; }
    QRect sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRect& rect) { m_sourceRect = rect; }

    // Not owned; the caller keeps it alive while the popover is shown.
    PopoverPresentationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PopoverPresentationControllerDelegate* delegate) { m_delegate = delegate; }

    bool hasAnchor() const;
    // The anchor in the coordinates of `window`; an empty rectangle when there is none on display.
    QRect anchorRect(QWidget* window) const;

private:
    ViewController* m_presented;
    QPointer<BarButtonItem> m_barButtonItem;
    QPointer<QWidget> m_sourceView;
    QRect m_sourceRect;
    PopoverPresentationControllerDelegate* m_delegate = nullptr;
};

} // namespace kit

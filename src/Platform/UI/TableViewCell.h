#pragma once
#include <QPointer>
#include <QWidget>
#include "Color.h"
#include "ImageView.h"
#include "Label.h"

namespace kit {

// One row of a table. Its style fixes its labels: Default has a text label only; Subtitle a text
// label with a detail label below it; Value1 a text label on the left and a grey detail label on the
// right. An image view stands before the labels when it has an image; the accessory (a disclosure
// indicator, a checkmark, or a view of the caller's) stands at the trailing edge.
//
// A cell made with a reuse identifier is kept by its table when its row leaves the screen and given
// back by TableView::dequeueReusableCell; one without is deleted then.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Subtitle, Value1 };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);

    Style style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    // The view that holds the labels and the image view; callers add views of their own to it.
    QWidget* contentView() const { return m_content; }
    Label* textLabel() const { return m_textLabel; }
    // None in the Default style.
    Label* detailTextLabel() const { return m_detailLabel; }
    ImageView* imageView() const { return m_imageView; }

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A view shown in place of the accessory type; the cell takes it as a child. None removes it.
    // When the table lets a cell without a reuse identifier go, it keeps the cell's accessory view
    // (hidden, until the table goes), so a view that a screen keeps for its row stays valid.
    QWidget* accessoryView() const;
    void setAccessoryView(QWidget* view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    // Shown while a finger (the mouse button) is down on the row.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(const Color& color);

    // The table places the cell with this; a subclass may place itself otherwise (inset it).
    virtual void setFrame(const QRect& frame) { setGeometry(frame); }
    QRect frame() const { return geometry(); }

    // Lays the cell out again from the event loop, or now.
    void setNeedsLayout();
    void layoutIfNeeded() { layoutSubviews(); }

    // Called by dequeueReusableCell before the cell is handed out again.
    virtual void prepareForReuse() {}

protected:
    // Places the content view, the labels, the image view and the accessory; runs on each resize and
    // whenever they change. Subclasses may move things after calling this.
    virtual void layoutSubviews();
    void paintEvent(QPaintEvent* event) override;
    // The colour the row is filled with now: the selection colour while selected or highlighted.
    QColor fillColor() const;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class AccessoryMark;
    void refreshAccessory();

    Style m_style;
    QString m_reuseIdentifier;
    QWidget* m_content;
    Label* m_textLabel;
    Label* m_detailLabel = nullptr;
    ImageView* m_imageView;
    AccessoryMark* m_mark;
    QPointer<QWidget> m_accessoryView;
    AccessoryType m_accessoryType = AccessoryType::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_layoutPosted = false;
    Color m_background = Color::white();
};

} // namespace kit

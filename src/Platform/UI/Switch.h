#pragma once
#include <QAbstractButton>

namespace kit {

// An on/off switch. A user's toggle emits valueChanged(); setting it from code does not.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    QSize sizeHint() const override { return {51, 31}; }

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kit

#pragma once
#include <QWidget>

class QToolButton;

namespace kit {

// A pair of − and + buttons that step a value between a minimum and a maximum. A user's press
// emits valueChanged(); setValue from code does not. The value is kept within the range.
class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);

    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double value);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double value);
    double stepValue() const { return m_step; }
    void setStepValue(double value);
    double value() const { return m_value; }
    void setValue(double value);

    // The buttons, as a user presses them.
    QToolButton* decrementButton() const { return m_minus; }
    QToolButton* incrementButton() const { return m_plus; }

    QSize sizeHint() const override { return {94, 29}; }

signals:
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(double by);
    void refresh();
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 1;
    double m_value = 0;
    QToolButton* m_minus;
    QToolButton* m_plus;
};

} // namespace kit

#pragma once
#include "Platform/CodeView/SourceCodeTheme.h"
#include <QWidget>
#include <optional>

namespace kit {

class TextView;

// The strip left of a code view's text: its background, and the numbers of the visible lines when the
// theme has a line-number style.
class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    LineNumberGutter(TextView& textView, QWidget* parent);

    void setStyle(std::optional<LineNumbersStyle> numbers, GutterStyle gutter);
    bool showsLineNumbers() const { return m_numbers.has_value(); }
    // The width it needs: the minimum width, or more for the widest line number.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextView& m_textView;
    std::optional<LineNumbersStyle> m_numbers;
    GutterStyle m_gutter;
};

} // namespace kit

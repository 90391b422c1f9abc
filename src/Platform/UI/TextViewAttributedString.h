#pragma once
#include "Platform/UI/TextAttributes.h"
#include "Platform/UI/TextViewRange.h"
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace kit {

// A text with attributes over ranges (foreground, background, font) and image attachments. An image
// takes one character, U+FFFC, and is shown scaled to the width of the text, keeping its proportions.
class AttributedString {
public:
    struct Run {
        qsizetype length = 0;
        Attributes attributes;
        std::shared_ptr<const QImage> image; // set for an attachment run (length 1)
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const Attributes& attributes = {});
    static AttributedString attachment(const QImage& image);

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    const std::vector<Run>& runs() const { return m_runs; }

    void append(const AttributedString& other);
    // The attributes at a position (empty outside the text).
    Attributes attributesAt(qsizetype position) const;

    bool operator==(const AttributedString& other) const;

private:
    void appendRun(Run run, const QString& text);
    QString m_text;
    std::vector<Run> m_runs;
};

// The value of one attribute in a list, or none.
const AttributeValue* findAttribute(const Attributes& attributes, AttributeKey key);

} // namespace kit

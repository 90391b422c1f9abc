/*
 * Builds a text as one string plus a list of runs whose lengths add up to the length of that
 * string. The constructor, the attachment factory and append all go through appendRun, so text and
 * runs grow together there. Runs store no positions, so a lookup adds up lengths from the start.
 */
#include "Platform/UI/TextViewAttributedString.h"
#include <algorithm>

namespace kit {

static const QChar attachmentCharacter(0xFFFC);

AttributedString::AttributedString(const QString& text, const Attributes& attributes)
{
    appendRun(Run{text.size(), attributes, nullptr}, text);
}

AttributedString AttributedString::attachment(const QImage& image)
{
    AttributedString result;
    result.appendRun(Run{1, {}, std::make_shared<const QImage>(image)}, QString(attachmentCharacter));
    return result;
}

void AttributedString::appendRun(Run run, const QString& text)
{
    // An empty text adds no run, so no run has length zero.
    if (text.isEmpty())
        return;
    m_text += text;
    // Neighbouring text runs with the same attributes become one.
    if (!run.image && !m_runs.empty() && !m_runs.back().image && m_runs.back().attributes == run.attributes) {
        // "ab" and then "cd" with equal attributes give one run of length 4; an image run stays
        // apart and keeps its length of 1.
        m_runs.back().length += run.length;
        return;
    }
    m_runs.push_back(std::move(run));
}

void AttributedString::append(const AttributedString& other)
{
    qsizetype offset = 0;
    for (const Run& run : other.m_runs) {
        appendRun(run, other.m_text.mid(offset, run.length));
        offset += run.length;
    }
}

Attributes AttributedString::attributesAt(qsizetype position) const
{
    qsizetype start = 0;
    for (const Run& run : m_runs) {
        // With runs of 3 and 2, position 3 belongs to the second run and position 5 to none.
        if (position >= start && position < start + run.length)
            return run.attributes;
        start += run.length;
    }
    return {};
}

bool AttributedString::operator==(const AttributedString& other) const
{
    if (m_text != other.m_text || m_runs.size() != other.m_runs.size())
        return false;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run& a = m_runs[i];
        const Run& b = other.m_runs[i];
        if (a.length != b.length || a.attributes != b.attributes || bool(a.image) != bool(b.image))
            return false;
        // Compares pixels, not pointers, so attachments made separately from equal images are
        // equal.
        if (a.image && *a.image != *b.image)
            return false;
    }
    return true;
}

const AttributeValue* findAttribute(const Attributes& attributes, AttributeKey key)
{
    // The last value given for a key is the one that holds.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

} // namespace kit

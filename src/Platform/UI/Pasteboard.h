#pragma once
#include <QString>
#include <optional>

namespace kit {

// The desktop's clipboard, for text.
class Pasteboard {
public:
    static Pasteboard& general();

    bool hasStrings() const;
    // The clipboard's text; none when it holds no text.
    std::optional<QString> string() const;
    void setString(const QString& text);

private:
    Pasteboard() = default;
};

} // namespace kit

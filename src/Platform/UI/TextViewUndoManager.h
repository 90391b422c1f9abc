#pragma once
#include "Platform/UI/TextViewRange.h"
#include <QString>
#include <vector>

namespace kit {

class TextView;

// Undo and redo of a text view's edits. Typed characters that follow one another make one step (a
// line break ends it), and so do consecutive deletions by key. Undoing and redoing are changes like any
// other: the text view asks its delegate first, and a vetoed step stays where it was.
class TextViewUndoManager {
public:
    explicit TextViewUndoManager(TextView& view) : m_view(view) {}

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();
    void removeAllActions();

    // Called by the text view for each edit it makes, with the text that was there before.
    void recordEdit(qsizetype location, const QString& removed, const QString& inserted, bool typed);

private:
    struct Step {
        qsizetype location = 0;
        QString removed;
        QString inserted;
        bool typed = false;
    };
    bool merge(const Step& step);
    bool replay(std::vector<Step>& from, std::vector<Step>& to, bool backward);

    TextView& m_view;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_replaying = false;
};

} // namespace kit

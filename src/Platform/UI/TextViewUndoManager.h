#pragma once
#include "Platform/UI/TextViewRange.h"
#include <QString>
#include <vector>

namespace kit {

class TextView;

// Undo and redo of a text view's edits. Typed characters that follow one another make one step (a
// line break ends it), and so do consecutive deletions by key. Undoing and redoing are changes like any
// other: the text view asks its delegate first, and a vetoed step stays where it was. Edits made
// between beginUndoGrouping and endUndoGrouping are undone and redone together, as one step.
class TextViewUndoManager {
public:
    explicit TextViewUndoManager(TextView& view) : m_view(view) {}

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();
    void removeAllActions();
    // While undoing or redoing, the delegate's question is about the step being replayed.
    bool isUndoing() const { return m_replayingBackward; }
    bool isRedoing() const { return m_replayingForward; }
    void beginUndoGrouping();
    void endUndoGrouping();

    // Called by the text view for each edit it makes, with the text that was there before.
    void recordEdit(qsizetype location, const QString& removed, const QString& inserted, bool typed);

private:
    struct Step {
        qsizetype location = 0;
        QString removed;
        QString inserted;
        bool typed = false;
        int group = 0; // edits with the same non-zero group go together
    };
    bool merge(const Step& step);
    bool replay(std::vector<Step>& from, std::vector<Step>& to, bool backward);
    bool replayOne(std::vector<Step>& from, std::vector<Step>& to, bool backward);

    TextView& m_view;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_replaying = false;
    bool m_replayingBackward = false;
    bool m_replayingForward = false;
    int m_groupDepth = 0;
    int m_group = 0;
    int m_lastGroup = 0;
};

} // namespace kit

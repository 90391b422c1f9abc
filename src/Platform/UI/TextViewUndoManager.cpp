/*
 * Keeps a text view's edits as steps on two stacks and replays them in either direction. A
 * recorded edit joins the last undo step or becomes a new one; undo and redo run the same replay
 * with the stacks swapped. Each replayed step is checked against the text, put to the view,
 * applied and moved to the other stack. The direction flags cover the whole replay, while
 * m_replaying covers only the applying, when recordEdit must ignore the edit.
 */
#include "Platform/UI/TextViewUndoManager.h"
#include "Platform/UI/TextView.h"

namespace kit {

void TextViewUndoManager::undo() { replay(m_undo, m_redo, true); }
void TextViewUndoManager::redo() { replay(m_redo, m_undo, false); }

void TextViewUndoManager::beginUndoGrouping()
{
    // Only the outermost begin takes a number. Counting up first makes the first group 1, since 0
    // means no group.
    if (m_groupDepth++ == 0)
        m_group = ++m_lastGroup;
}

void TextViewUndoManager::endUndoGrouping()
{
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        m_group = 0;
}

void TextViewUndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
}

bool TextViewUndoManager::merge(const Step& step)
{
    if (m_undo.empty() || !step.typed || !m_undo.back().typed || step.group || m_undo.back().group)
        return false;
    Step& last = m_undo.back();
    const bool lastIsInsertion = last.removed.isEmpty() && !last.inserted.isEmpty();
    const bool lastIsDeletion = last.inserted.isEmpty() && !last.removed.isEmpty();
    // "a" typed at 0 and "b" at 1 merge into "ab" at 0, because 1 is where the first insertion
    // ends.
    if (lastIsInsertion && step.removed.isEmpty() && !last.inserted.endsWith(u'\n')
        && step.location == last.location + last.inserted.size()) {
        last.inserted += step.inserted;
        return true;
    }
    if (lastIsDeletion && step.inserted.isEmpty() && !step.removed.isEmpty()) {
        // Backspacing "c" at 2 and then "b" at 1 gives one step that removed "bc" at 1.
        if (step.location + step.removed.size() == last.location) { // backspace
            last.removed.prepend(step.removed);
            last.location = step.location;
            return true;
        }
        if (step.location == last.location) { // forward delete
            last.removed += step.removed;
            return true;
        }
    }
    return false;
}

void TextViewUndoManager::recordEdit(qsizetype location, const QString& removed, const QString& inserted,
                                     bool typed)
{
    if (m_replaying || (removed.isEmpty() && inserted.isEmpty()))
        return;
    // Redo steps hold positions in the text as it was before this edit, so they go even when the
    // edit merges.
    m_redo.clear();
    Step step{location, removed, inserted, typed, m_group};
    if (!merge(step))
        m_undo.push_back(std::move(step));
}

bool TextViewUndoManager::replay(std::vector<Step>& from, std::vector<Step>& to, bool backward)
{
    // Also refuses an undo or redo called from the delegate while a replay is under way.
    if (from.empty() || m_replaying || m_replayingBackward || m_replayingForward)
        return false;
    bool& direction = backward ? m_replayingBackward : m_replayingForward;
    direction = true;
    const int group = from.back().group;
    bool replayed = replayOne(from, to, backward);
    // The rest of a group follows; a veto part-way leaves the remainder where it is.
    while (replayed && group && !from.empty() && from.back().group == group)
        replayed = replayOne(from, to, backward);
    direction = false;
    return replayed;
}

bool TextViewUndoManager::replayOne(std::vector<Step>& from, std::vector<Step>& to, bool backward)
{
    // A copy, because the step is still needed after it is popped.
    const Step step = from.back();
    const QString present = backward ? step.inserted : step.removed;
    const QString wanted = backward ? step.removed : step.inserted;
    const TextRange range{step.location, present.size()};
    // The text no longer matches the step (it was changed without the manager): nothing to replay.
    if (m_view.textIn(range) != present) {
        removeAllActions();
        return false;
    }
    if (!m_view.askToChange(range, wanted))
        return false;
    // The delegate may have edited the text while it was asked; the step then no longer applies.
    if (from.empty() || m_view.textIn(range) != present)
        return false;
    from.pop_back();
    m_replaying = true;
    m_view.applyReplayedEdit(range, wanted);
    m_replaying = false;
    Step reversed = step;
    // Later typing then starts a step of its own instead of extending a replayed one.
    reversed.typed = false;
    to.push_back(std::move(reversed));
    return true;
}

} // namespace kit

// The editor's completion cycle: a request as the caret moves, the answer stored and shown in the
// completion bar, how many answers fit the caret, and the insertion of the one picked.
#include "Doc/PyEditorView.h"

#include "Doc/EditorSounds.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyCompView.h"
#include "Extensions/TextViewExtensions.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {

// After these no completion is asked for, and the stored answer is dropped.
bool isStopCharacter(QChar c)
{
    static const QString stops = QStringLiteral("() \n\t;,:'\"=+-*/%");
    return stops.contains(c);
}

// What goes in after the word: the completion, unless the answer was made for an earlier state of the
// word (typing went on, or letters were deleted, while it was made), when the completion would double
// or drop letters: then the rest of the suggestion after the word, with the completion's brackets.
QString restOfWord(const QString& suggestion, const QString& completion, const std::optional<QString>& word)
{
    if (!word || word->isEmpty() || !suggestion.startsWith(*word))
        return completion;
    const QString brackets = completion.endsWith(QStringLiteral("()")) ? QStringLiteral("()") : QString();
    const QString rest = completion.chopped(brackets.size());
    if (!suggestion.endsWith(rest) || suggestion.size() - rest.size() == word->size())
        return completion;
    return suggestion.mid(word->size()) + brackets;
}

} // namespace

void PyEditorView::textViewDidChangeSelection(kit::TextView* textView)
{
    if (textView->isFirstResponder()) {
        // The whole text, cut at the caret: much quicker than reading a long range.
        const QString before = textView->text().left(textView->selectedRange().end());
        if (before.size() <= 1)
            return;
        if (isStopCharacter(before.back())) {
            setCompletCode({}, {}, {});
            return;
        }
        if (m_codeView)
            m_codeView->doRunCompletion(before);
    }
    m_textView->textViewDidChangeSelection(textView);
}

void PyEditorView::setCompletCode(const QStringList& suggestions, const QStringList& completions,
                                  const QStringList& typenames)
{
    if (m_isLoadOver)
        return;
    m_isLoadOver = true;
    m_suggestions = suggestions;
    m_completions = completions;
    m_typenames = typenames;
    if (m_suggestionsCollectionView)
        m_suggestionsCollectionView->reloadData();
    QPointer<PyEditorView> self = this;
    kit::Dispatch::mainQueue().async([self] {
        if (self)
            self->m_isLoadOver = false;
    });
    // An answer that arrives after editing ended shows nothing: the bar goes with the keyboard.
    if (m_suggestionsCollectionView)
        m_suggestionsCollectionView->setHidden(suggestions.isEmpty() || !m_textView->textView()->isFirstResponder());
}

int PyEditorView::numberOfSuggestionsInInputAssistantView() const
{
    const kit::TextView& text = *m_textView->textView();
    const int count = int(m_suggestions.size());
    const kit::TextRange selection = text.selectedRange();
    if (selection.length > 1)
        return 0;
    if (selection.length == 1)
        return count;
    const qsizetype caret = selection.location;
    if (text.textIn({caret, 1}) == u"_")
        return 0;
    // Inside a word, or right before one, nothing is offered.
    if (const std::optional<QString> before = text.textIn({caret - 1, 1})) {
        const std::optional<QString> word = TextViewExtensions::wordIn(text, {caret - 1, 1});
        if (word && !word->isEmpty() && *before != word->right(1))
            return 0;
    }
    if (const std::optional<QString> second = text.textIn({caret + 1, 1})) {
        const std::optional<QString> word = TextViewExtensions::wordIn(text, {caret + 1, 1});
        if (word && !word->isEmpty() && *second != word->left(1))
            return 0;
    }
    return count;
}

void PyEditorView::inputAssistantView(int index)
{
    if (index < 0 || index >= m_completions.size() || index >= m_suggestions.size() || index >= m_typenames.size())
        return;
    const QString suggestion = m_suggestions[index];
    const QString completion = m_completions[index];
    const QString kind = m_typenames[index];
    kit::TextView& text = *m_textView->textView();
    const std::optional<QString> word = text.textIn(TextViewExtensions::currentWordRange(text));
    // A suggestion that does not continue the word replaces it (a fuzzy match), unless it holds "_".
    if (word && !suggestion.startsWith(*word) && !suggestion.contains(u'_'))
        text.replace(TextViewExtensions::currentWordRange(text), suggestion);
    else if (const QString insertion = restOfWord(suggestion, completion, word); !insertion.isEmpty())
        m_textView->insertText(insertion);
    if (kind == u"function")
        moveLRTab(true);
    else
        kit::playSystemSound(EditorSounds::move);
}

/*
 * Fills the completion bar from the lists its editor keeps. The view is its own data source and
 * delegate: the editor says how many suggestions fit the caret, a cell is built for an index from
 * the suggestion and kind lists, and a picked index goes back to the editor, which does the
 * insertion. Nothing is copied here, so an index only has meaning against the editor's current
 * lists.
 */
#include "Doc/PyCompView.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/UI/Label.h"
#include "Util/ThemeUtil.h"

#include <QHBoxLayout>

namespace {

const QString reuseIdentifier = QStringLiteral("Suggestion");

kit::CollectionViewFlowLayout barLayout()
{
    kit::CollectionViewFlowLayout layout;
    layout.estimatedItemSize = {100, 32};
    layout.minimumLineSpacing = 5;
    layout.sectionInset = QMarginsF(5, 0, 5, 0);
    return layout;
}

// One completion: its text in a fixed small monospaced font, in a rounded grey-bordered frame.
class PyCompViewCell : public kit::CollectionViewCell {
public:
    PyCompViewCell()
    {
        label = new kit::Label(contentView());
        label->setTextAlignment(Qt::AlignLeft);
        // Where Menlo can't be found, the system's monospaced font at the same size takes its
        // place.
        label->setFont(kit::Font::named(QStringLiteral("Menlo"), 12).value_or(kit::Font::monospacedSystemFont(12)));
        label->setMinimumWidth(0);
        auto* layout = new QHBoxLayout(contentView());
        layout->setContentsMargins(5, 6, 5, 6);
        layout->addWidget(label);
        setCornerRadius(4);
        setBorder(0.5, kit::Color::srgb(0.5, 0.5, 0.5));
    }

    kit::Label* label;
};

} // namespace

PyCompView::PyCompView(QWidget* parent) : kit::CollectionView(barLayout(), parent)
{
    registerCell(reuseIdentifier, [] { return new PyCompViewCell; });
    setDataSource(this);
    setDelegate(this);
    setBackgroundColor(kit::Color::clear());
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

int PyCompView::collectionViewNumberOfItems(kit::CollectionView*)
{
    // With 35 suggestions the bar gets 20 cells; with the caret inside a word the editor itself
    // answers 0.
    return m_editorView ? std::min(m_editorView->numberOfSuggestionsInInputAssistantView(), maximumCells) : 0;
}

kit::CollectionViewCell* PyCompView::collectionViewCellForItem(kit::CollectionView*, int item)
{
    // The cast holds because the factory registered under this identifier makes nothing but
    // PyCompViewCell. A dequeued cell may have shown another item, so text, text colour and
    // background are all set again below.
    auto* cell = static_cast<PyCompViewCell*>(dequeueReusableCell(reuseIdentifier));
    const auto theme = ThemeUtil::Theme();
    const bool dark = theme->keyboardAppearance() == kit::TextView::KeyboardAppearance::Dark;
    const QStringList suggestions = m_editorView ? m_editorView->suggestions() : QStringList();
    const QStringList kinds = m_editorView ? m_editorView->typenames() : QStringList();
    cell->label->setText(suggestions.value(item));
    kit::Color color = dark ? kit::Color::white() : kit::Color::black();
    const auto codeTheme = theme->sourceCodeTheme();
    // value() gives an empty string past the end of the list, so an item without a kind keeps the
    // plain black or white.
    const QString kind = kinds.value(item);
    if (kind == u"class" || kind == u"function")
        color = codeTheme->color(kit::TokenKind::Identifier);
    else if (kind == u"module")
        color = codeTheme->color(kit::TokenKind::String);
    else if (kind == u"keyword")
        color = codeTheme->color(kit::TokenKind::Keyword);
    cell->label->setTextColor(color);
    cell->setBackgroundColor(dark ? ThemeUtil::compColor2() : ThemeUtil::compColor1());
    return cell;
}

void PyCompView::collectionViewDidSelectItem(kit::CollectionView*, int item)
{
    deselectItem(item, true);
    if (m_editorView)
        m_editorView->inputAssistantView(item);
}

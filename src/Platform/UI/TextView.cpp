#include "Platform/UI/TextView.h"
#include "Platform/UI/TextFormats.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextViewImageHandler.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHash>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <algorithm>
#include <optional>

namespace kit {

namespace {

QString plainFromSelection(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool isWordCodePoint(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_';
}

// The length in UTF-16 units of the word character that ends at `end`, or 0 when there is none there.
qsizetype wordCharacterBefore(const QString& line, qsizetype end)
{
    if (end <= 0)
        return 0;
    const QChar last = line.at(end - 1);
    if (last.isLowSurrogate() && end >= 2 && line.at(end - 2).isHighSurrogate())
        return isWordCodePoint(QChar::surrogateToUcs4(line.at(end - 2), last)) ? 2 : 0;
    return isWordCodePoint(last.unicode()) ? 1 : 0;
}

// The same for the word character that starts at `start`.
qsizetype wordCharacterAt(const QString& line, qsizetype start)
{
    if (start >= line.size())
        return 0;
    const QChar first = line.at(start);
    if (first.isHighSurrogate() && start + 1 < line.size() && line.at(start + 1).isLowSurrogate())
        return isWordCodePoint(QChar::surrogateToUcs4(first, line.at(start + 1))) ? 2 : 0;
    return isWordCodePoint(first.unicode()) ? 1 : 0;
}

} // namespace

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent)
{
    // The view keeps its own undo steps, so that undo is asked about like any other change and
    // attribute changes are never undone.
    document()->setUndoRedoEnabled(false);
    setUndoRedoEnabled(false);
    // Dropped text would bypass the delegate's question.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setTabChangesFocus(false);
    // The caret is drawn by this view (see caretRect), so the base class draws none.
    setCursorWidth(0);
    m_imageHandler = new TextViewImageHandler(this);
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, m_imageHandler);

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextView::noticeSelection);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextView::restartCaretBlink);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextView::noticeSelection);
    connect(document(), &QTextDocument::contentsChange, this, &TextView::noticeContentsChange);
    const auto scrolled = [this] {
        if (m_delegate)
            m_delegate->textViewDidScroll(this);
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

TextView::~TextView() = default;

// ----- text and selection

QString TextView::text() const
{
    finishLoading();
    return plainFromSelection(document()->toRawText());
}

namespace {

// A text longer than this many UTF-16 units goes in by parts; each part ends at a line break.
constexpr qsizetype loadedAtOnce = 16 * 1024;
constexpr qint64 loadingSliceMs = 8;
constexpr qint64 scrollRangeIntervalMs = 150;

// Where a part that takes at least `units` from `from` ends: at a line break, never between a carriage
// return and its line feed.
qsizetype partEnd(const QString& text, qsizetype from, qsizetype units)
{
    if (text.size() - from <= units)
        return text.size();
    qsizetype end = text.indexOf(u'\n', from + units);
    while (end > 0 && text.at(end - 1) == u'\r')
        end = text.indexOf(u'\n', end + 1);
    return end < 0 ? text.size() : end;
}

// How many lines the document adds for a text: a carriage return with its line feed makes one break.
qsizetype lineBreaksIn(QStringView text)
{
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineFeedFollows = i + 1 < text.size() && text[i + 1] == u'\n';
        if (c == u'\n' || c == QChar::ParagraphSeparator || (c == u'\r' && !lineFeedFollows))
            ++breaks;
    }
    return breaks;
}

} // namespace

void TextView::setText(const QString& text)
{
    m_loading.stop();
    m_pendingText.clear();
    m_pendingFrom = 0;
    // A long text shows its start at once; the rest follows from the event loop, so that opening a
    // long file does not hold the window still. Whatever reads the text or its length first takes
    // in the rest at once, so no reader ever sees a part of it. The line count includes the rest
    // from the start.
    const qsizetype firstPart = partEnd(text, 0, loadedAtOnce);
    m_pendingLineBreaks = lineBreaksIn(QStringView(text).sliced(firstPart));
    ++m_internalChanges;
    setPlainText(firstPart == text.size() ? text : text.left(firstPart));
    --m_internalChanges;
    if (firstPart < text.size()) {
        m_pendingText = text;
        m_pendingFrom = firstPart;
        m_scrollRangeTold.start();
        m_loading.start(0, this);
    }
    m_undoManager.removeAllActions();
    noticeSelection();
}

void TextView::loadPendingText(qint64 budgetMs) const
{
    if (m_pendingText.isEmpty())
        return;
    auto* self = const_cast<TextView*>(this);
    QElapsedTimer clock;
    clock.start();
    // The parts go in below the lines on screen, unless the view shows the end: the layout would have
    // the whole view repainted and the scroll range worked out anew (which lays out the last lines)
    // after each part. The view is repainted only where it shows the end, and the scroll range follows
    // the parts a few times a second.
    const std::vector<VisibleLine> shown = visibleLines();
    const bool endShown = shown.empty() || shown.back().lineIndex >= document()->blockCount() - 1;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    ++self->m_internalChanges;
    {
        const QSignalBlocker quiet(layout);
        QTextCursor cursor(document());
        // In one edit block the cursor's x is not worked out after each move and insertion: that lays
        // out the whole last line, and a long line coming in part by part would be laid out again for
        // every part.
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        while (m_pendingFrom < m_pendingText.size() && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
            const qsizetype from = m_pendingFrom;
            const qsizetype end = budgetMs < 0 ? m_pendingText.size() : partEnd(m_pendingText, from, 16 * 1024);
            const QString part = QStringView(m_pendingText).sliced(from, end - from).toString();
            // Counted off and taken first: whoever hears of the new lines finds the line count unchanged,
            // and the insertion moves a caret at the end, whose listeners may read the text and so load
            // the rest here again, where this part must not go in twice.
            self->m_pendingLineBreaks -= lineBreaksIn(part);
            self->m_pendingFrom = end;
            cursor.insertText(part);
        }
        cursor.endEditBlock();
    }
    --self->m_internalChanges;
    const bool done = m_pendingFrom >= m_pendingText.size();
    if (done || endShown || m_scrollRangeTold.elapsed() >= scrollRangeIntervalMs) {
        emit layout->documentSizeChanged(layout->documentSize());
        self->m_scrollRangeTold.start();
    }
    if (endShown)
        self->viewport()->update();
    if (done) {
        self->m_loading.stop();
        self->m_pendingText.clear();
        self->m_pendingFrom = 0;
        self->m_pendingLineBreaks = 0;
    }
}

void TextView::finishLoading() const { loadPendingText(-1); }

qsizetype TextView::length() const
{
    finishLoading();
    return document()->characterCount() - 1;
}

std::optional<QString> TextView::textIn(TextRange range) const
{
    if (range.location < 0 || range.length < 0 || range.end() > length())
        return std::nullopt;
    if (range.length == 0)
        return QString();
    return plainFromSelection(cursorFor(range).selectedText());
}

TextRange TextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TextView::setSelectedRange(TextRange range)
{
    setTextCursor(cursorFor(clamped(range)));
}

TextRange TextView::clamped(TextRange range) const
{
    const qsizetype size = length();
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, size);
    const qsizetype to = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), from, size);
    return {from, to - from};
}

QTextCursor TextView::cursorFor(TextRange range) const
{
    QTextCursor cursor(document());
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    return cursor;
}

// ----- editing

void TextView::edit(TextRange range, const QString& replacement, Origin origin)
{
    range = clamped(range);
    QTextCursor cursor = cursorFor(range);
    const QString removed = range.length ? plainFromSelection(cursor.selectedText()) : QString();
    ++m_internalChanges;
    // New text carries no stored attributes; it does not take over a neighbour's background.
    if (replacement.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(replacement, QTextCharFormat());
    --m_internalChanges;
    const qsizetype insertedLength = cursor.position() - range.location;
    if (origin != Origin::Replay)
        m_undoManager.recordEdit(range.location, removed, textIn({range.location, insertedLength}).value_or(QString()),
                                 origin == Origin::Typed);
    const QSignalBlocker blocker(this);
    setTextCursor(cursor);
    ensureCursorVisible();
    restartCaretBlink();
    noticeSelection();
    if (m_delegate)
        m_delegate->textViewDidChange(this);
}

void TextView::insertText(const QString& text) { edit(selectedRange(), text, Origin::Program); }

void TextView::replace(TextRange range, const QString& text) { edit(range, text, Origin::Program); }

bool TextView::askToChange(TextRange range, const QString& replacement)
{
    return !m_delegate || m_delegate->textViewShouldChangeText(this, range, replacement);
}

void TextView::applyReplayedEdit(TextRange range, const QString& replacement)
{
    edit(range, replacement, Origin::Replay);
}

void TextView::userChange(TextRange range, const QString& replacement)
{
    if (isReadOnly())
        return;
    range = clamped(range);
    if (askToChange(range, replacement))
        edit(range, replacement, Origin::Typed);
}

bool TextView::deleteByKey(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    const bool backspace = event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier);
    const bool forward = event->matches(QKeySequence::Delete);
    QTextCursor::MoveOperation move;
    if (backspace)
        move = QTextCursor::PreviousCharacter;
    else if (forward)
        move = QTextCursor::NextCharacter;
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        move = QTextCursor::PreviousWord;
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        move = QTextCursor::EndOfWord;
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        move = QTextCursor::EndOfBlock;
    else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        move = QTextCursor::NoMove;
    } else
        return false;
    if (!cursor.hasSelection() && move != QTextCursor::NoMove)
        cursor.movePosition(move, QTextCursor::KeepAnchor);
    const TextRange range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    if (range.length > 0)
        userChange(range, QString());
    return true;
}

void TextView::cutSelection()
{
    const TextRange range = selectedRange();
    if (range.length == 0 || isReadOnly())
        return;
    const QString text = textIn(range).value_or(QString());
    if (!askToChange(range, QString()))
        return;
    QApplication::clipboard()->setText(text);
    edit(range, QString(), Origin::Typed);
}

void TextView::pasteClipboard()
{
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
        insertFromMimeData(data);
}

void TextView::deleteSelection()
{
    const TextRange range = selectedRange();
    if (range.length > 0)
        userChange(range, QString());
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->matches(QKeySequence::Undo))
        m_undoManager.undo();
    else if (event->matches(QKeySequence::Redo))
        m_undoManager.redo();
    else if (event->matches(QKeySequence::Cut))
        cutSelection();
    else if (event->matches(QKeySequence::Paste))
        pasteClipboard();
    else if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))
        userChange(selectedRange(), QStringLiteral("\n"));
    else if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        userChange(selectedRange(), QStringLiteral("\t"));
    else if (deleteByKey(event))
        ;
    else {
        const QString text = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const bool printable = !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
        if (printable && !command)
            userChange(selectedRange(), text);
        else
            QPlainTextEdit::keyPressEvent(event); // moving, selecting, copying
    }
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    TextRange range = selectedRange();
    if (event->replacementLength() > 0 && range.length == 0)
        range = clamped({range.location + event->replacementStart(), event->replacementLength()});
    userChange(range, event->commitString());
    // The composing text, if any, is shown by the base class; it is not part of the text yet.
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&preedit);
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    userChange(selectedRange(), source->text());
}

void TextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // The standard actions that change the text go through this view, so that the delegate is asked.
    const auto reroute = [&](const char* name, auto slot, bool enabled) {
        if (auto* action = menu->findChild<QAction*>(QString::fromLatin1(name))) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, slot);
            action->setEnabled(enabled);
        }
    };
    const bool editable = !isReadOnly();
    const bool selection = selectedRange().length > 0;
    reroute("edit-undo", [this] { m_undoManager.undo(); }, editable && m_undoManager.canUndo());
    reroute("edit-redo", [this] { m_undoManager.redo(); }, editable && m_undoManager.canRedo());
    reroute("edit-cut", [this] { cutSelection(); }, editable && selection);
    reroute("edit-paste", [this] { pasteClipboard(); }, editable && QApplication::clipboard()->mimeData()
                                                             && QApplication::clipboard()->mimeData()->hasText());
    reroute("edit-delete", [this] { deleteSelection(); }, editable && selection);
    bool separated = false;
    for (const TextMenuItem& item : sharedMenuItems()) {
        QObject* target = responderFor(item.action);
        if (!target)
            continue;
        if (!separated)
            menu->addSeparator();
        separated = true;
        const QByteArray action = item.action;
        connect(menu->addAction(item.title), &QAction::triggered, target,
                [target, action] { QMetaObject::invokeMethod(target, action.constData()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

static std::vector<TextMenuItem>& menuItems()
{
    static std::vector<TextMenuItem> items;
    return items;
}

void TextView::setSharedMenuItems(std::vector<TextMenuItem> items) { menuItems() = std::move(items); }

const std::vector<TextMenuItem>& TextView::sharedMenuItems() { return menuItems(); }

QObject* TextView::responderFor(const QByteArray& action) const
{
    const QByteArray signature = QMetaObject::normalizedSignature(action + "()");
    const auto answers = [&](QObject* object) {
        return object && object->metaObject()->indexOfMethod(signature.constData()) >= 0;
    };
    if (auto* delegate = dynamic_cast<QObject*>(m_delegate); answers(delegate))
        return delegate;
    for (QObject* object = parent(); object; object = object->parent())
        if (answers(object))
            return object;
    return nullptr;
}

// ----- caret

QRect TextView::caretRect(qsizetype position) const
{
    // Drawing the caret does not wait for the rest of a text still coming in.
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(position, 0, document()->characterCount() - 1)));
    QRect rect = cursorRect(cursor);
    rect.setWidth(2);
    return rect;
}

bool TextView::showsCaret() const
{
    return hasFocus() && (textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard));
}

void TextView::restartCaretBlink()
{
    m_caretOn = showsCaret();
    const int flash = QApplication::cursorFlashTime();
    if (m_caretOn && flash > 0)
        m_caretBlink.start(flash / 2, this);
    else
        m_caretBlink.stop();
    viewport()->update(m_drawnCaret);
    if (m_caretOn)
        viewport()->update(caretRect(textCursor().position()));
}

void TextView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_loading.timerId()) {
        loadPendingText(loadingSliceMs);
        return;
    }
    if (event->timerId() != m_caretBlink.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn && showsCaret();
    viewport()->update(m_drawnCaret);
    viewport()->update(caretRect(textCursor().position()));
}

void TextView::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    m_drawnCaret = QRect();
    if (!m_caretOn || !showsCaret())
        return;
    const QRect rect = caretRect(textCursor().position());
    if (rect.isEmpty())
        return;
    QPainter painter(viewport());
    painter.fillRect(rect, palette().color(QPalette::Text));
    m_drawnCaret = rect;
}

// ----- notifications

void TextView::noticeSelection()
{
    const TextRange range = selectedRange();
    if (range == m_lastSelection)
        return;
    m_lastSelection = range;
    if (m_delegate)
        m_delegate->textViewDidChangeSelection(this);
}

void TextView::noticeContentsChange(int, int removed, int added)
{
    // Only the view's own edits are known to the undo manager; a change made past it (the base
    // class moving dragged text, say) leaves the undo steps without meaning.
    if (m_internalChanges > 0 || removed == added)
        return;
    m_undoManager.removeAllActions();
    if (m_delegate)
        m_delegate->textViewDidChange(this);
}

// ----- first responder

void TextView::setInputAccessoryView(QWidget* view)
{
    if (view == m_inputAccessoryView)
        return;
    // While editing, the keyboard changes its strip at once.
    if (m_editing)
        Keyboard::inputDidEndEditing(this);
    m_inputAccessoryView = view;
    if (m_editing && view)
        Keyboard::inputDidBeginEditing(this, view);
}

void TextView::beginEditing()
{
    if (m_editing || isReadOnly())
        return;
    m_editing = true;
    if (m_inputAccessoryView)
        Keyboard::inputDidBeginEditing(this, m_inputAccessoryView);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    Keyboard::inputDidEndEditing(this);
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}

bool TextView::becomeFirstResponder()
{
    if (m_firstResponder)
        return true;
    if (!isReadOnly() && m_delegate && !m_delegate->textViewShouldBeginEditing(this))
        return false;
    m_firstResponder = true;
    setFocus(Qt::OtherFocusReason);
    beginEditing();
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!m_firstResponder)
        return true;
    m_firstResponder = false;
    if (hasFocus())
        clearFocus();
    endEditing();
    return true;
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    restartCaretBlink();
    if (m_firstResponder)
        return;
    if (!isReadOnly() && m_delegate && !m_delegate->textViewShouldBeginEditing(this)) {
        clearFocus();
        return;
    }
    m_firstResponder = true;
    beginEditing();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    restartCaretBlink();
    // A popup menu or another window taking the focus for a moment does not end editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Nor does a tap on the input accessory view: the focus comes back to the text.
    QWidget* next = QApplication::focusWidget();
    if (m_inputAccessoryView && next && (next == m_inputAccessoryView || m_inputAccessoryView->isAncestorOf(next))) {
        QTimer::singleShot(0, this, [this] {
            if (m_firstResponder)
                setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    m_firstResponder = false;
    endEditing();
}

// ----- tokenizer

std::optional<TextRange> TextView::enclosingWordRange(qsizetype position) const
{
    if (position <= 0 || position > length())
        return std::nullopt;
    const QTextBlock block = document()->findBlock(int(position - 1));
    const QString line = block.text();
    const qsizetype offset = position - block.position();
    // At the start of a line the position before it is the previous line's break: no word ends there.
    if (offset > line.size() || wordCharacterBefore(line, offset) == 0)
        return std::nullopt;
    qsizetype start = offset;
    while (qsizetype size = wordCharacterBefore(line, start))
        start -= size;
    qsizetype end = offset;
    while (qsizetype size = wordCharacterAt(line, end))
        end += size;
    return TextRange{block.position() + start, end - start};
}

std::optional<TextRange> TextView::enclosingLineRange(qsizetype position) const
{
    if (position < 0 || position > length())
        return std::nullopt;
    const QTextBlock block = document()->findBlock(int(position));
    if (!block.isValid())
        return std::nullopt;
    return TextRange{block.position(), block.length() - 1};
}

std::vector<TextRange> TextView::lineRanges() const
{
    std::vector<TextRange> ranges;
    ranges.reserve(size_t(document()->blockCount()));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        ranges.push_back({block.position(), block.length() - 1});
    return ranges;
}

// ----- attributes

namespace {

// The run of one stored format that starts at `position`: where it ends (at `limit` at most, and never
// past the position's block) and its format, which is empty where no fragment holds the position (the
// block's separator).
struct FormatStretch {
    std::optional<QTextCharFormat> format;
    qsizetype end = 0;
};

FormatStretch formatStretchAt(const QTextDocument* document, qsizetype position, qsizetype limit)
{
    const QTextBlock block = document->findBlock(int(position));
    FormatStretch stretch{std::nullopt, std::min<qsizetype>(limit, block.position() + block.length())};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const qsizetype fragmentEnd = fragment.position() + fragment.length();
        if (position >= fragment.position() && position < fragmentEnd) {
            stretch.end = std::min(stretch.end, fragmentEnd);
            stretch.format = fragment.charFormat();
            break;
        }
    }
    return stretch;
}

} // namespace

void TextView::rewriteAttributes(TextRange range, const AttributeRewrite& rewrite)
{
    range = clamped(range);
    if (range.length == 0)
        return;
    ++m_internalChanges;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (qsizetype position = range.location; position < range.end();) {
        const FormatStretch stretch = formatStretchAt(document(), position, range.end());
        if (const std::optional<Attributes> attributes = rewrite(stretch.format)) {
            cursor.setPosition(int(position));
            cursor.setPosition(int(stretch.end), QTextCursor::KeepAnchor);
            cursor.setCharFormat(formatFor(*attributes));
        }
        position = stretch.end;
    }
    cursor.endEditBlock();
    --m_internalChanges;
}

void TextView::addAttribute(AttributeKey key, const AttributeValue& value, TextRange range)
{
    // Each stretch keeps its other attributes; this one is set or replaced.
    rewriteAttributes(range, [&](const std::optional<QTextCharFormat>& format) {
        Attributes attributes = format ? attributesOf(*format) : Attributes();
        std::erase_if(attributes, [key](const auto& entry) { return entry.first == key; });
        attributes.emplace_back(key, value);
        return std::optional<Attributes>(std::move(attributes));
    });
}

void TextView::removeAttribute(AttributeKey key, TextRange range)
{
    // Images keep their format.
    rewriteAttributes(range, [&](const std::optional<QTextCharFormat>& stored) -> std::optional<Attributes> {
        const QTextCharFormat format = stored.value_or(QTextCharFormat());
        if (format.isImageFormat())
            return std::nullopt;
        Attributes attributes = attributesOf(format);
        std::erase_if(attributes, [key](const auto& entry) { return entry.first == key; });
        return attributes;
    });
}

static QTextCharFormat storedFormatAt(const QTextDocument* document, qsizetype position)
{
    return formatStretchAt(document, position, position + 1).format.value_or(QTextCharFormat());
}

Attributes TextView::attributesAt(qsizetype position) const
{
    if (position < 0 || position >= length())
        return {};
    return attributesOf(storedFormatAt(document(), position));
}

QTextCharFormat TextView::displayedFormatAt(qsizetype position) const
{
    if (position < 0 || position >= length())
        return {};
    QTextCharFormat format = storedFormatAt(document(), position);
    const QTextBlock block = document()->findBlock(int(position));
    const qsizetype offset = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            format.merge(range.format);
    return format;
}

// ----- attributed text

AttributedString TextView::attributedText() const
{
    AttributedString result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QImage image = imageOf(document(), format);
                for (int i = 0; i < fragment.length(); ++i)
                    result.append(AttributedString::attachment(image));
            } else {
                result.append(AttributedString(plainFromSelection(fragment.text()), attributesOf(format)));
            }
        }
        if (block.next().isValid())
            result.append(AttributedString(QStringLiteral("\n")));
    }
    return result;
}

void TextView::setAttributedText(const AttributedString& text)
{
    setText(QString());
    appendAttributedText(text);
    m_undoManager.removeAllActions();
}

static void insertAttributed(QTextDocument* document, QTextCursor& cursor, const AttributedString& text)
{
    qsizetype offset = 0;
    for (const AttributedString::Run& run : text.runs()) {
        if (run.image) {
            insertImage(document, cursor, *run.image);
        } else {
            cursor.insertText(text.string().mid(offset, run.length), formatFor(run.attributes));
        }
        offset += run.length;
    }
}

void TextView::appendAttributedText(const AttributedString& text)
{
    finishLoading();
    ++m_internalChanges;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insertAttributed(document(), cursor, text);
    --m_internalChanges;
}

void TextView::replaceAttributedText(TextRange range, const AttributedString& text)
{
    range = clamped(range);
    ++m_internalChanges;
    QTextCursor cursor = cursorFor(range);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertAttributed(document(), cursor, text);
    cursor.endEditBlock();
    --m_internalChanges;
    m_undoManager.removeAllActions();
}

// ----- scrolling, insets, appearance

void TextView::scrollRangeToVisible(TextRange range)
{
    range = clamped(range);
    // Scrolling goes by the caret; the selection is put back afterwards without scrolling again.
    const QTextCursor saved = textCursor();
    const QSignalBlocker blocker(this);
    QTextCursor cursor(document());
    cursor.setPosition(int(range.end()));
    setTextCursor(cursor);
    ensureCursorVisible();
    cursor.setPosition(int(range.location));
    setTextCursor(cursor);
    ensureCursorVisible();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    setTextCursor(saved);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void TextView::scrollToBottom()
{
    const qsizetype size = length();
    if (size == 0)
        return;
    scrollRangeToVisible({size - 1, 1});
}

void TextView::setContentInset(const QMarginsF& inset)
{
    m_contentInset = inset;
    applyMargins();
}

void TextView::applyMargins()
{
    const QMargins margins = m_contentInset.toMargins();
    setViewportMargins(std::max(0, margins.left()), std::max(0, margins.top()), std::max(0, margins.right()),
                       std::max(0, margins.bottom()));
}

void TextView::setEditable(bool editable)
{
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!editable)
        endEditing();
}

void TextView::setTextColor(const Color& color)
{
    m_textColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color.toQColor());
    setPalette(palette);
}

std::vector<TextView::VisibleLine> TextView::visibleLines() const
{
    std::vector<VisibleLine> lines;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const qreal bottom = viewport()->height();
    while (block.isValid() && top <= bottom) {
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible())
            lines.push_back({block.blockNumber(), top, height});
        top += height;
        block = block.next();
    }
    return lines;
}

} // namespace kit

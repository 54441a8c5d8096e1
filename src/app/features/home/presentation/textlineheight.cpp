/*
 * Keeps a proportional line height on the paragraphs of a Qt Quick text document: setting the
 * document or the factor formats every block, and each contentsChange formats only the blocks from
 * the change position over the added characters.
 */
#include "textlineheight.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvel {

void TextLineHeight::setDocument(QQuickTextDocument *document)
{
    if (quickDocument_ == document)
        return;
    disconnect(connection_);
    quickDocument_ = document;
    document_ = document ? document->textDocument() : nullptr;
    if (document_) {
        // The removed count is ignored; only the span of added characters starting at the change
        // needs formatting.
        connection_ = connect(document_, &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { apply(from, added); });
        apply(0, document_->characterCount());
    }
    Q_EMIT documentChanged();
}

void TextLineHeight::setFactor(qreal factor)
{
    if (qFuzzyCompare(factor_, factor))
        return;
    factor_ = factor;
    if (document_)
        apply(0, document_->characterCount());
    Q_EMIT factorChanged();
}

void TextLineHeight::apply(int from, int length)
{
    // applying_ stops recursion: merging a block format itself emits contentsChange, which would
    // call apply again.
    if (applying_ || !document_)
        return;
    // A factor of 1.5 becomes 150, the percentage ProportionalHeight expects.
    const qreal percent = factor_ * 100.0;
    QTextBlock block = document_->findBlock(from);
    const QTextBlock last = document_->findBlock(from + length);
    applying_ = true;
    while (block.isValid()) {
        const QTextBlockFormat current = block.blockFormat();
        // Blocks already at this height are left alone, so they cause no edit and no further
        // change signal.
        if (current.lineHeightType() != QTextBlockFormat::ProportionalHeight
            || !qFuzzyCompare(current.lineHeight(), percent)) {
            QTextBlockFormat format;
            format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
            QTextCursor cursor(block);
            // Part of the edit that caused it, so undo does not stop at the formatting.
            cursor.joinPreviousEditBlock();
            cursor.mergeBlockFormat(format);
            cursor.endEditBlock();
        }
        // The block holding the end position is formatted too before the loop stops.
        if (block == last)
            break;
        block = block.next();
    }
    applying_ = false;
}

} // namespace quorvel

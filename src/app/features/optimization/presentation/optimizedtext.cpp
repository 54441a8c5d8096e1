/*
 * Keeps an answer as a shared buffer plus the length this value owns. Appending to the newest copy
 * extends the buffer in place, while older copies still see only their own prefix. A copy that is
 * no longer the newest gets a fresh buffer when appended to, and an empty text holds no buffer at
 * all.
 */
#include "optimizedtext.h"

namespace quorvel {

OptimizedText::OptimizedText(QString text)
    : buffer_(text.isEmpty() ? nullptr : std::make_shared<QString>(std::move(text)))
    , size_(buffer_ ? buffer_->size() : 0)
{ }

OptimizedText::OptimizedText(std::shared_ptr<QString> buffer, qsizetype size)
    : buffer_(std::move(buffer))
    , size_(size)
{ }

QStringView OptimizedText::view() const
{
    return buffer_ ? QStringView(buffer_->constData(), size_) : QStringView();
}

QString OptimizedText::toString() const
{
    if (!buffer_)
        return {};
    if (size_ == buffer_->size())
        return *buffer_;
    return view().toString();
}

OptimizedText OptimizedText::appended(QStringView piece) const
{
    if (piece.isEmpty())
        return *this;
    // Only a value whose size matches the buffer's is the latest. With a 5-character buffer, an
    // older 3-character copy appending "xy" copies its 3 characters into a new buffer and leaves
    // the 5 intact.
    if (buffer_ && size_ == buffer_->size()) {
        buffer_->append(piece);
        return {buffer_, buffer_->size()};
    }
    // Empty, or the buffer already holds a later text of another value: start a buffer of our own.
    auto buffer = std::make_shared<QString>();
    buffer->reserve(size_ + piece.size());
    buffer->append(view());
    buffer->append(piece);
    return {buffer, buffer->size()};
}

bool operator==(const OptimizedText &a, const OptimizedText &b)
{
    if (a.size_ != b.size_)
        return false;
    // The same buffer with the same size means the same text; otherwise the characters are
    // compared.
    return a.buffer_ == b.buffer_ || a.view() == b.view();
}

} // namespace quorvel

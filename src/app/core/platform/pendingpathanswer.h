#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace quorvel {

/// @brief The one question a file picker has open: the screen answers it with a path (or a file
/// URL) or cancels it, and the asking coroutine awaits the answer. Opening a new question or
/// destroying the object answers an open one with "cancelled".
class PendingPathAnswer {
public:
    using Answer = std::optional<QString>;

    PendingPathAnswer() = default;
    ~PendingPathAnswer() { settle(Answer {}); }
    PendingPathAnswer(const PendingPathAnswer &) = delete;
    PendingPathAnswer &operator=(const PendingPathAnswer &) = delete;

    [[nodiscard]] bool pending() const { return promise_ != nullptr; }

    /// Opens a question (an open one must be settled first).
    [[nodiscard]] QFuture<Answer> open()
    {
        promise_ = std::make_unique<QPromise<Answer>>();
        promise_->start();
        return promise_->future();
    }

    /// Settles the open question with the local path of `pathOrUrl`; empty means cancelled.
    bool complete(const QString &pathOrUrl)
    {
        const QUrl url(pathOrUrl);
        const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrUrl;
        return settle(path.isEmpty() ? Answer {} : Answer {path});
    }

    /// Returns whether a question was open.
    bool settle(Answer value)
    {
        if (!promise_)
            return false;
        const std::unique_ptr<QPromise<Answer>> promise = std::move(promise_);
        promise->addResult(std::move(value));
        promise->finish();
        return true;
    }

    static QCoro::Task<Answer> await(QFuture<Answer> answer)
    {
        const Answer chosen = co_await answer;
        co_return chosen;
    }

private:
    std::unique_ptr<QPromise<Answer>> promise_;
};

} // namespace quorvel

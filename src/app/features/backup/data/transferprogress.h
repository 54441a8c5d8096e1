#pragma once

#include "error/appexception.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

namespace quorvel {

/// @brief Raised inside an export or import that was cancelled; an import then writes nothing.
class TransferCancelled : public AppException {
public:
    TransferCancelled()
        : AppException(QStringLiteral("Cancelled"))
    { }
};

/// @brief How far a long export or import has come, from 0 to 1, and whether it should stop.
/// Written by whichever thread does the work, read by the UI thread whenever it wants to show it.
class TransferProgress {
public:
    void set(double fraction) { value_.store(std::clamp(fraction, 0.0, 1.0), std::memory_order_relaxed); }
    [[nodiscard]] double value() const { return value_.load(std::memory_order_relaxed); }

    /// Asks the work to stop at its next step; an import not yet committed then rolls back.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    /// Throws TransferCancelled once cancel() was called.
    void checkCancelled() const
    {
        if (isCancelled())
            throw TransferCancelled();
    }

private:
    std::atomic<double> value_ {0.0};
    std::atomic<bool> cancelled_ {false};
};

/// @brief One stretch [from, to] of a TransferProgress covered by `total` equal steps.
class ProgressSpan {
public:
    ProgressSpan(TransferProgress *progress, double from, double to, qint64 total)
        : progress_(progress)
        , from_(from)
        , to_(to)
        , total_(total)
    { }

    void start() const { report(0); }
    /// `done` steps of `total` are finished. Cheap enough to call for every record. Throws
    /// TransferCancelled when the transfer was cancelled.
    void report(qint64 done) const
    {
        if (progress_ != nullptr)
            progress_->checkCancelled();
        if (progress_ != nullptr)
            progress_->set(
                total_ <= 0 ? to_ : from_ + (to_ - from_) * double(std::min(done, total_)) / double(total_));
    }
    void finish() const
    {
        if (progress_ != nullptr)
            progress_->set(to_);
    }

private:
    TransferProgress *progress_;
    double from_;
    double to_;
    qint64 total_;
};

} // namespace quorvel

namespace quorvel::TransferPhases {

// Where each step of an export ends on the 0..1 scale: records read (as records, for
// buildExportData), records read and written as text (the file write takes the rest).
inline constexpr double exportRecordsRead = 0.9;
inline constexpr double exportTextWritten = 0.9;

// Where each step of an import ends: file read, records parsed and merged (storing the selections
// takes the rest).
inline constexpr double importFileRead = 0.05;
inline constexpr double importMerged = 0.95;

} // namespace quorvel::TransferPhases

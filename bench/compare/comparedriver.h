#pragma once

#include <QString>

class QQuickItem;

namespace quorvel {
class CompareController;
class RefineController;
} // namespace quorvel

namespace quorvel::tools {

class ShellTool;

/// @brief Opens the compare screen on a stored run and reaches its two state holders, for the
/// compare benchmark and its pictures.
class CompareDriver {
public:
    explicit CompareDriver(ShellTool &tool);

    /// Stores a run of `kind` ("userOptimize" or "systemOptimize") with these prompts and opens the
    /// compare screen on it; false when the screen did not show the run.
    bool open(const QString &originalPrompt, const QString &optimizedPrompt,
        const QString &kind = QStringLiteral("userOptimize"));

    [[nodiscard]] QQuickItem *page() const { return page_; }
    [[nodiscard]] CompareController *compare() const { return compare_; }
    [[nodiscard]] RefineController *refine() const { return refine_; }

private:
    ShellTool &tool_;
    int stored_ = 0;
    QQuickItem *page_ = nullptr;
    CompareController *compare_ = nullptr;
    RefineController *refine_ = nullptr;
};

} // namespace quorvel::tools

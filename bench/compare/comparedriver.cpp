/*
 * Stores a history entry through the app's history repository, navigates the shell to the compare
 * route for its id, then takes the visible compare page and reads its compare and refine
 * controllers from properties. The getters return null until an open call succeeds.
 */
#include "comparedriver.h"

#include "appscope.h"
#include "comparecontroller.h"
#include "presentation/providers/historyproviders.h"
#include "refinecontroller.h"
#include "shelltool.h"

#include <QCoroTask>
#include <QQuickItem>

#include <cstdio>

namespace quorvel::tools {

namespace {

// Turns an exception thrown by create into false plus a message, so open can report failure
// instead of throwing.
QCoro::Task<bool> store(std::shared_ptr<const HistoryRepository> histories, HistoryEntity entity)
{
    try {
        co_await histories->create(entity);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot store the run: %s\n", e.what());
        co_return false;
    }
    co_return true;
}

} // namespace

CompareDriver::CompareDriver(ShellTool &tool)
    : tool_(tool)
{ }

bool CompareDriver::open(const QString &originalPrompt, const QString &optimizedPrompt, const QString &kind)
{
    // stored_ grows on every call, so each open stores a new id (compare-run-1, compare-run-2, …)
    // and a timestamp 1 ms later.
    const QString id = QStringLiteral("compare-run-%1").arg(++stored_);
    const HistoryEntity entity(id, originalPrompt, optimizedPrompt, kind, QStringLiteral("local-model"),
        QString(), 1'700'000'000'000 + stored_, QStringLiteral("{}"));
    if (!QCoro::waitFor(store(tool_.scope()->container().read(historyRepositoryProvider), entity)))
        return false;
    tool_.go(QStringLiteral("/compare/") + id);
    const auto pages = tool_.appRoot()->findChildren<QQuickItem *>(QStringLiteral("comparePage"));
    // Reset first, so a failed lookup cannot leave the previous call's page. If several
    // comparePage items are visible, the last one found wins.
    page_ = nullptr;
    for (QQuickItem *page : pages) {
        if (page->isVisible())
            page_ = page;
    }
    if (!page_)
        return false;
    compare_ = qobject_cast<CompareController *>(page_->property("compare").value<QObject *>());
    refine_ = qobject_cast<RefineController *>(page_->property("refine").value<QObject *>());
    return compare_ && refine_
        && ShellTool::waitFor([this] { return compare_->found() && !compare_->loading(); });
}

} // namespace quorvel::tools

/*
 * Backs the history detail screen. Once QML has finished building the component, it takes the
 * history repository from the engine's scope, asks for the record with the current id and
 * publishes the result through the loaded signal. Refinement details are parsed from the record's
 * JSON metadata at that moment, and a later recordId change starts no new read.
 */
#include "presentation/historydetailcontroller.h"

#include "di/qmlscope.h"
#include "presentation/providers/historyproviders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace quorvel {

RefinementOrigin RefinementOrigin::fromMetadata(const QString &metadata)
{
    // Malformed or non-object JSON gives an empty object and so the not-refined default; a
    // feedback string alone marks a refined version, with refinedFrom empty when absent or not a
    // string.
    const QJsonObject object = QJsonDocument::fromJson(metadata.toUtf8()).object();
    const QJsonValue feedback = object.value(QLatin1String("feedback"));
    if (!feedback.isString())
        return {};
    const QJsonValue from = object.value(QLatin1String("refinedFrom"));
    return {.refined = true,
        .refinedFrom = from.isString() ? from.toString() : QString(),
        .feedback = feedback.toString()};
}

HistoryDetailController::HistoryDetailController(QObject *parent)
    : QObject(parent)
{ }

void HistoryDetailController::setRecordId(const QString &id)
{
    if (id == recordId_)
        return;
    recordId_ = id;
    Q_EMIT recordIdChanged();
}

void HistoryDetailController::componentComplete()
{
    ProviderContainer *scope = qmlScope(qmlEngine(this));
    // Without a scope the screen still leaves the loading state, and since record_ stays empty it
    // shows not found.
    if (!scope) {
        loading_ = false;
        Q_EMIT loaded();
        return;
    }
    // recordId_ is read here, so it must be set before the component completes; the QPointer lets
    // the coroutine notice if the controller is destroyed meanwhile.
    load(QPointer(this), scope->read(historyRepositoryProvider)->getById(recordId_));
}

QCoro::Task<void> HistoryDetailController::load(
    QPointer<HistoryDetailController> self, QCoro::Task<std::optional<HistoryEntity>> read)
{
    std::optional<HistoryEntity> record;
    try {
        // Awaiting into a local first leaves record empty if the read throws.
        std::optional<HistoryEntity> answer = co_await read;
        record = std::move(answer);
    } catch (...) {
        // A record that cannot be read shows as not found.
    }
    // The screen may have gone while the database answered.
    if (!self)
        co_return;
    self->record_ = std::move(record);
    // With no record the metadata is empty, so origin_ falls back to not refined.
    self->origin_ = RefinementOrigin::fromMetadata(self->metadata());
    self->loading_ = false;
    Q_EMIT self->loaded();
}

} // namespace quorvel

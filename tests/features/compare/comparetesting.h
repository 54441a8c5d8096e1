#pragma once

#include "compareproviders.h"
#include "enginetesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel::testing {

/// @brief The engine's fixture with the enabled configuration "cfg-1" and one stored run to
/// compare and refine.
struct CompareFixture : EngineFixture {
    std::shared_ptr<const CompareUseCase> useCase;
    HistoryEntity source {QStringLiteral("hist-1"), QStringLiteral("write a poem"),
        QStringLiteral("Write a short poem about the sea."), userTab, QStringLiteral("cfg-1"),
        QStringLiteral("usr-1"), 1000, QStringLiteral("{}")};

    CompareFixture()
    {
        addConfig(QStringLiteral("cfg-1"), true);
        awaitTask(container->read(historyRepositoryProvider)->create(source));
        useCase = container->read(compareUseCaseProvider);
    }

    /// The chat messages of a recorded request, as [role, content] pairs.
    static QList<QStringList> messagesOf(const test::RecordedRequest &request)
    {
        QList<QStringList> messages;
        const QJsonArray list = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
        for (const QJsonValue &item : list)
            messages.append({item["role"].toString(), item["content"].toString()});
        return messages;
    }
};

/// An answer that sends its pieces and then keeps the connection open without a word.
inline test::HttpScript answerThenStall(const QList<QByteArray> &pieces)
{
    test::HttpScript script;
    script.header("Content-Type", "text/event-stream").chunk(roleEvent);
    for (const QByteArray &piece : pieces)
        script.chunk(contentEvent(piece));
    script.stall();
    return script;
}

inline test::HttpScript unauthorized()
{
    return test::HttpScript::json(
        401, "Unauthorized", R"({"error":{"message":"Incorrect API key provided"}})");
}

} // namespace quorvel::testing

/*
 * Loads a resource document as UTF-8 text on the event loop's next turn after each change of
 * source; a generation counter lets only the latest source's load take effect.
 */
#include "documenttext.h"

#include "error/appexception.h"

#include <QFile>
#include <QStringDecoder>
#include <QTimer>

namespace quorvel {

DocumentText::DocumentText(QObject *parent)
    : QObject(parent)
{ }

void DocumentText::setSource(const QString &source)
{
    if (source == source_)
        return;
    source_ = source;
    Q_EMIT sourceChanged();
    status_ = Status::Loading;
    text_.clear();
    errorMessage_.clear();
    Q_EMIT statusChanged();
    // If the source is set twice before the loop runs, loads 1 and 2 are scheduled, and load(1)
    // then sees generation_ 2 and does nothing.
    const quint64 generation = ++generation_;
    QTimer::singleShot(0, this, [this, generation] { load(generation); });
}

void DocumentText::load(quint64 generation)
{
    if (generation != generation_)
        return;
    try {
        text_ = readResource(source_);
        status_ = Status::Ready;
    } catch (const AppException &e) {
        errorMessage_ = e.message();
        status_ = Status::Error;
    } catch (...) {
        // Other exceptions leave errorMessage empty, because setSource cleared it.
        status_ = Status::Error;
    }
    Q_EMIT statusChanged();
}

QString DocumentText::readResource(const QString &source)
{
    QString path = source;
    // "qrc:/docs/a.md" loses its first three characters and becomes the resource path
    // ":/docs/a.md".
    if (path.startsWith(QLatin1String("qrc:")))
        path = path.mid(3);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw AppException(QStringLiteral("The document is not UTF-8 text"));
    return text;
}

} // namespace quorvel

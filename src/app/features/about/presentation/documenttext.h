#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief One text document of the application's resources, loaded on the event loop's next
/// turn after `source` is set ("qrc:/…" or ":/…"). `errorMessage` is the failure's text, which may
/// be empty.
class DocumentText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusChanged)

public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    explicit DocumentText(QObject *parent = nullptr);

    [[nodiscard]] QString source() const { return source_; }
    void setSource(const QString &source);
    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] QString text() const { return text_; }
    [[nodiscard]] QString errorMessage() const { return errorMessage_; }

    /// The whole document as UTF-8 text; throws AppException with the reason.
    [[nodiscard]] static QString readResource(const QString &source);

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();

private:
    void load(quint64 generation);

    QString source_;
    Status status_ = Status::Loading;
    QString text_;
    QString errorMessage_;
    quint64 generation_ = 0;
};

} // namespace quorvel

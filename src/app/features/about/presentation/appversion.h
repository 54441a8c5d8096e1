#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class PackageInfo;

/// @brief The application's version name ("2.1.5") from the package information, read once,
/// on the event loop's next turn after first use, and then kept. An empty name counts as failed.
class AppVersion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString versionName READ versionName NOTIFY changed)

public:
    static AppVersion *create(QQmlEngine *engine, QJSEngine *);

    enum class Status { Loading, Known, Failed };
    Q_ENUM(Status)

    explicit AppVersion(std::shared_ptr<PackageInfo> packageInfo, QObject *parent = nullptr);
    ~AppVersion() override;

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] QString versionName() const { return versionName_; }

Q_SIGNALS:
    void changed();

private:
    void read();

    std::shared_ptr<PackageInfo> packageInfo_;
    Status status_ = Status::Loading;
    QString versionName_;
};

} // namespace quorvel

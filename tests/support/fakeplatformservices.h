/*
 * Implements the platform service interfaces for tests without touching the system. Directories
 * are fixed paths under one root folder. The other services return or record public fields that a
 * test sets and inspects directly.
 */
#pragma once

#include "platform/platformservices.h"

#include <QList>
#include <QMap>

namespace quorvel {

/// @brief Directories below one folder that a test owns.
class FakeStandardDirectories final : public StandardDirectories {
public:
    // The root is only joined with a fixed suffix, never checked or created, so each getter always
    // returns a path: root "/t" gives "/t/support".
    explicit FakeStandardDirectories(QString root)
        : root_(std::move(root))
    { }
    [[nodiscard]] std::optional<QString> applicationSupport() const override
    {
        return root_ + QStringLiteral("/support");
    }
    [[nodiscard]] std::optional<QString> documents() const override
    {
        return root_ + QStringLiteral("/documents");
    }
    [[nodiscard]] std::optional<QString> temporary() const override { return root_ + QStringLiteral("/tmp"); }

private:
    QString root_;
};

class FakePackageInfo final : public PackageInfo {
public:
    QString version = QStringLiteral("2.1.5");
    QString build = QStringLiteral("215");
    [[nodiscard]] QString versionName() const override { return version; }
    [[nodiscard]] QString buildNumber() const override { return build; }
};

/// @brief Records what was opened instead of opening it.
class FakeUrlLauncher final : public UrlLauncher {
public:
    // canLaunch and the result of launch both report this flag.
    bool available = true;
    QList<QUrl> launched;
    [[nodiscard]] bool canLaunch(const QUrl &) const override { return available; }
    // The URL is appended even when available is false, so a refused launch still shows up in
    // launched.
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return available;
    }
};

class FakeClipboard final : public Clipboard {
public:
    QString content;
    [[nodiscard]] QString text() const override { return content; }
    void setText(const QString &text) override { content = text; }
};

class FakeMotionPreference final : public MotionPreference {
public:
    bool reduce = false;
    [[nodiscard]] bool reduceMotion() const override { return reduce; }
};

} // namespace quorvel

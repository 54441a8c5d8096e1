// The heavy, stable headers that most translation units include: parsed once for the whole build.
// Only third-party headers belong here; a project header would rebuild everything when it changes.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <QCoroFuture>
#include <QCoroTask>

#include <nlohmann/json.hpp>

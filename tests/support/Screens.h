#pragma once

// The screens of the offscreen platform that the tests of screens use: found
// by their names in the test's configuration file, and plugged in and out as
// a cable would be, through the platform's native interface.

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

/// The screen `name` of the configuration the test runs on.
inline QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    qFatal("no screen %s in the test's configuration of screens", qPrintable(name));
}

/// The offscreen platform's configuration: its screens among the rest.
inline QJsonObject OffscreenConfiguration() {
    using Getter = QJsonObject (*)(QPlatformNativeInterface*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return reinterpret_cast<Getter>(native->nativeResourceForIntegration("configuration"))(native);
}

/// Gives the offscreen platform `configuration`: screens that it lacks are
/// unplugged, screens that it adds plugged in.
inline void SetOffscreenConfiguration(const QJsonObject& configuration) {
    using Setter = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    reinterpret_cast<Setter>(native->nativeResourceForIntegration("setConfiguration"))(
        configuration, native);
}

/// `configuration` without the screen `name`.
inline QJsonObject WithoutScreen(const QJsonObject& configuration, const QString& name) {
    QJsonObject changed = configuration;
    QJsonArray screens;
    for (const QJsonValue& value : configuration["screens"].toArray()) {
        if (value["name"].toString() != name)
            screens.append(value);
    }
    changed["screens"] = screens;
    return changed;
}

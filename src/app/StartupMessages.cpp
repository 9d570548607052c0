#include "app/StartupMessages.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Started without a display (DISPLAY unset over ssh, or a DISPLAY=:99 with
// no server behind it) Qt warns "could not connect to display", then sends
// a fatal message that no platform plugin could be initialized and aborts,
// which the shell reports as status 134 after three lines in English only.
// While the QApplication is being made its messages are held here instead:
// a fatal one ends the program with one Japanese and one English line and
// status 1; after a start that succeeds the held ones go on, in order, to
// the handler that was there before.

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
QList<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void passOn(const HeldMessage& message, QtMsgType type) {
    const QMessageLogContext context(message.file.constData(), message.line,
                                     message.function.constData(), message.category.constData());
    previousHandler(type, context, message.text);
}

// Qt's warnings before the fatal one tell what went wrong: a display that
// was named and could not be opened ("could not connect to display :99",
// "Failed to create wl_display"), or a platform plugin that is missing or
// cannot load its libraries ('Could not find the Qt platform plugin "bogus"',
// with QT_QPA_PLATFORM=bogus), whose name they quote. Without either, and
// with no display named at all, the display is the cause.
struct Cause {
    bool display = false;
    /// The plugin that could not be loaded, when Qt named it.
    QString plugin;
};

Cause findCause() {
    static const QRegularExpression pluginName(QStringLiteral("platform plugin \"([^\"]*)\""));
    Cause cause;
    for (const HeldMessage& message : held) {
        if (message.text.contains(QLatin1String("display"), Qt::CaseInsensitive))
            return {true, {}};
        const QRegularExpressionMatch match = pluginName.match(message.text);
        if (match.hasMatch() && cause.plugin.isEmpty())
            cause.plugin = match.captured(1);
    }
    cause.display = cause.plugin.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
                    qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return cause;
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldMutex);
    const HeldMessage message{type, context.file, context.line, context.function, context.category,
                              text};
    if (type != QtFatalMsg) {
        held.append(message);
        return;
    }
    const Cause cause = findCause();
    if (cause.display) {
        std::fputs("カリナム: 画面（ディスプレイ）を開けないため起動できません。"
                   "デスクトップの中から起動してください。\n",
                   stderr);
        std::fputs("karinam: cannot start because no display could be opened; "
                   "start it from a desktop session.\n",
                   stderr);
    } else {
        // Qt's own lines name the plugins there are.
        for (const HeldMessage& earlier : held)
            passOn(earlier, earlier.type);
        passOn(message, QtCriticalMsg);
        const QString name =
            cause.plugin.isEmpty() ? QString() : QLatin1Char('"') + cause.plugin + QLatin1Char('"');
        std::fputs(
            QStringLiteral(
                "カリナム: 画面を表示する Qt のプラットフォームプラグイン%1を読み込めないため"
                "起動できません。QT_QPA_PLATFORM の設定と Qt のインストールを確かめてください。\n")
                .arg(name.isEmpty() ? QString() : QStringLiteral("（%1）").arg(name))
                .toUtf8()
                .constData(),
            stderr);
        std::fputs(
            QStringLiteral("karinam: cannot start because Qt's platform plugin%1 could not be "
                           "loaded; check QT_QPA_PLATFORM and the Qt installation.\n")
                .arg(name.isEmpty() ? QString() : QLatin1Char(' ') + name)
                .toUtf8()
                .constData(),
            stderr);
    }
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void HoldMessagesWhileStarting() {
    previousHandler = qInstallMessageHandler(holdStartupMessage);
}

void StopHoldingMessages() {
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : held)
        passOn(message, message.type);
    held.clear();
}

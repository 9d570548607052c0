#include "app/StartupMessages.h"

#include <QByteArray>
#include <QList>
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

// Qt's warnings before the fatal one tell whether a display was named and
// could not be opened ("could not connect to display :99", "Failed to create
// wl_display"). When neither happened, nor is a display named at all, the
// cause lies elsewhere (a platform plugin that is missing or cannot load its
// libraries), and Qt's own lines are kept to say which.
bool displayIsTheCause() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (const HeldMessage& message : held)
        if (message.text.contains(QLatin1String("display"), Qt::CaseInsensitive))
            return true;
    return false;
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldMutex);
    const HeldMessage message{type, context.file, context.line, context.function, context.category,
                              text};
    if (type != QtFatalMsg) {
        held.append(message);
        return;
    }
    if (!displayIsTheCause()) {
        for (const HeldMessage& earlier : held)
            passOn(earlier, earlier.type);
        passOn(message, QtCriticalMsg);
    }
    std::fputs("カリナム: 画面（ディスプレイ）を開けないため起動できません。"
               "デスクトップの中から起動してください。\n",
               stderr);
    std::fputs("karinam: cannot start because no display could be opened; "
               "start it from a desktop session.\n",
               stderr);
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

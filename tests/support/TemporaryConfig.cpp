// Linked into every test program: before any test runs, the user's
// configuration folder is a temporary folder of the program's own, so that
// no test reads the settings of the user who runs it, nor writes any there.

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

void UseTemporaryConfig() {
    // Kept until the program ends, and removed then.
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary configuration folder");
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
#ifdef Q_OS_WIN
    // Qt takes the configuration folder of Windows from the system, not
    // from XDG_CONFIG_HOME: its test mode puts the folder apart from the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
#endif
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(UseTemporaryConfig)

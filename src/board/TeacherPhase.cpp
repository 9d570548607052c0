/*
 * Maps a drill state to its translated caption; the number is used only for a paused or ended run.
 */
#include "board/TeacherPhase.h"

#include "messages/Messages.h"

#include <QCoreApplication>

QString TeacherPhaseText(TeacherPhase phase, qint64 number) {
    switch (phase) {
    case TeacherPhase::Ready:
        return QCoreApplication::translate("TeacherPhase", "出題前");
    case TeacherPhase::Asking:
        return QCoreApplication::translate("TeacherPhase", "出題中");
    case TeacherPhase::Paused:
        return QCoreApplication::translate("TeacherPhase", "停止中　%1")
            .arg(ResumeFromText(number));
    case TeacherPhase::Over:
        return QCoreApplication::translate("TeacherPhase", "終わり　%1問").arg(number);
    }
    // Reached only by a value outside the four enumerators, which gives a null string.
    return {};
}

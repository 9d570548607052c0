#include "drill/Drill.h"

#include "drill/DrillHost.h"
#include "platform/Platform.h"

Drill::Drill(Platform& platform, DrillHost& host) : platform(platform), host(host) {}

void Drill::WaitPlain(qint32 ms) {
    (void)ms;
}
void Drill::WaitPausable(qint32 ms) {
    (void)ms;
}
void Drill::PauseCommand() {}
void Drill::StepCommand(int index) {
    (void)index;
}
void Drill::StartCommand(QuestionBank& bank) {
    (void)bank;
}
void Drill::RunDrill(TextTable& text, ClassTable& lineClasses, int lineCount) {
    (void)text;
    (void)lineClasses;
    (void)lineCount;
}

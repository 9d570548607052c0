/*
 * Stores each setting and signals a change only after storing it, so a slot that reads back finds
 * the new value. The early return on an equal value ends the loop between a box and its setting,
 * each of which updates the other.
 */
#include "window/DrillSettings.h"

#include "paint/Design.h"
#include "text/TextHelpers.h"

DrillSettings::DrillSettings(QObject* parent)
    : QObject(parent), speedTyped(DesignOf(Role::SpeedBox).caption),
      countTyped(DesignOf(Role::CountBox).caption) {}

std::optional<double> DrillSettings::speed() const {
    // The choice " 1" and the caption "1" differ as text, so switching between them signals a
    // change, yet both read as 1 here.
    return TypedNumber(speedTyped);
}

std::optional<QuestionCount> DrillSettings::count() const {
    // Blanks around the word, which an input method easily leaves behind
    // ("すべて　"), still mean every question rather than none.
    if (Trim(countTyped) == QStringLiteral("すべて"))
        return QuestionCount::all();
    // A typed "１０" arrives as 10; text that is neither a number nor すべて, such as "abc" or an empty
    // box, gives none.
    if (const std::optional<double> number = TypedNumber(countTyped))
        return QuestionCount::ofTyped(*number);
    return std::nullopt;
}

void DrillSettings::setSpeedText(const QString& text) {
    if (text == speedTyped)
        return;
    speedTyped = text;
    emit speedTextChanged(text);
}

void DrillSettings::setCountText(const QString& text) {
    if (text == countTyped)
        return;
    countTyped = text;
    emit countTextChanged(text);
}

void DrillSettings::setAnswersOn(bool on) {
    if (on == answers)
        return;
    answers = on;
    emit answersOnChanged(on);
}

void DrillSettings::setSoundOff(bool off) {
    if (off == mute)
        return;
    mute = off;
    emit soundOffChanged(off);
}

void DrillSettings::setRubyShown(RubyShown shown) {
    if (shown == ruby)
        return;
    ruby = shown;
    emit rubyShownChanged(shown);
}

void DrillSettings::setFace(BoardFace face) {
    if (face == boardFace)
        return;
    boardFace = face;
    emit faceChanged(face);
}

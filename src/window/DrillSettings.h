#pragma once

#include "drill/DrillView.h"
#include "layout/Layout.h"
#include "paint/Fonts.h"

#include <QObject>
#include <QString>

#include <optional>

/// The settings of the next run as the teacher chooses them: the speed and
/// the number of questions as typed (a box may hold what is no number while
/// it is being typed), whether the answers show and whether the beeps are
/// off, and the face the rows are written in (書体). Every box that edits a setting, in every
/// window, edits this one object and shows it back; nothing reads a box to learn a setting.
///
/// It holds no widget and knows no window: it reads the typed text as the
/// drill's numbers and signals each change once, only where the value
/// differs.
class DrillSettings : public QObject {
    Q_OBJECT
public:
    /// The settings of a window just opened: the design's captions.
    explicit DrillSettings(QObject* parent = nullptr);

    QString speedText() const { return speedTyped; }
    QString countText() const { return countTyped; }
    bool answersOn() const { return answers; }
    bool soundOff() const { return mute; }
    /// ふりがな: how the class sees the readings of furigana.
    RubyShown rubyShown() const { return ruby; }
    BoardFace face() const { return boardFace; }

    /// The speed and the count as the drill reads them; none where the text
    /// is no number (nor, for the count, "all").
    std::optional<double> speed() const;
    std::optional<QuestionCount> count() const;

    void setSpeedText(const QString& text);
    void setCountText(const QString& text);
    void setAnswersOn(bool on);
    void setSoundOff(bool off);
    void setRubyShown(RubyShown shown);
    void setFace(BoardFace face);

signals:
    void speedTextChanged(const QString& text);
    void countTextChanged(const QString& text);
    void answersOnChanged(bool on);
    void soundOffChanged(bool off);
    void rubyShownChanged(RubyShown shown);
    void faceChanged(BoardFace face);

private:
    QString speedTyped;
    QString countTyped;
    bool answers = false;
    bool mute = false;
    RubyShown ruby = RubyShown::Always;
    BoardFace boardFace = BoardFace::Brush;
};

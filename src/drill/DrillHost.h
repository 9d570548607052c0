#pragma once

#include <QString>
#include <QtGlobal>

/// What a drill needs of the window: the few controls that a run and the
/// pause display change or read. The window implements it; tests may
/// implement it with a recorder. Every call acts at once and never waits.
class DrillHost {
public:
    virtual ~DrillHost() = default;

    /// Enables or disables the pause button (Command3).
    virtual void setCommand3Enabled(bool enabled) = 0;
    /// Enables or disables the load button (Command6).
    virtual void setCommand6Enabled(bool enabled) = 0;
    /// Shows or hides, in this order, Label6, Label7, Command5(0), Command5(1).
    virtual void setPauseDisplayShown(bool shown) = 0;
    /// Sets the caption of the from-question indicator Label7.
    virtual void setLabel7Caption(const QString& caption) = 0;

    /// Hides the answer rows kota(0) to kota(3), in index order.
    virtual void hideAnswerRows() = 0;
    /// For k = 0 to 3: shows kota(k), then sets its text colour to blue.
    virtual void showAnswerRowsBlue() = 0;

    /// Clears what has been drawn into Picture1.
    virtual void clearPicture() = 0;
    /// Draws one line of text into Picture1 at (x, y) pixels in a font of
    /// `pointSize` points.
    virtual void drawPictureLine(int pointSize, int x, int y, const QString& line) = 0;

    /// The text of the speed box Combo1, as it stands now.
    virtual QString speedText() const = 0;
    /// The text of the count box Combo2, as it stands now.
    virtual QString countText() const = 0;
    /// The value of Check1 ("答えあり"): answers on.
    virtual bool answersOn() const = 0;
    /// The value of Check2 ("音なし"): sound off.
    virtual bool soundOff() const = 0;

    /// Sets the current line to `text` and `lineClass` and lays it out into
    /// the question rows, blanking the answer rows.
    virtual void layoutQuestion(const QString& text, qint16 lineClass) = 0;
    /// Sets the current line and lays it out into the answer rows.
    virtual void layoutAnswer(const QString& text, qint16 lineClass) = 0;
};

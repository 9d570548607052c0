#pragma once

#include "bank/QuestionBank.h"
#include "drill/Drill.h"
#include "drill/DrillHost.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class PictureBox;
class Platform;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class RowLabel;

/// The program's one window. It creates the 29 controls, holds the program's
/// state (the question bank, the current line, the drill with its run state)
/// and wires each button to its command. The work itself is done by the
/// bank, the layout and the drill; the window copies row captions in and out
/// and switches controls on and off.
///
/// Every control's objectName is its name, a member of a control array with
/// its index: "Command5(1)", "mon(3)", so tests can reach them.
class Form1 : public QWidget, private DrillHost {
    Q_OBJECT

    // First, so that the drill below can take the platform at construction.
    std::unique_ptr<Platform> ownedPlatform;
    Platform& platform;

public:
    /// Creates the window on the real platform.
    explicit Form1(QWidget* parent = nullptr);
    /// Creates the window on `platform`, which must outlive it (a test's fake).
    explicit Form1(Platform& platform, QWidget* parent = nullptr);
    ~Form1() override;

    // The program's state.
    QuestionBank bank;
    QString curText;
    qint16 curClass = 0;
    Drill drill;

    // Commands and shared procedures.
    void ResetScreen();
    void LoadQuestionFile();
    void LayoutQuestion();
    void LayoutAnswer();
    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Command4Click();
    void Command5Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form1(std::unique_ptr<Platform> owned, Platform* platform, QWidget* parent);

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    std::array<QPushButton*, 2> Command5{};
    QPushButton* Command6 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QListWidget* File1 = nullptr;
    PictureBox* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    std::array<RowLabel*, 4> mon{};
    std::array<RowLabel*, 4> kota{};

    void createControls();
    void SetRowFont(const std::array<RowLabel*, 4>& rows);
    void showLoadFailure(const QString& message);

    // DrillHost
    void setCommand3Enabled(bool enabled) override;
    void setCommand6Enabled(bool enabled) override;
    void setPauseDisplayShown(bool shown) override;
    void setLabel7Caption(const QString& caption) override;
    void hideAnswerRows() override;
    void showAnswerRowsBlue() override;
    void clearPicture() override;
    void drawPictureLine(int pointSize, int x, int y, const QString& line) override;
    QString speedText() const override;
    QString countText() const override;
    bool answersOn() const override;
    bool soundOff() const override;
    void layoutQuestion(const QString& text, qint16 lineClass) override;
    void layoutAnswer(const QString& text, qint16 lineClass) override;
};

/*
 * Ties controls to the one DrillSettings by a pair of connections each: a user's edit goes into
 * the settings, and the settings' change signal comes back to the control. Twins of one setting
 * therefore agree without knowing each other. Each binding first gives the control the current
 * value and connects only afterwards, so that setting up a control writes nothing into the
 * settings. The button's twin hangs on its command instead, and the list's twin shares its
 * source's model and selection model.
 */
#include "window/Twins.h"

#include "board/Scale.h"
#include "board/Styling.h"
#include "window/Commands.h"
#include "window/DrillSettings.h"
#include "window/UniformRows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <QPushButton>

// `box` must be editable before this call: without a line edit, setEditText does nothing and
// editTextChanged is not emitted.
void BindBox(QComboBox& box, DrillSettings& settings, Role role) {
    const bool speed = role == Role::SpeedBox;
    Q_ASSERT_X(speed || role == Role::CountBox, "BindBox", "a box of no setting");
    box.setEditText(speed ? settings.speedText() : settings.countText());
    // With `settings` as the context object, the connection ends when either side is destroyed, so
    // the captured reference is not used after that.
    QObject::connect(&box, &QComboBox::editTextChanged, &settings,
                     [&settings, speed](const QString& text) {
                         if (speed)
                             settings.setSpeedText(text);
                         else
                             settings.setCountText(text);
                     });
    // Shown back only where it differs, so that the box being typed into
    // keeps its cursor.
    const auto show = [&box](const QString& text) {
        if (box.currentText() != text)
            box.setEditText(text);
    };
    if (speed)
        QObject::connect(&settings, &DrillSettings::speedTextChanged, &box, show);
    else
        QObject::connect(&settings, &DrillSettings::countTextChanged, &box, show);
}

const ControlDesign& RubyLabelDesign() {
    static const ControlDesign design{.role = Role::RubyLabel,
                                      .kind = ControlKind::Label,
                                      .objectName = QStringLiteral("RubyLabel"),
                                      .place = {480, 12, 80, 19},
                                      .caption = QStringLiteral("ふりがな"),
                                      .back = kWindowGreen,
                                      .text = kWhite,
                                      .points = 14.25,
                                      .bold = true,
                                      .sizing = Sizing::FitsText};
    return design;
}

// Stands right under its label at the same left edge, 480: the label ends at 12 + 19 = 31 and the
// box begins at 32.
const ControlDesign& RubyBoxDesign() {
    static const ControlDesign design{
        .role = Role::RubyBox,
        .kind = ControlKind::ComboBox,
        .objectName = QStringLiteral("RubyBox"),
        .place = {480, 32, 105, 27},
        .caption = QStringLiteral("いつも"),
        .points = 14.25,
        .items = {QStringLiteral("いつも"), QStringLiteral("答えで"), QStringLiteral("なし")}};
    return design;
}

QString RubyCaption() {
    return QCoreApplication::translate("RubyBox", "ふりがな");
}

void BindRubyBox(QComboBox& box, DrillSettings& settings) {
    // The items in the order of the choices: いつも, 答えで, なし.
    box.clear();
    box.addItems({QCoreApplication::translate("RubyBox", "いつも"),
                  QCoreApplication::translate("RubyBox", "答えで"),
                  QCoreApplication::translate("RubyBox", "なし")});
    box.setEditable(false);
    // The enum's value is the item's index, so a change in the order of either must be made in
    // both.
    const auto indexOf = [](RubyShown shown) { return int(shown); };
    box.setCurrentIndex(indexOf(settings.rubyShown()));
    QObject::connect(&box, &QComboBox::currentIndexChanged, &settings, [&settings](int index) {
        // The index is -1 when the box has no current item, for example once it is cleared; that
        // is no choice, and the setting stays.
        if (index >= 0 && index <= int(RubyShown::Never))
            settings.setRubyShown(RubyShown(index));
    });
    // The round trip ends here: setCurrentIndex with the index already current emits nothing.
    QObject::connect(&settings, &DrillSettings::rubyShownChanged, &box,
                     [&box, indexOf](RubyShown shown) { box.setCurrentIndex(indexOf(shown)); });
}

void BindCheck(QCheckBox& check, DrillSettings& settings, Role role) {
    const bool answers = role == Role::AnswersCheck;
    Q_ASSERT_X(answers || role == Role::MuteCheck, "BindCheck", "a check box of no setting");
    check.setChecked(answers ? settings.answersOn() : settings.soundOff());
    // toggled is emitted only when the state really changes, so a value shown back to the box it
    // came from goes no further.
    if (answers) {
        QObject::connect(&check, &QCheckBox::toggled, &settings, &DrillSettings::setAnswersOn);
        QObject::connect(&settings, &DrillSettings::answersOnChanged, &check,
                         &QCheckBox::setChecked);
    } else {
        QObject::connect(&check, &QCheckBox::toggled, &settings, &DrillSettings::setSoundOff);
        QObject::connect(&settings, &DrillSettings::soundOffChanged, &check,
                         &QCheckBox::setChecked);
    }
}

QPushButton* TwinButton(QAction& command, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QPushButton(design.caption, parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    // A step button that comes and goes keeps its room in the layout.
    QSizePolicy policy = twin->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    twin->setSizePolicy(policy);
    BindButton(*twin, command);
    return twin;
}

QComboBox* TwinBox(DrillSettings& settings, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QComboBox(parent);
    // The prefix tells the twin from the window's own control in a lookup by name: "RubyBox"
    // becomes "Teacher.RubyBox".
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    // Leaves before the box is made editable: this setting is chosen by index, and BindRubyBox
    // fills in the items itself.
    if (design.role == Role::RubyBox) {
        BindRubyBox(*twin, settings);
        return twin;
    }
    twin->addItems(design.items);
    twin->setEditable(true);
    twin->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, the settings get the text as typed, not completed to an item of the
    // list. It must follow setEditable, since a box without a line edit takes no completer.
    twin->setCompleter(nullptr);
    BindBox(*twin, settings, design.role);
    return twin;
}

QCheckBox* TwinCheck(DrillSettings& settings, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QCheckBox(design.caption, parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    SetColours(twin, design.back, design.text);
    BindCheck(*twin, settings, design.role);
    return twin;
}

QListView* TwinList(QAbstractItemView* source, const ControlDesign& design, QWidget* parent) {
    auto* twin = new UniformRows<QListView>(parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    twin->setModel(source->model());
    // Must follow setModel, which gives the view a new selection model of its own. Both are taken
    // once: a model set on `source` later does not reach the twin.
    twin->setSelectionModel(source->selectionModel());
    twin->setSelectionMode(source->selectionMode());
    // Rows placed by arithmetic as the source's: a change in a folder of
    // 100,000 names costs its rows in the teacher's view too.
    QPalette palette = twin->palette();
    palette.setColor(QPalette::Base, design.back);
    twin->setPalette(palette);
    return twin;
}

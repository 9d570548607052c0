#include "window/Twins.h"

#include "window/Scale.h"
#include "window/Styling.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QPushButton>

namespace {

// Keeps a twin enabled and shown as its source is: a step button hidden
// while no pause holds, Load disabled during a run. What counts is the
// source's own state, not its window's: the window is hidden while the
// board alone shows.
class Follower : public QObject {
public:
    Follower(QWidget* source, QWidget* twin) : QObject(twin), source(source), twin(twin) {
        source->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == source &&
            (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent ||
             event->type() == QEvent::HideToParent))
            follow();
        return false;
    }

private:
    QWidget* source;
    QWidget* twin;

    void follow() {
        twin->setEnabled(source->isEnabled());
        twin->setVisible(!source->isHidden());
    }
};

} // namespace

QPushButton* TwinButton(QPushButton* source, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QPushButton(design.caption, parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    // A step button that comes and goes keeps its room in the layout.
    QSizePolicy policy = twin->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    twin->setSizePolicy(policy);
    new Follower(source, twin);
    QObject::connect(twin, &QPushButton::clicked, source, [source] {
        if (source->isEnabled() && !source->isHidden())
            source->click();
    });
    return twin;
}

QComboBox* TwinBox(QComboBox* source, QWidget* parent) {
    auto* twin = new QComboBox(parent);
    twin->setObjectName(QStringLiteral("Teacher.") + source->objectName());
    twin->setEditable(true);
    twin->setInsertPolicy(QComboBox::NoInsert);
    twin->setCompleter(nullptr);
    twin->setModel(source->model());
    twin->setEditText(source->currentText());
    // Each sets the other only where they differ, so that the one being
    // typed into keeps its cursor and the two stop at once.
    QObject::connect(source, &QComboBox::editTextChanged, twin, [twin](const QString& text) {
        if (twin->currentText() != text)
            twin->setEditText(text);
    });
    QObject::connect(twin, &QComboBox::editTextChanged, source, [source](const QString& text) {
        if (source->currentText() != text)
            source->setEditText(text);
    });
    return twin;
}

QCheckBox* TwinCheck(QCheckBox* source, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QCheckBox(design.caption, parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    SetColours(twin, design.back, design.text);
    twin->setChecked(source->isChecked());
    QObject::connect(source, &QCheckBox::toggled, twin, &QCheckBox::setChecked);
    QObject::connect(twin, &QCheckBox::toggled, source, &QCheckBox::setChecked);
    return twin;
}

QListView* TwinList(QAbstractItemView* source, const ControlDesign& design, QWidget* parent) {
    auto* twin = new QListView(parent);
    twin->setObjectName(QStringLiteral("Teacher.") + design.objectName);
    twin->setModel(source->model());
    twin->setSelectionModel(source->selectionModel());
    twin->setSelectionMode(source->selectionMode());
    // Rows of one size as the source's: a folder of 100,000 names is laid
    // out without asking each row for its size in the teacher's view too.
    if (const auto* list = qobject_cast<QListView*>(source))
        twin->setUniformItemSizes(list->uniformItemSizes());
    QPalette palette = twin->palette();
    palette.setColor(QPalette::Base, design.back);
    twin->setPalette(palette);
    return twin;
}

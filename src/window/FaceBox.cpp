/*
 * Fills a combo box with the board's faces and ties it to DrillSettings in both directions. A
 * choice goes to setFace(), whose faceChanged signal comes back to the lambda `show`; there the
 * index already matches, so the round ends.
 */
#include "window/FaceBox.h"

#include "window/DrillSettings.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

QString faceName(BoardFace face) {
    switch (face) {
    case BoardFace::Textbook:
        return QCoreApplication::translate("FaceBox", "教科書体");
    case BoardFace::Gothic:
        return QCoreApplication::translate("FaceBox", "UDゴシック");
    case BoardFace::Brush:
        break;
    }
    return QCoreApplication::translate("FaceBox", "毛筆");
}

// The kind of face that stands in for one that is not installed, as its
// substitutes begin (RegisterFontSubstitutes).
QString standIn(BoardFace face) {
    return face == BoardFace::Gothic ? QCoreApplication::translate("FaceBox", "ゴシック体")
                                     : QCoreApplication::translate("FaceBox", "明朝体");
}

} // namespace

QString FaceItemText(BoardFace face) {
    RegisterFontSubstitutes();
    if (BoardFaceInstalled(face))
        return faceName(face);
    // A 教科書体 that is not installed gives "教科書体（入っていないので明朝体で）".
    return QCoreApplication::translate("FaceBox", "%1（入っていないので%2で）")
        .arg(faceName(face), standIn(face));
}

QComboBox* MakeFaceBox(DrillSettings& settings, const QString& objectName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    QStringList missing;
    for (const BoardFace face : kBoardFaces) {
        // The face travels as the item's data, so both directions look it up by value and not by
        // position.
        box->addItem(FaceItemText(face), int(face));
        if (!BoardFaceInstalled(face))
            missing.append(FaceItemText(face));
    }
    QString tip = QCoreApplication::translate("FaceBox", "黒板・印刷の文字の書体");
    if (!missing.isEmpty())
        tip += QLatin1Char('\n') + missing.join(QLatin1Char('\n'));
    box->setToolTip(tip);
    const auto show = [box](BoardFace face) {
        const int index = box->findData(int(face));
        if (index >= 0 && index != box->currentIndex())
            box->setCurrentIndex(index);
    };
    // Filling the box made item 0 current, so it is set to the stored face here. The connections
    // come after the filling, or the first item would overwrite the setting.
    show(settings.face());
    QObject::connect(box, &QComboBox::currentIndexChanged, &settings, [box, &settings](int index) {
        // Index -1 means that nothing is selected, so there is no face to store.
        if (index >= 0)
            settings.setFace(BoardFace(box->itemData(index).toInt()));
    });
    QObject::connect(&settings, &DrillSettings::faceChanged, box, show);
    return box;
}

#pragma once

#include <QWidget>

/// The program's one window (placeholder).
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

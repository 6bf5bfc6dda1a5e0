#pragma once
// TdlgAbout: the about box with the product line and the credits of the data it shows.
#include <QDialog>

#include "ui_about.h"

class TdlgAbout : public QDialog, public Ui::TdlgAbout {
    Q_OBJECT
public:
    explicit TdlgAbout(QWidget* parent = nullptr);

public slots:
    void FormCreate();
    void ButtonOKClick();
};

extern TdlgAbout* dlgAbout;

#include "UnitSaveFile.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include "app/Text.h"

TformSaveFile::TformSaveFile(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formSaveFile"));
    // A dialog of fixed size over the screen it saves from.
    SetResizeKitEnabled(false);
    resize(820, 600);
    dlgFile = new QFileDialog(this);
    // A part of this screen, not a window of its own.
    dlgFile->setWindowFlags(Qt::Widget);
    dlgFile->setObjectName(QStringLiteral("dlgFile"));
    dlgFile->setOption(QFileDialog::DontUseNativeDialog);
    dlgFile->setAcceptMode(QFileDialog::AcceptSave);
    dlgFile->setFileMode(QFileDialog::AnyFile);
    dlgFile->setOption(QFileDialog::DontConfirmOverwrite, false);
    dlgFile->setSizeGripEnabled(false);
    dlgFile->setGeometry(8, 101, 804, 491);
    connect(dlgFile, &QDialog::accepted, this, &QDialog::accept);
    connect(dlgFile, &QDialog::rejected, this, &QDialog::reject);
    FormCreate();
}

void TformSaveFile::FormShow()
{
    TfmBasicForm::FormShow();
    // The name is typed first, as in every save dialog.
    if (auto *name = dlgFile->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setFocus();
}

QString TformSaveFile::KayitDosyasiSec(QWidget *parent, const QString &title,
                                       const QString &proposedName, const QString &filter,
                                       const QString &defaultSuffix, int *filterIndex)
{
    TformSaveFile form(parent);
    const QString caption = title.isEmpty() ? Tr("Kaydet") : title;
    form.setWindowTitle(caption);
    form.lblInheritedMenuBar->setText(caption);
    form.dlgFile->setNameFilter(filter);
    if (!defaultSuffix.isEmpty())
        form.dlgFile->setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        form.dlgFile->selectFile(proposedName);
    if (form.exec() != QDialog::Accepted || form.dlgFile->selectedFiles().isEmpty())
        return QString();
    if (filterIndex)
        *filterIndex = form.dlgFile->nameFilters().indexOf(form.dlgFile->selectedNameFilter());
    return form.dlgFile->selectedFiles().constFirst();
}

#include "instruments/vantrix/vantrixmessages.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "project/datastruct.h"
#include "ui/extedit.h"
#include "wizards/frame/dlgwizard.h"

#include <QFrame>
#include <QHBoxLayout>

QString VantrixText(int textId)
{
    return AppServices().LoadLocalizedString(textId).replace(QLatin1String("\\r\\n"), QLatin1String("\n")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int VantrixMessage(int textId, int type, const QString& arg1, const QString& arg2)
{
    if (QORApp)
        return QORApp->MessageBoxById(textId, arg1, arg2, QString(), type);
    return AppServices().MessageBoxById(textId, type);
}

CKelDatastruct* VantrixProject()
{
    return dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
}

QFrame* MakeVantrixTitleBand(QWidget* panel, int bandId)
{
    auto* band = new QFrame(panel);
    band->setProperty("controlId", bandId);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    band->setPalette(white);
    auto* row = new QHBoxLayout(band);
    auto* title = new CExtEdit(band);
    title->setProperty("controlId", int(CDlgWizard::IDC_INFO));
    title->setReadOnly(true);
    title->setFrame(false);
    title->setFocusPolicy(Qt::NoFocus);
    title->setPalette(white);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title, 1);
    return band;
}

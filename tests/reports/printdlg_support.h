#pragma once
// Helpers of the print window and displayed-fields tests: the project print fixture with the
// print window open on it (its pages printed to a PDF without dialog), a logged-data record
// class the tests register while they run, and a user database holding "PAGE_FIELD_TAB".

#include "reports/projprint_support.h"

#include "core/classfactory.h"
#include "reports/mypreviewviewex.h"
#include "reports/print/dlgpagefield.h"
#include "reports/print/dlgprint.h"
#include "reports/printjob.h"
#include "reports/registerreports.h"
#include "reports/views/loginfo.h"
#include "ui/exttreectrl.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidgetItemIterator>

// A logging record of the project: a stored object that is a record for the views.
class CTestLogRecord : public CLog {
    TV_DECLARE_CLASS(CTestLogRecord)
public:
    CTestLogRecord(CDataBase* pDB, const QString& ID) : CLog(pDB, ID) {}
    QString GetName() const override { return Name; }
    QString GetPlantName() const override { return QStringLiteral("Plant"); }
    QString GetModuleName() const override { return QStringLiteral("*A"); }
    int GetValveIndex() const override { return 1; }
    int GetMode() const override { return 0; }
    int GetCount() const override { return 1; }
    bool GetSampleTime(int i, qint64& t) const override
    {
        t = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toSecsSinceEpoch();
        return i == 0;
    }
    QString Name;
};

// Message boxes answer Answer (Yes until set) and record their text ids.
class AnsweringServices : public ReportServices {
public:
    int MessageBoxById(int textId, int type, int) override
    {
        Asked.push_back(textId);
        return (type & kMessageBoxButtons) == MB_YESNO ? Answer : DefaultMessageBoxAnswer(type);
    }
    int Answer = IDYES;
};

class PrintDialogTest : public ProjPrintTest {
protected:
    void SetUp() override
    {
        ProjPrintTest::SetUp();
        CClassFactory::Instance().Register(CTestLogRecord::StaticClassName(), &CTestLogRecord::NewObject);
        SetInfoPage(false);
        m_View.PrintTo = &m_Pdf.Printer();
        m_Dialog.SetPrintView(&m_View);
        m_Dialog.SetPreviewView(&m_Form);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<CMyPreviewViewEx*>(w); p && p->isVisible())
                p->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPrintPreviewStarter(nullptr);
        CDlgPrint::SetPrinterSetupRunner(nullptr);
        CClassFactory::Instance().Unregister(CTestLogRecord::StaticClassName());
        ProjPrintTest::TearDown();
    }
    // A module holding the circuits named, at positions 1, 2, ...
    CDS_HydroMod* ModuleWithCircuits(CTable* parent, const QString& name, int pos, int circuits)
    {
        CDS_HydroMod* hm = Add(parent, name, pos);
        for (int i = 1; i <= circuits; ++i)
            Add(hm, name + QStringLiteral(".%1").arg(i), i, false);
        return hm;
    }
    CTestLogRecord* AddLog(const QString& name)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, CTestLogRecord::StaticClassName()));
        auto* record = dynamic_cast<CTestLogRecord*>(ref.MP);
        record->Name = name;
        m_Project.GetTable(QStringLiteral("LOGDATA_TAB"))->Insert(ref, true);
        return record;
    }
    void Open()
    {
        ASSERT_TRUE(m_Dialog.OnInitDialog());
        m_Dialog.show();
        QApplication::processEvents();
    }
    // The item of the text, null when none.
    QTreeWidgetItem* Item(const QString& text) const
    {
        const auto found = m_Dialog.GetTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A mouse click on the item's label, and the posted check it leads to.
    void Click(const QString& text, bool right = false)
    {
        QTreeWidgetItem* item = Item(text);
        ASSERT_NE(item, nullptr) << qPrintable(text);
        CExtTreeCtrl* tree = m_Dialog.GetTree();
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), right ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.left() + 30, rect.center().y()));
        QApplication::processEvents();
    }
    // The texts of the checked items in tree order.
    QStringList Checked() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(m_Dialog.GetTree()); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                texts << (*it)->text(0);
        return texts;
    }
    QStringList Outputs() const
    {
        QStringList texts;
        for (int i = 0; i < m_Dialog.GetOutputList()->count(); ++i)
            texts << m_Dialog.GetOutputList()->itemText(i);
        return texts;
    }

    PdfPrinter m_Pdf;
    CFormViewEx m_Form{0};
    CDlgPrint m_Dialog;
};

// A project with its page setup installed as the project database, and a user database with
// an empty "PAGE_FIELD_TAB".
class PageFieldTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        ReportProjectTest::SetUp();
        m_pPreviousProject = GetProjectDatabase();
        m_pPreviousUser = GetUserDatabase();
        SetProjectDatabase(&m_Project);
        ASSERT_TRUE(m_User.Init());
        IDPTR ref;
        ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("PAGE_FIELD_TAB")));
        m_User.GetpRootTable()->Insert(ref, true);
        m_pStyles = dynamic_cast<CTable*>(ref.MP);
        SetUserDatabase(&m_User);
        // Every field shown to start with.
        std::fill(std::begin(m_pPageSetup->m_arFields), std::end(m_pPageSetup->m_arFields), quint8(1));
        m_Project.ResetChanged();
        m_Project.ClearUnsaved();
    }
    void TearDown() override
    {
        SetUserDatabase(m_pPreviousUser);
        SetProjectDatabase(m_pPreviousProject);
    }
    // A saved style of the name with the flags of the page setup.
    CDB_PageField* AddStyle(const QString& name)
    {
        IDPTR ref;
        EXPECT_TRUE(m_User.CreateObject(ref, QStringLiteral("CDB_PageField")));
        auto* style = dynamic_cast<CDB_PageField*>(ref.MP);
        style->SetString(name);
        std::copy(std::begin(m_pPageSetup->m_arFields), std::end(m_pPageSetup->m_arFields), std::begin(style->m_arFields));
        m_pStyles->Insert(ref, true);
        return style;
    }
    QStringList StyleNames()
    {
        QStringList names;
        for (IDPTR ref = m_pStyles->GetFirst(); ref.MP; ref = m_pStyles->GetNext())
            names << dynamic_cast<CDB_PageField*>(ref.MP)->GetString();
        names.sort();
        return names;
    }
    // The user toggles the field's box; the posted rules then run.
    void Toggle(CDlgPageField& dialog, int field)
    {
        QTreeWidgetItem* item = dialog.FindItem(field);
        ASSERT_NE(item, nullptr) << field;
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        QApplication::processEvents();
    }
    // The same with the mouse on the item's box (the dialog shown).
    void ClickBox(CDlgPageField& dialog, int field)
    {
        QTreeWidgetItem* item = dialog.FindItem(field);
        ASSERT_NE(item, nullptr) << field;
        QTreeWidget* tree = dialog.GetTree();
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        const int box = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + box / 2 + 3, rect.center().y()));
        QApplication::processEvents();
    }
    bool Flag(int field) const { return m_pPageSetup->m_arFields[field] != 0; }

    AnsweringServices m_Answers;
    CDataBase m_User;
    CTable* m_pStyles = nullptr;
    CDataBase* m_pPreviousProject = nullptr;
    CDataBase* m_pPreviousUser = nullptr;
};

#pragma once
// The one fixture header of the direct selection tests: an application object with its four
// databases, the catalogue read from the fixture text catalogue fixtures/dirsel/
// dirsel_catalogue.txt (its switches: "Cv Used", "DpC Used", "PressMaint Used"; its old type
// and valve deleted), the English
// texts, message boxes and file dialogs answered by the test, and the dialog made and initialised
// as the launcher makes it. CheckingDirSel lets a test check articles the way the article choice
// will; Click and PressEnter drive the article tree as the user does, Confirm answers the
// confirmation of "Select". Every switch and unit a test changes is put back by the fixture.

#include "helpers/qstringprint.h"
#include "app/quorraapp.h"
#include "app/mainframe.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/localartnum.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/test_support.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "dirsel/dlgdirsel.h"
#include "dirsel/dlgdirselexport.h"
#include "dirsel/registerdirsel.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/persistdata.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/exttreectrl.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// The dialog with the article choice's handles open to the test.
class CheckingDirSel : public CDlgDirSel {
public:
    using CDlgDirSel::CDlgDirSel;
    using CDlgDirSel::m_hCheckedActuator;
    using CDlgDirSel::m_hCheckedAdapter;
    using CDlgDirSel::m_vecActuatorAccessories;
    using CDlgDirSel::m_vecProductAccessories;
    using CDlgDirSel::m_hCheckedPartner;
    using CDlgDirSel::m_hCheckedProduct;
};

class DirSelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_GT(GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en")), 0);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousProject = GetProjectDatabase();
        m_pPreviousUser = GetUserDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        m_App = std::make_unique<CQuorraApp>();
        m_App->SetProgramFolder(m_Dir.path() + u'/');
        m_App->SetPortable(true);
        m_App->SetMarketKey(QStringLiteral("DEMO"));
        m_App->SetMessageBoxAnswerer([this](int id, int, const QString& text) {
            m_Boxes.push_back({id, text});
            return int(IDOK);
        });
        m_App->SetFileDialogAnswerer([this](bool, const QString&) {
            if (m_Files.empty())
                return QString();
            const QString path = m_Files.front();
            m_Files.pop_front();
            return path;
        });
        m_App->CreateDatabases();
        QFile source(QStringLiteral(TARVELLO_FIXTURES_DIR "/dirsel/dirsel_catalogue.txt"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        CBinIStream in = Utf16Stream(QString::fromUtf8(source.readAll()));
        Catalogue().ReadText(in);
        Catalogue().ClearConstants();
        ASSERT_NE(Catalogue().Get(QStringLiteral("CATEGORY_TAB")).MP, nullptr);
        // The text form has no deletion flag for lookups: the withdrawn type and its valve.
        Object("OLDTYPE_A")->SetDeleted(true);
        Object("BV_OLD")->SetDeleted(true);
        ASSERT_TRUE(m_App->GetpTADS()->Init());
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        CreateUnitDB().ResetDefaultUnits();
    }
    void TearDown() override
    {
        m_pDlg.reset();
        CreateUnitDB().ResetDefaultUnits();
        m_App.reset();
        SetCatalogueDatabase(m_pPreviousCatalogue);
        SetProjectDatabase(m_pPreviousProject);
        SetUserDatabase(m_pPreviousUser);
        SetUserPipeDatabase(m_pPreviousPipes);
    }

    CKelDatabase& Catalogue() { return *m_App->GetpTADB(); }
    template <class T = CData>
    T* Object(const char* ID)
    {
        return dynamic_cast<T*>(Catalogue().Get(QString::fromLatin1(ID)).MP);
    }
    // The switches after the version and area texts, read again as at start-up.
    void SetSwitches(const QStringList& switches)
    {
        auto* version = Object<CDB_MultiString>("KELDB_VERSION");
        ASSERT_NE(version, nullptr);
        const QStringList texts = QStringList{QStringLiteral("1.0"), QStringLiteral("TEST")} + switches;
        for (int i = 0; i < 12; ++i)
            version->SetString(i, i < texts.size() ? texts[i] : QString());
        ASSERT_TRUE(m_App->LoadRegionalSettings());
    }
    // The project's "Show old valves deleted from the range".
    void ShowOldValves()
    {
        auto* persist = dynamic_cast<CDS_PersistData*>(m_App->GetpTADS()->Get(QStringLiteral("PERSIST_DATA")).MP);
        ASSERT_NE(persist, nullptr);
        persist->SetShowOldValves(1);
    }

    // The dialog as the launcher opens it.
    CheckingDirSel& Open()
    {
        m_pDlg = std::make_unique<CheckingDirSel>();
        m_pDlg->OnInitDialog();
        return *m_pDlg;
    }
    // The item reached by the texts from the root of the tree; null when a text is missing.
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QStringList& path)
    {
        QTreeWidgetItem* item = nullptr;
        for (const QString& text : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = item ? item->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
                if (child->text(0) == text)
                    next = child;
            }
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }
    static QStringList Texts(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr)
    {
        QStringList texts;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            texts.append((parent ? parent->child(i) : tree->topLevelItem(i))->text(0));
        return texts;
    }
    // Chooses the family as the user would: the category tree's caret on it.
    void ChooseFamily(const QStringList& path)
    {
        QTreeWidgetItem* item = Find(m_pDlg->GetCategoryTree(), path);
        ASSERT_NE(item, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
        m_pDlg->GetCategoryTree()->setCurrentItem(item);
    }
    // The article tree's item under the path, failing the test when it is missing.
    QTreeWidgetItem* Article(const QStringList& path)
    {
        QTreeWidgetItem* item = Find(m_pDlg->GetArticleTree(), path);
        EXPECT_NE(item, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
        return item;
    }
    // A left click on the item's label in the shown dialog.
    void Click(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
        if (!m_pDlg->isVisible())
            m_pDlg->show();
        tree->expandAll();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void ClickPath(const QStringList& path) { Click(Article(path)); }
    // Enter in the article tree with the caret on the item.
    void PressEnter(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        CExtTreeCtrl* tree = m_pDlg->GetArticleTree();
        tree->setCurrentItem(item);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
    }
    // "Select" pressed with the mouse, its confirmation answered with the quantity (OK) or
    // cancelled (quantity 0); the confirmations shown are counted.
    void Select(int quantity = 1)
    {
        CScopedConfSelShown answer([this, quantity](CDlgConfSel& dlg) {
            ++m_iConfirmations;
            if (quantity <= 0) {
                dlg.GetpButtonCancel()->click();
                return;
            }
            dlg.GetpEditQuantity()->setText(QString::number(quantity));
            dlg.GetpButtonOK()->click();
        });
        if (!m_pDlg->isVisible())
            m_pDlg->show();
        m_pDlg->GetSelectButton()->setFocus();
        QTest::mouseClick(m_pDlg->GetSelectButton(), Qt::LeftButton);
    }
    // The records of the project table.
    std::vector<CData*> Records(const char* table)
    {
        std::vector<CData*> out;
        auto* t = dynamic_cast<CTable*>(m_App->GetpTADS()->Get(QString::fromLatin1(table)).MP);
        for (IDPTR ref = t ? t->GetFirst() : IDPTR(); t && ref.MP; ref = t->GetNext())
            out.push_back(ref.MP);
        return out;
    }
    // The column of every row of the list.
    static QStringList Column(const CExtListCtrl* list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.append(list->topLevelItem(i)->text(column));
        return texts;
    }
    // The next modal dialog of the export question, answered with its button (null: closed).
    static void AnswerExportQuestion(bool all, bool cancel = false)
    {
        QTimer::singleShot(0, [all, cancel] {
            auto* question = qobject_cast<CDlgDirSelExport*>(QApplication::activeModalWidget());
            ASSERT_NE(question, nullptr);
            if (cancel)
                question->reject();
            else
                (all ? question->GetAllButton() : question->GetAvailableButton())->click();
        });
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The text of an export after its byte-order mark.
    static QString ExportText(const QByteArray& bytes)
    {
        return bytes.size() < 2 ? QString() : QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    struct SBox {
        int id;
        QString text;
    };
    QTemporaryDir m_Dir;
    std::unique_ptr<CQuorraApp> m_App;
    std::unique_ptr<CheckingDirSel> m_pDlg;
    std::vector<SBox> m_Boxes;
    std::deque<QString> m_Files;
    int m_iConfirmations = 0;

private:
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousProject = nullptr;
    CDataBase* m_pPreviousUser = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
};

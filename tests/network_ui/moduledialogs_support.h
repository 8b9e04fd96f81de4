#pragma once
// The module dialogs over the real frame and a project of the test's own (ProjectTabTest): the
// library's registrations made, modules added to the project, message boxes recorded. The valve
// choice suites also get the shipped catalogue compiled once for them, every regulating product
// marked for this choice (bit 0 of FreeInt1).

#include "helpers/shippedsuite.h"
#include "app/app_support.h"

#include "app/dlgcreatemodule.h"
#include "app/lefttabctrl.h"
#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network_ui/dialogs/dlgcreatemodulehm.h"
#include "network_ui/dialogs/dlghmdirsel.h"
#include "network_ui/dialogs/dlgimporthm.h"
#include "network_ui/dialogs/dlgimporthmprop.h"
#include "network_ui/dialogs/registermoduledialogs.h"
#include "project/prjparams.h"
#include "project/projectfile.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/hmtreelistctrl.h"
#include "ui/kordelrestredit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// A module added to a table of the database, at the position, with the name.
inline CDS_HydroMod* AddHydroMod(CKelDatastruct& db, CTable* parent, const QString& name, int pos, bool module)
{
    IDPTR ref;
    if (!db.CreateObject(ref, QStringLiteral("CDS_HydroMod")))
        return nullptr;
    auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
    if (!hm)
        return nullptr;
    parent->Insert(ref, true);
    auto* up = dynamic_cast<CDS_HydroMod*>(parent);
    hm->SetLevel(up ? up->GetLevel() + 1 : 0);
    hm->SetPos(pos);
    hm->SetHMName(name);
    hm->SetModule(module);
    return hm;
}

// The children of a table by position, as "name@pos".
inline QStringList ChildrenByPos(CTable* table)
{
    std::vector<CDS_HydroMod*> children;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(index.At(i)))
            children.push_back(hm);
    std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->GetPos() < b->GetPos(); });
    QStringList out;
    for (CDS_HydroMod* hm : children)
        out.append(hm->GetHMName() + u'@' + QString::number(hm->GetPos()));
    return out;
}

// Runs fn on the next modal dialog that shows (a file or message box is never one here).
inline void OnNextModal(std::function<void(QDialog*)> fn)
{
    QTimer::singleShot(0, [fn] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            fn(dialog);
    });
}

// Answers the modal dialogs of a class that show, one after the other: each step gets the
// dialog shown; once the steps run out every further one is rejected.
template <class Dialog>
class CModalAnswerer {
public:
    using Step = std::function<void(Dialog*)>;
    explicit CModalAnswerer(std::deque<Step> steps) : m_Steps(std::move(steps))
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Answer(); });
        m_Timer.start(10);
    }
    // The step that clicks the button of the object name ("1" OK, "2" Cancel or Close).
    static Step Press(const char* button)
    {
        return [button](Dialog* dialog) {
            if (auto* b = dialog->template findChild<QPushButton*>(QLatin1String(button)))
                b->click();
        };
    }
    int answered = 0;

private:
    void Answer()
    {
        // A dialog that was answered hides at once: a visible one waits for its answer.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++answered;
        if (m_Steps.empty()) {
            dialog->reject();
            return;
        }
        const Step step = m_Steps.front();
        m_Steps.pop_front();
        step(dialog);
    }
    std::deque<Step> m_Steps;
    QTimer m_Timer;
};

class ModuleDialogTest : public ProjectTabTest {
protected:
    // Records the parents the dialog reports.
    class CParentRecorder : public CDlgCreateModule::INotification {
    public:
        void OnModuleChanged(CDS_HydroMod*) override {}
        void OnParentChanged(CDlgCreateModule* dialog) override { parents.push_back(dialog->GetParent()); }
        std::vector<CDS_HydroMod*> parents;
    };

    void PrepareDatabases() override
    {
        ProjectTabTest::PrepareDatabases();
        CreateUnitDB().ResetDefaultUnits();
        RegisterModuleDialogs();
    }
    void TearDown() override
    {
        ProjectTabTest::TearDown();
        RegisterCreateModuleDialog({});
        RegisterCommandLauncher(9118, {});
        RegisterCommandLauncher(9066, {});
        CreateUnitDB().ResetDefaultUnits();
    }
    CTable* Piping() { return Table("PIPING_TAB"); }
    CDS_HydroMod* Add(CTable* parent, const char* name, int pos, bool module = true)
    {
        return AddHydroMod(m_Project, parent, QLatin1String(name), pos, module);
    }
    // A dialog for the set-up, built as Display shows it.
    std::unique_ptr<CDlgCreateModuleHM> Open(const CDlgCreateModule::SSetup& setup)
    {
        auto dialog = std::make_unique<CDlgCreateModuleHM>(m_Frame.get(), &m_Recorder);
        dialog->Prepare(setup);
        return dialog;
    }
    static CDlgCreateModule::SSetup Insert(CDS_HydroMod* parent, int position, int highest, const char* name = "*")
    {
        CDlgCreateModule::SSetup setup;
        setup.mode = CDlgCreateModule::CreateModule;
        setup.parent = parent;
        setup.position = position;
        setup.highestPosition = highest;
        setup.name = QLatin1String(name);
        return setup;
    }
    // Names of up to 10 characters, as the older instrument asks.
    void InstrumentNames()
    {
        CDS_ProjectParams* params = m_Project.GetpPrjParams();
        ASSERT_NE(params, nullptr);
        params->SetKordelCompatible(true);
        ASSERT_EQ(AppServices().GetMaxModuleNameLength(), 10);
    }
    CParentRecorder m_Recorder;
};

class ValveChoiceTest : public ShippedSuite<ModuleDialogTest> {
protected:
    static void SetUpTestSuite()
    {
        ShippedSuite<ModuleDialogTest>::SetUpTestSuite();
        if (!s_bCompiled)
            return;
        for (const char* name : {"REGVALV_TAB"})
            if (auto* table = dynamic_cast<CTable*>(s_pDB->Get(QLatin1String(name)).MP)) {
                const CDataIndex& index = table->GetChildren();
                for (int i = 0; i < index.GetCount(); ++i)
                    if (auto* p = dynamic_cast<CDB_Product*>(index.At(i)))
                        p->SetFreeInt1(p->GetFreeInt1() | 1u);
            }
    }
    void PrepareDatabases() override
    {
        ASSERT_TRUE(s_bCompiled);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        SetpKELDB(s_pDB.get());
        ModuleDialogTest::PrepareDatabases();
    }
    void TearDown() override
    {
        ModuleDialogTest::TearDown();
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }
    // The regulating products that pass the choice's test, in table order.
    static std::vector<CDB_Product*> Products(bool (*keep)(const CDB_Product*))
    {
        std::vector<CDB_Product*> out;
        auto* table = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("REGVALV_TAB")).MP);
        const CDataIndex& index = table->GetChildren();
        for (int i = 0; i < index.GetCount(); ++i)
            if (auto* p = dynamic_cast<CDB_Product*>(index.At(i)); p && p->IsAvailable(0) && !p->IsHidden() && keep(p))
                out.push_back(p);
        return out;
    }

    CDataBase* m_pPreviousCatalogue = nullptr;
};

class ImportCircuitsTest : public ModuleDialogTest {
protected:
    // The other project on disk: module Boiler (two sub-modules) and circuit Pump at the root.
    QString WriteOtherProject()
    {
        CKelDatastruct other;
        EXPECT_TRUE(other.Init());
        CTable* piping = other.GetTable(QStringLiteral("PIPING_TAB"));
        CDS_HydroMod* boiler = AddHydroMod(other, piping, QStringLiteral("Boiler"), 1, true);
        AddHydroMod(other, boiler, QStringLiteral("Left"), 1, true);
        AddHydroMod(other, boiler, QStringLiteral("Right"), 2, true);
        AddHydroMod(other, piping, QStringLiteral("Pump"), 2, false);
        const QString path = ProjectFolder() + QStringLiteral("other.wbl");
        EXPECT_TRUE(SaveProjectFile(other, path));
        return path;
    }
    // The dialog with the other project opened.
    std::unique_ptr<CDlgImportHM> OpenImport(const QString& path)
    {
        m_Files.push_back(path);
        auto dialog = std::make_unique<CDlgImportHM>(m_Frame.get());
        dialog->OnInitDialog();
        return dialog;
    }
    // The source item of the name (depth first), null when none.
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0).startsWith(text))
                return *it;
        return nullptr;
    }
    // The source item copied into the destination under parent before the index (-1: last), as
    // the tree's drop does, the drop's follow-up run.
    static QTreeWidgetItem* Drop(CDlgImportHM& dialog, QTreeWidgetItem* from, QTreeWidgetItem* parent, int index)
    {
        CHMTreeListCtrl* tree = dialog.DestinationTree();
        QTreeWidgetItem* added = tree->InsertDroppedItem(parent, from->text(0), index, 2, 3,
                                                         CHMTreeListCtrl::GetItemParameter(from),
                                                         CHMTreeListCtrl::GetItemRecord(from), Qt::CopyAction);
        for (int i = 0; i < from->childCount(); ++i) {
            auto* copy = new QTreeWidgetItem;
            added->addChild(copy);
            tree->SetItem(copy, from->child(i)->text(0), 2, 3, CHMTreeListCtrl::GetItemParameter(from->child(i)));
            CHMTreeListCtrl::SetItemRecord(copy, *CHMTreeListCtrl::GetItemRecord(from->child(i)));
        }
        QCoreApplication::processEvents();
        return added;
    }
    static void SetDefaults(int value)
    {
        for (const char* key : CDlgImportHMProp::ProfileKeys())
            settings::WriteProfileInt(QStringLiteral("DlgImportHMProp"), QLatin1String(key), value);
    }
};

#pragma once
// The newer instrument's download and upload panels as a user meets them: the application object
// with a new project over a small catalogue of circuit schemes, message boxes and file dialogs
// answered and recorded, the emulated instrument on a folder of exchange files the test writes,
// and the wizard on the screen (offscreen) with its real panels. Clicks go to the visible
// widgets: check boxes and icons at their rectangles, buttons at their centres.

#include "app/app_support.h"
#include "exchange/exchange_support.h"
#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"
#include "vantrix/startpoll_support.h"

#include "app/quorraapp.h"
#include "core/letters.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/keldatastructx.h"
#include "reports/print/dlgprogressbar.h"
#include "ui/hmtreelistctrl.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/plantx.h"
#include "instruments/vantrix/dlgpanelvantrixdownload.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgpanelvantrixupload.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentport.h"
#include "instruments/vantrix/registervantrix.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

class VantrixPanelsTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        RegisterExchangeClasses();
        CInstrumentPort::SetTimeScalePercent(30);
        m_OldHome = qgetenv("HOME");
        qputenv("HOME", m_Home.path().toLocal8Bit());
        QString text = QStringLiteral("new:CTable(CIRCSCHEME_TAB)\n{\n\"Schemes\"\n}\nnew:CTable(CIRCSCHCAT_TAB)\n{\n\"Categories\"\n}\n");
        for (auto [id, inj] : {std::pair{"SCHCATEG_DC", 0}, std::pair{"SCHCATEG_2WD", 0}, std::pair{"SCHCATEG_SP", 0}, std::pair{"SCHCATEG_INJ", 1}})
            text += exchange_test::CategoryLines(id, inj);
        for (const exchange_test::SchemeDef& s : exchange_test::kSchemes)
            text += exchange_test::SchemeLines(s);
        exchange_test::ReadObjects(Catalogue(), text);
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Open project"));
        RegisterVantrixWizard();
        m_App->SetMessageBoxAnswerer([this](int id, int type, const QString& shown) {
            m_Boxes.push_back({id, type, shown});
            const auto it = m_Answers.find(id);
            return it != m_Answers.end() ? it->second : DefaultButtonAnswer(type);
        });
        m_App->SetFileDialogAnswerer([this](bool, const QString&) { return m_strChosenFile; });
        ASSERT_TRUE(QDir().mkpath(Instrument()));
    }
    void TearDown() override
    {
        m_pWatch.reset();
        m_pWizard.reset();
        m_Emulator.Stop();
        UnregisterVantrixPanels();
        qputenv("HOME", m_OldHome);
        CInstrumentPort::SetTimeScalePercent(100);
        AppDataTest::TearDown();
    }

    CKelDatastruct& Project() { return *m_App->GetpTADS(); }
    QString Instrument() const { return m_Dir.filePath(QStringLiteral("instrument")); }
    QString InstrumentFile(const QString& name) const { return QDir(Instrument()).filePath(name); }
    void SetRef(const QString& name)
    {
        if (auto* ref = dynamic_cast<CDB_MultiString*>(Project().Get(QStringLiteral("PROJECT_REF")).MP))
            ref->SetString(0, name);
    }
    QString Ref() const
    {
        const auto* ref = dynamic_cast<const CDB_MultiString*>(m_App->GetpTADS()->Get(QStringLiteral("PROJECT_REF")).MP);
        return ref ? ref->GetString(0) : QString();
    }

    // A project module of the scheme under the parent (the network when null).
    CDS_HydroMod* Module(const char* name, const char* scheme, bool module, CTable* parent = nullptr, int pos = 1)
    {
        CTable* network = Project().GetTable(QStringLiteral("PIPING_TAB"));
        const IDPTR s = FollowRef(QLatin1String(scheme), GetCatalogueDatabase());
        auto* m = dynamic_cast<CDS_HydroMod*>(Project().CreateHMForScheme(parent ? parent : network, s.MP, 0, false, !module, 0));
        EXPECT_TRUE(m) << scheme;
        if (!m)
            return nullptr;
        m->SetHMName(QLatin1String(name));
        m->SetModule(module);
        m->SetPos(pos);
        return m;
    }
    // A module with no scheme the catalogue knows.
    CDS_HydroMod* ModuleWithoutScheme(const char* name, CTable* parent, int pos)
    {
        CDS_HydroMod* m = Module(name, "DC_BV", true, parent, pos);
        if (m)
            m->StoreSchemeIDPtr(IDPTR());
        return m;
    }
    // Every project module by name.
    std::map<QString, CDS_HydroMod*> ProjectModules()
    {
        std::map<QString, CDS_HydroMod*> out;
        std::function<void(CTable*)> walk = [&](CTable* t) {
            for (int i = 0; t && i < t->GetChildren().GetCount(); ++i) {
                if (auto* m = dynamic_cast<CDS_HydroMod*>(t->GetChildren().At(i))) {
                    out[m->GetHMName()] = m;
                    walk(m);
                }
            }
        };
        walk(Project().GetTable(QStringLiteral("PIPING_TAB")));
        return out;
    }

    static bool Save(CDataBase& db, const QString& path)
    {
        CBinOStream out;
        if (!db.Write(out))
            return false;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(out.Data()) == out.Size();
    }
    // The project's marked network as an exchange file (as an upload makes it).
    bool ExportProject(const QString& path, const QString& plantName)
    {
        CKelDataStructX x;
        if (!x.CreateTables() || !Project().ExportToInstrumentDB(&x))
            return false;
        static_cast<CDS_PlantX*>(x.Get(QStringLiteral("PLANT_INFO")).MP)->SetString(0, plantName);
        return Save(x, path);
    }
    // MetaFile.kmd listing the plants {name, file name, project identifier}.
    bool WriteMeta(const std::vector<std::array<QString, 3>>& plants)
    {
        CKelMetaData meta;
        if (!meta.Init())
            return false;
        for (const auto& p : plants) {
            IDPTR ref;
            if (!meta.CreateObject(ref, CDS_PlantX::StaticClassName()))
                return false;
            meta.GetpRootTable()->Insert(ref, true);
            auto* plant = static_cast<CDS_PlantX*>(ref.MP);
            plant->SetString(0, p[0]);
            plant->SetFileName(p[1]);
            plant->SetString(2, p[2]);
            plant->m_PlantStats.usModules = 3;
            plant->m_PlantStats.usBalancedModules = 1;
            plant->m_PlantStats.usMeasuredCircuits = 4;
            plant->m_PlantStats.usMeasuredWithState = 2;
        }
        return Save(meta, InstrumentFile(QStringLiteral("MetaFile.kmd")));
    }

    // Through a link that follows the emulator's line: after an unplug and plug the line may get
    // another number, one a test running beside this one has just been given.
    void StartEmulator(const QStringList& options = {})
    {
        ASSERT_TRUE(m_Emulator.Start(Instrument(), QStringList {QStringLiteral("--link"), m_Dir.filePath(QStringLiteral("line"))} + options));
    }
    void ShowWizard()
    {
        m_pWizard = std::make_unique<CDlgWizVantrix>();
        m_pWizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWizard.get()));
    }
    CDlgPanelVantrixStart* Start() const { return m_pWizard->GetStartPanel(); }
    QPushButton* StartButton(int id) const { return qobject_cast<QPushButton*>(Start()->GetDlgItem(id)); }
    QString StartText(int id) const
    {
        auto* l = qobject_cast<QLabel*>(Start()->GetDlgItem(id));
        return l && l->isVisible() ? l->text() : QString();
    }
    // The wizard connected and showing the handheld's version.
    void Connect()
    {
        ShowWizard();
        ASSERT_TRUE(WaitPolled(Start(), [&] { return StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled(); }, 10000));
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // A start-panel button clicked until its panel shows: a click while the poll talks to the
    // instrument is not taken, as for a user.
    bool OpenPanel(int buttonId, int panel)
    {
        return WaitUntil([&] {
            if (m_pWizard->GetCurrentIndex() != panel)
                Click(StartButton(buttonId));
            return m_pWizard->GetCurrentIndex() == panel;
        }, 10000);
    }
    void ClickNext() { Click(m_pWizard->GetNextButton()); }
    bool NextShown() const { return m_pWizard->GetNextButton()->isVisible(); }
    bool BackOnStart(int ms = 15000) const { return WaitUntil([&] { return m_pWizard->GetCurrentIndex() == 0; }, ms); }
    // The check box of a plain check-box tree item.
    static QRect CheckBox(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(tree);
        opt.rect = tree->visualItemRect(item);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    }
    static void ClickAt(QTreeWidget* tree, const QRect& r)
    {
        tree->scrollToItem(tree->itemAt(r.center()));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QStringList Texts(QTreeWidgetItem* parent)
    {
        QStringList out;
        for (int i = 0; i < parent->childCount(); ++i)
            out << parent->child(i)->text(0);
        return out;
    }
    static QStringList Roots(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    QList<int> BoxIds() const
    {
        QList<int> ids;
        for (const SAskedBox& b : m_Boxes)
            ids << b.id;
        return ids;
    }

    // Runs the action once while a transfer shows its progress dialog, that is while the wizard
    // pumps messages in the middle of an instrument operation; m_bActed tells whether it ran.
    void WhileTransferring(std::function<void()> action)
    {
        m_bActed = false;
        m_pWatch = std::make_unique<QTimer>();
        QObject::connect(m_pWatch.get(), &QTimer::timeout, [this, action = std::move(action)] {
            const CDlgProgressBar* d = m_pWizard ? m_pWizard->GetProgressDialog() : nullptr;
            if (m_bActed || !d || !d->isVisible())
                return;
            m_bActed = true;
            action();
        });
        m_pWatch->start(5);
    }

    QTemporaryDir m_Home;
    QByteArray m_OldHome;
    CVantrixEmulator m_Emulator;
    std::unique_ptr<CDlgWizVantrix> m_pWizard;
    std::map<int, int> m_Answers;
    QString m_strChosenFile;
    std::unique_ptr<QTimer> m_pWatch;
    bool m_bActed = false;
};

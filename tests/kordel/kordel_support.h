#pragma once
// The older instrument's wizard over the application object's databases (a new project, a
// catalogue with the instrument's compatibility record) and the emulated instrument, with
// message boxes answered and recorded. The wizard is shown without its modal loop; the tests
// click its visible buttons and boxes.

#include "app/app_support.h"
#include "helpers/kordelemulator.h"
#include "helpers/testwait.h"

#include "network/module/hydromod.h"
#include "instruments/exchange/loggeddata.h"
#include "instruments/exchange/registerexchange.h"
#include "instruments/kordel/panelkordel1.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/panelkordel3.h"
#include "instruments/kordel/wizardkordel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/dlglistbox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <map>

// A module of the project: in the table, with the position and a valve given by its Kv.
inline CDS_HydroMod* AddModule(CKelDatastruct& project, CTable* table, const QString& name, int pos, bool holdsModules, double kv)
{
    auto* hm = static_cast<CDS_HydroMod*>(MakeObject(project, table, QStringLiteral("CDS_HydroMod"), QString()));
    hm->SetHMName(name);
    hm->SetPos(pos);
    hm->SetModule(holdsModules);
    if (kv > 0) {
        hm->SetVDescrType(CDS_HydroMod::edt_KvCv);
        hm->SetKvCv(kv);
    }
    return hm;
}

// Every title and every value of the list's columns shows whole, by the list's own measures of
// them (its header's and its items'); when they need less than the list's width the columns fill
// it without a sideways scroll bar, and those wider than they need share it by the proportions.
inline void ExpectColumnsWholeAndShared(QTreeWidget* list, const QList<int>& percents)
{
    ASSERT_EQ(list->columnCount(), percents.size());
    int sum = 0, needed = 0;
    QList<int> roomy;
    for (int i = 0; i < list->columnCount(); ++i) {
        const QString title = list->headerItem()->text(i);
        const int need = std::max(list->header()->sectionSizeHint(i), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(i));
        EXPECT_GE(list->columnWidth(i), need) << title.toStdString();
        sum += list->columnWidth(i);
        needed += need;
        if (list->columnWidth(i) > need + 2)
            roomy << i;
    }
    if (needed > list->viewport()->width())
        return;
    EXPECT_EQ(sum, list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int i : roomy) {
        const double perPercent = double(list->columnWidth(roomy.front())) / percents[roomy.front()];
        EXPECT_NEAR(list->columnWidth(i), perPercent * percents[i], 3.0) << list->headerItem()->text(i).toStdString();
    }
}

// The emulator's store made from a fixture of the instrument's two replies as they came on the
// line (plants, a line "@@@@", logged data), each without its header. Empty when it is none.
inline QString StoreFromReplies(const QString& fixture)
{
    QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/") + fixture);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList replies = QString::fromLatin1(f.readAll()).remove(u'\r').split(QStringLiteral("\n@@@@\n"));
    if (replies.size() != 2)
        return QString();
    // The header ends at the first empty line.
    const auto body = [](const QString& reply) { return reply.mid(reply.indexOf(QStringLiteral("\n\n")) + 2); };
    return QStringLiteral("PLANTS\n") + body(replies[0]) + QStringLiteral("LOGS\n") + body(replies[1]);
}

class KordelWizardTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        m_Boxes.clear();
        m_Answers.clear();
        RegisterExchangeClasses();
        ASSERT_TRUE(Project().Init());
        m_App->SetMessageBoxAnswerer([this](int id, int type, const QString& text) {
            m_Boxes.push_back({id, type, text});
            const auto it = m_Answers.find(id);
            return it != m_Answers.end() ? it->second : DefaultButtonAnswer(type);
        });
    }
    void TearDown() override
    {
        m_pWizard.reset();
        m_pEmulator.reset();
        qunsetenv("TARVELLO_KORDEL_PORTS");
        AppDataTest::TearDown();
    }

    CKelDatastruct& Project() { return *m_App->GetpTADS(); }
    // The catalogue's compatibility record; absent when level is null.
    void Compatibility(const char* level, const char* edition)
    {
        auto* record = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("VERSION_INFO_TAB")),
                                                                QStringLiteral("CDB_MultiString"), QStringLiteral("KORDEL_COMPATIBIL")));
        record->SetString(0, QLatin1String(level));
        record->SetString(1, QLatin1String(edition));
    }
    // A copy of the fixture store (two plants, three loggings) in the folder.
    static QString FixtureStore(const QTemporaryDir& dir)
    {
        const QString store = dir.filePath(QStringLiteral("store"));
        QFile::remove(store);
        return QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store) ? store : QString();
    }
    // The catalogue's record "1" "STD" and the emulator on a copy of the fixture store.
    void StartOnFixtureStore(const QTemporaryDir& dir)
    {
        Compatibility("1", "STD");
        const QString store = FixtureStore(dir);
        ASSERT_FALSE(store.isEmpty());
        StartEmulator({QStringLiteral("--store"), store});
    }
    void StartEmulator(QStringList arguments = {})
    {
        m_pEmulator = std::make_unique<CKordelEmulator>(arguments);
        ASSERT_TRUE(m_pEmulator->IsRunning());
    }
    void Open()
    {
        m_pWizard = std::make_unique<CWizardKordel>(&Project());
        // Long enough for an emulator that a loaded machine schedules late; no test waits it out.
        m_pWizard->Link().m_iReplyTimeoutMs = 1500;
        m_pWizard->show();
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        // A check box takes clicks on its box and text only: click its box.
        const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(8, button->height() / 2) : button->rect().center());
        Settle();
    }
    void Next() { Click(m_pWizard->GetNextButton()); }
    template<class T> T* Control(QWidget* panel, int id) const
    {
        for (T* w : panel->findChildren<T*>()) {
            if (w->property("controlId").toInt() == id)
                return w;
        }
        return nullptr;
    }
    QCheckBox* Job(int i) { return Control<QCheckBox>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_SENDPROJECT + i); }
    QString Status() { return Control<QPlainTextEdit>(m_pWizard->GetPanel3(), CPanelKordel3::IDC_STATUS)->toPlainText(); }
    // Panel 2 reached from panel 1 with "Automatic", then the jobs ticked and Next.
    void RunJobs(std::initializer_list<int> jobs)
    {
        Next();
        ASSERT_EQ(m_pWizard->GetCurrentIndex(), 1);
        for (int job : jobs)
            Click(Job(job));
        Next();
        ASSERT_EQ(m_pWizard->GetCurrentIndex(), 2);
    }
    bool WaitCompleted()
    {
        return WaitUntil([this] { return Status().startsWith(QStringLiteral("All selected operations")) || !m_pWizard->isVisible(); },
                         20000);
    }

    std::map<int, int> m_Answers;
    std::unique_ptr<CKordelEmulator> m_pEmulator;
    std::unique_ptr<CWizardKordel> m_pWizard;
};

#pragma once
// Helpers of the search-and-replace tests: the shipped catalogue and pipe series under a new
// project with the program's English texts; a small network whose root module counts its
// computations; the dialog opened and shown as the ribbon command does, its tree items clicked at
// their rectangles, combos moved by keys, buttons found by their text, and the "Replace" window
// answered from inside its modal run.

#include "network/network_support.h"

#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/compute/kinds.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/hmtreelistctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

namespace searchreplace_test {

// A module that counts the whole-branch computations it is asked for.
class ComputeCountingHM : public CDS_HydroMod {
public:
    ComputeCountingHM(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) {}
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new ComputeCountingHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("ComputeCountingHM"); }
    void ComputeAll() override
    {
        ++computations;
        CDS_HydroMod::ComputeAll();
    }
    int computations = 0;
};

// Counts message 2863.
class RefreshSpy : public QWidget {
public:
    bool event(QEvent* e) override
    {
        const CWindowMessage* m = AsWindowMessage(e);
        if (m && m->Message() == WM_USER_PROJTREEREFRESH) {
            ++refreshes;
            return true;
        }
        return QWidget::event(e);
    }
    int refreshes = 0;
};

class SearchReplaceTest : public network_test::ShippedPipeNetwork {
protected:
    void SetUp() override
    {
        ShippedPipeNetwork::SetUp();
        CClassFactory::Instance().Register(QStringLiteral("ComputeCountingHM"), &ComputeCountingHM::NewObject);
        LoadProgramTexts();
        m_Project.SetHMCalcMode(true);
    }
    void TearDown() override
    {
        m_pDialog.reset();
        ShippedPipeNetwork::TearDown();
    }

    // A module or circuit of the class under the parent, named, with a distribution pipe and
    // (for circuits) a circuit pipe of the pipe.
    CDS_HydroMod* Make(CTable* parent, int pos, const char* name, bool module, const char* pipe,
                       const char* cls = "CDS_HydroMod")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        hm->CreatePipes(false, ePipeDistS | (module ? 0 : ePipePrim));
        hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef(pipe), false);
        if (CPipes* circuit = hm->GetpCircuitPipe())
            circuit->SetIDPtr(PipeRef(pipe), false);
        if (!module && QLatin1String(cls) == QLatin1String("CDS_HydroMod")) {
            // A direct circuit of 200 l/h and 5 kPa, so that the computation sizes its pipes.
            hm->SetSchemeIDPtr(Ref("DC_BV"), true);
            if (!hm->GetpTermUnit())
                hm->CreateTermUnit();
            hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
            hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
        }
        hm->SetInitialized(true);
        return hm;
    }
    void ClickCheck(QAbstractButton* box)
    {
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // An injection circuit with its secondary design temperatures (degC).
    CDS_HmInj* Injection(CTable* parent, int pos, const char* name, double supply, double ret)
    {
        auto* inj = dynamic_cast<CDS_HmInj*>(Make(parent, pos, name, false, "STEEL_GEN_20", "CDS_Hm3WInj"));
        if (inj) {
            inj->SetSchemeIDPtr(Ref("3WINJ_MIX"), true);
            inj->SetSecSupplyTemp(supply);
            inj->SetSecReturnTemp(ret);
        }
        return inj;
    }
    // The root module "Net" (counting its computations) with the module "A" holding C1 and C2
    // and the module "B" holding C3; pipes as named.
    void PipeNetwork(const char* a = "STEEL_GEN_20", const char* c1 = "STEEL_GEN_20", const char* c2 = "STEEL_GEN_25",
                     const char* b = "STEEL_GEN_20", const char* c3 = "PEX_S5_20")
    {
        m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, a, "ComputeCountingHM"));
        m_pA = Make(m_pRoot, 1, "A", true, a);
        m_pC1 = Make(m_pA, 1, "C1", false, c1);
        m_pC2 = Make(m_pA, 2, "C2", false, c2);
        m_pB = Make(m_pRoot, 2, "B", true, b);
        m_pC3 = Make(m_pB, 1, "C3", false, c3);
    }

    CDlgSearchReplace* Open(int scope)
    {
        m_pDialog = std::make_unique<CDlgSearchReplace>(scope);
        m_pDialog->SetRefreshTarget(&m_Refresh);
        m_pDialog->show();
        QApplication::processEvents();
        return m_pDialog.get();
    }
    CHMTreeListCtrl* Tree() const { return m_pDialog->GetTree(); }
    QTreeWidgetItem* Item(const QString& name) const
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            if ((*it)->text(0) == name || (*it)->text(0).startsWith(name + QStringLiteral(" - ")))
                return *it;
        return nullptr;
    }
    int State(const QString& name) const { return CDlgSearchReplace::GetState(Item(name)); }
    void ClickItem(const QString& name)
    {
        QTreeWidgetItem* item = Item(name);
        ASSERT_TRUE(item) << qPrintable(name);
        Tree()->scrollToItem(item);
        const QRect rect = Tree()->visualItemRect(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The dialog's (or the open pop-up's) button with the text.
    static QPushButton* Button(QWidget* in, const QString& text)
    {
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }
    void Click(QWidget* in, const QString& text)
    {
        QPushButton* b = Button(in, text);
        ASSERT_TRUE(b) << qPrintable(text);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Moves the combo with the control id to the entry with the text by keys.
    void Choose(QWidget* page, int controlId, const QString& text)
    {
        QComboBox* combo = nullptr;
        for (QComboBox* c : page->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == controlId)
                combo = c;
        ASSERT_TRUE(combo);
        const int wanted = combo->findText(text);
        ASSERT_GE(wanted, 0) << qPrintable(text);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), wanted);
    }
    static QStringList Entries(QWidget* page, int controlId)
    {
        QStringList out;
        for (QComboBox* c : page->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == controlId)
                for (int i = 0; i < c->count(); ++i)
                    out << c->itemText(i);
        return out;
    }
    static QComboBox* Combo(QWidget* page, int controlId)
    {
        for (QComboBox* c : page->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == controlId)
                return c;
        return nullptr;
    }
    // Clicks Start and runs act inside the "Replace" window's modal run; the texts it showed
    // first are kept.
    void StartAndAnswer(const std::function<void(CDlgReplacePopup&)>& act)
    {
        bool ran = false;
        QTimer::singleShot(0, m_pDialog.get(), [&] {
            auto* popup = qobject_cast<CDlgReplacePopup*>(QApplication::activeModalWidget());
            ASSERT_TRUE(popup);
            ran = true;
            m_FirstItem = popup->GetItemLabel()->text();
            act(*popup);
            if (QApplication::activeModalWidget() == popup)
                popup->reject();
        });
        QTest::mouseClick(m_pDialog->GetStartButton(), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    RefreshSpy m_Refresh;
    std::unique_ptr<CDlgSearchReplace> m_pDialog;
    ComputeCountingHM* m_pRoot = nullptr;
    CDS_HydroMod *m_pA = nullptr, *m_pB = nullptr, *m_pC1 = nullptr, *m_pC2 = nullptr, *m_pC3 = nullptr;
    QString m_FirstItem;
};

} // namespace searchreplace_test

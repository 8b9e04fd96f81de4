// The separator and air-vent dialog on the shipped catalogue: the criteria cascade, Suggest and
// its search widened to the type, the remembered criteria, and storing and editing a separator.
#include "separator_support.h"

#include "project/indselparameter.h"

namespace {

// The names SelectSeparator gives for the flow (m3/s) over the catalogue list of the four IDs.
QStringList SeparatorNames(CKelDatabase& db, const CWaterChar* wc, CTable* series, const QStringList& IDs, double q)
{
    CSortedList candidates;
    db.GetSepList(&candidates, IDs[0], IDs[1], IDs[2], IDs[3], 1, 0, INT_MAX, 0);
    CSelectSeparatorList list(wc, 1);
    list.SelectPipes(series, nullptr, q);
    bool flagA = false, best = false;
    list.SelectSeparator(&candidates, flagA, q, best);
    QStringList names;
    for (const auto& [key, s] : list.GetSelected())
        if (auto* p = dynamic_cast<CDB_Product*>(s->GetIDPtr().MP))
            names.append(p->GetName());
    return names;
}

} // namespace

TEST_F(SeparatorTest, ATypeChangeRefillsEveryLevelBelowOnItsFirstItemAndClearsTheView)
{
    int singles = 0;
    for (const QString& type : ItemIDs(m_pKind->GetpComboType())) {
        SCOPED_TRACE(type.toStdString());
        // Results of every type shown, then the change.
        ChooseID(m_pKind->GetpComboType(), QString());
        ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
        const int resets = m_pKindView->resets;
        ChooseID(m_pKind->GetpComboType(), type);
        EXPECT_GT(m_pKindView->resets, resets);
        EXPECT_TRUE(m_pKindView->GetNames().isEmpty());
        // Each level filtered by the first item above it: the all-entries item, or the only one.
        CSortedList families, connections, versions;
        DB().GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::Separator, .type = type, .context = 1});
        const QString family = families.GetCount() == 1 ? ListIDs(families).front() : QString();
        DB().GetChoiceList(&connections, EChoiceLevel::Connect, {.kind = EProductKind::Separator, .type = type, .family = family, .context = 1});
        const QString connect = connections.GetCount() == 1 ? ListIDs(connections).front() : QString();
        DB().GetChoiceList(&versions, EChoiceLevel::Version,
                           {.kind = EProductKind::Separator, .type = type, .family = family, .connect = connect, .context = 1});
        const std::pair<QComboBox*, CSortedList*> levels[] = {{m_pKind->GetpComboFamily(), &families},
                                                              {m_pKind->GetpComboConnect(), &connections},
                                                              {m_pKind->GetpComboVersion(), &versions}};
        for (auto [combo, list] : levels) {
            EXPECT_EQ(ItemIDs(combo), Expected(*list));
            EXPECT_EQ(combo->currentIndex(), 0);
            // A single entry shows alone and cannot be changed.
            EXPECT_EQ(combo->isEnabled(), list->GetCount() > 1);
            singles += list->GetCount() == 1;
        }
    }
    EXPECT_GT(singles, 0);
}

TEST_F(SeparatorTest, SuggestWithoutAProductSaysWhy)
{
    NoDevAnswerer<CDlgNoDevSeparatorFound> none;
    struct Case {
        const char* flow; // m3/h
        int message;
    };
    // No separator of the catalogue takes 1000 m3/h.
    const Case cases[] = {{"0", 21589}, {"1000", 22030}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        m_Boxes.clear();
        none.Arm();
        EXPECT_TRUE(KindSuggestFor(QString::fromLatin1(c.flow)).isEmpty());
        EXPECT_EQ(AskedIds(), QList<int>{c.message});
        QCoreApplication::processEvents();
        EXPECT_EQ(none.seen, 0);
    }
}

TEST_F(SeparatorTest, AFamilyWithoutProductAtTheFlowOffersTheTypesAndAcceptingFillsTheView)
{
    const CWaterChar* wc = ProjectFluid()->GetpWC();
    // A type with a family that has nothing at a flow where the type has something.
    QString type, family;
    double flow = 0; // m3/h
    for (const QString& t : ItemIDs(m_pKind->GetpComboType())) {
        CSortedList families;
        DB().GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::Separator, .type = t, .context = 1});
        for (const QString& f : ListIDs(families))
            for (double q : {0.05, 0.2, 2.0, 8.0, 20.0, 40.0, 80.0, 150.0})
                if (type.isEmpty() && !t.isEmpty()
                    && SeparatorNames(DB(), wc, PipeSeries(), {t, f, {}, {}}, q / 3600.0).isEmpty()
                    && !SeparatorNames(DB(), wc, PipeSeries(), {t, {}, {}, {}}, q / 3600.0).isEmpty()
                    && families.GetCount() > 1)
                    type = t, family = f, flow = q;
    }
    ASSERT_FALSE(type.isEmpty());
    ChooseID(m_pKind->GetpComboType(), type);
    ChooseID(m_pKind->GetpComboFamily(), family);
    NoDevAnswerer<CDlgNoDevSeparatorFound> accept;
    QStringList taken;
    accept.script = [&taken, &family](CDlgNoDevSeparatorFound& dlg) {
        EXPECT_FALSE(ItemIDs(dlg.GetpComboFamily()).contains(family));
        QComboBox* families = dlg.GetpComboFamily();
        families->setCurrentIndex(families->count() - 1);
        emit families->activated(families->count() - 1);
        for (QComboBox* c : {static_cast<QComboBox*>(dlg.GetpComboType()), families,
                             static_cast<QComboBox*>(dlg.GetpComboConnect()),
                             static_cast<QComboBox*>(dlg.GetpComboVersion())})
            taken.append(ItemIDs(c)[c->currentIndex()]);
        return true;
    };
    accept.Arm();
    const QStringList shown = KindSuggestFor(QString::number(flow));
    EXPECT_EQ(accept.seen, 1);
    ASSERT_EQ(taken.size(), 4);
    const QComboBox* combos[] = {m_pKind->GetpComboType(), m_pKind->GetpComboFamily(), m_pKind->GetpComboConnect(),
                                 m_pKind->GetpComboVersion()};
    for (int i = 0; i < 4; ++i) {
        if (!taken[i].isEmpty()) {
            EXPECT_EQ(ItemIDs(combos[i])[combos[i]->currentIndex()], taken[i]) << i;
        }
    }
    EXPECT_EQ(m_pKind->GetFamilyID(), taken[1]);
    // The view shows the widened candidates, those of the type.
    EXPECT_EQ(shown, SeparatorNames(DB(), wc, PipeSeries(), {type, {}, {}, {}}, flow / 3600.0));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(SeparatorTest, ANewDocumentRestoresTheCriteriaOnlyWhileSeparatorsAreOffered)
{
    const QStringList types = ItemIDs(m_pKind->GetpComboType());
    ASSERT_GT(types.size(), 2);
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    p->m_SeparatorTypeID = types[2];
    ChooseID(m_pKind->GetpComboType(), types[1]);
    m_App->SetAirVSepUsed(false);
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pKind->GetTypeID(), types[1]);
    m_App->SetAirVSepUsed(true);
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pKind->GetTypeID(), types[2]);
}

TEST_F(SeparatorTest, ARememberedFamilyNoLongerOfferedLeavesTheLowerListsToTheFamilyShown)
{
    // A family of another type than the remembered one.
    const QStringList types = ItemIDs(m_pKind->GetpComboType());
    QString type, stranger;
    for (const QString& t : types)
        for (const QString& other : types) {
            CSortedList families, connections;
            DB().GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::Separator, .type = other, .context = 1});
            if (t.isEmpty() || other.isEmpty() || t == other || families.GetCount() == 0)
                continue;
            const QString f = ListIDs(families).front();
            DB().GetChoiceList(&connections, EChoiceLevel::Connect, {.kind = EProductKind::Separator, .type = t, .family = f, .context = 1});
            if (type.isEmpty() && connections.GetCount() == 0)
                type = t, stranger = f;
        }
    ASSERT_FALSE(type.isEmpty());
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    p->m_SeparatorTypeID = type;
    p->m_SeparatorFamilyID = stranger;
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    ASSERT_EQ(m_pKind->GetTypeID(), type);
    EXPECT_EQ(m_pKind->GetpComboFamily()->currentIndex(), 0);
    const QString shown = ItemIDs(m_pKind->GetpComboFamily()).front();
    EXPECT_EQ(m_pKind->GetFamilyID(), shown);
    CSortedList connections;
    DB().GetChoiceList(&connections, EChoiceLevel::Connect, {.kind = EProductKind::Separator, .type = type, .family = shown, .context = 1});
    ASSERT_GT(connections.GetCount(), 0);
    EXPECT_EQ(ItemIDs(m_pKind->GetpComboConnect()), Expected(connections));
}

TEST_F(SeparatorTest, TheDialogFitsTheSelectionPaneWithItsCriteriaFilled)
{
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    EXPECT_LE(m_pKind->minimumSizeHint().width(), m_pTab->width());
}

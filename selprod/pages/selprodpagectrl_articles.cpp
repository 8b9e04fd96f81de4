// What the control products page feeds into the order list: the stored selections (a control
// set priced once, or the valve with its connection pieces and its actuator), the network's
// control valves and the directly selected actuators.

#include "selprod/pages/selprodpagectrl.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "selprod/articles/articlegroup.h"

namespace {

// Appended to a set's name in the article description, for stored selections and network valves
// alike.
constexpr int kArtIdsSet = 22870;
constexpr int kArtIdsFc = 22997;

QString CtrlArtText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

// Builds the order text as four fields joined by "; ": name, coefficient, version and connection.
// A missing coefficient stays as an empty field, so the text then shows two separators in a row
// and the other fields keep their position.
QString CSelProdPageCtrl::ValveArticleDescription(const CDB_ControlValve* valve)
{
    QString coefficient;
    // A PI valve is described by its Fc and does not fall back to Kvs. The class test must come
    // before the static_cast, which checks nothing itself. In both branches -1 stands for no
    // value.
    if (valve->IsClass(QStringLiteral("CDB_PIControlValve"))) {
        const double fc = static_cast<const CDB_PIControlValve*>(valve)->GetFc();
        if (fc != -1)
            coefficient = CtrlArtText(kArtIdsFc) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, fc, false);
    } else if (valve->GetKvs() != -1) {
        coefficient = GetKvsLabel() + QStringLiteral(" = ") + PhysText(PHYS_VALVCOEFF, valve->GetKvs(), false);
    }
    const QString connection = valve->GetConnect();
    // Only what follows the first slash is kept: "A/B/C" gives "B/C", and a text without a slash
    // is kept whole.
    const qsizetype slash = connection.indexOf(u'/');
    return valve->GetName() + QStringLiteral("; ") + coefficient + QStringLiteral("; ") + valve->GetVersion() +
           QStringLiteral("; ") + (slash < 0 ? connection : connection.mid(slash + 1));
}

// The selection does not influence the text, so stored and network valves are described alike.
QString CSelProdPageCtrl::StoredValveDescription(const CDB_ControlValve* valve, const CDS_SSelCtrl* selection) const
{
    (void)selection;
    return ValveArticleDescription(valve);
}

QString CSelProdPageCtrl::NetworkValveDescription(const CDB_ControlValve* valve) const
{
    return ValveArticleDescription(valve);
}

// Fills the main article of a group. The product must not be null, as its ID is read at once. The
// numbers pass through MarkAvailability as local copies before they are stored, so the "-" for an
// empty local number is decided on what that call leaves.
CArticleInfo CSelProdPageCtrl::MainArticle(CData* product, const QString& reference, const QString& local,
                                           const QString& description, double price, int quantity)
{
    CArticleInfo article;
    article.SetID(product->GetID());
    QString number = reference, localNumber = local;
    article.MarkAvailability(product, number, localNumber);
    article.SetArticleNumber(number);
    article.SetLocArtNum(localNumber.isEmpty() ? QStringLiteral("-") : localNumber);
    article.SetDescription(description);
    article.SetPrice(price);
    article.SetQuantity(quantity);
    return article;
}

// Turns one stored selection into article groups. A package gives one group headed by the set;
// otherwise the valve heads its own group, followed by its connection pieces and the actuator's
// group. Nothing is added without a group list, a control valve, selection infos and a positive
// quantity.
void CSelProdPageCtrl::AddSSelArticles(CDS_SSelCtrl* selection)
{
    auto* valve = selection ? dynamic_cast<CDB_ControlValve*>(selection->GetProductIDPtr().MP) : nullptr;
    if (!GetArticleGroupList() || !valve || !selection->GetpSelInfos())
        return;
    const int quantity = selection->GetpSelInfos()->GetQuantity();
    if (quantity <= 0)
        return;
    CArticleGroup group;
    if (selection->IsSelectedAsAPackage(true)) {
        // The static_cast and the use of set right after it depend on IsSelectedAsAPackage(true)
        // answering true only when this reference holds a set.
        auto* set = static_cast<CDB_Set*>(selection->GetActrSetIDPtr().MP);
        const QString reference = set->GetReference();
        const CArticleInfo main = MainArticle(set, reference, LocalArticleNumber(reference).trimmed(),
                                                  set->GetNameCopy() + u' ' + CtrlArtText(kArtIdsSet), ArticlePrice(reference), quantity);
        CArticleContainer* container = group.AddArticle(&main, false);
        AddAccessoryListArticles(selection->GetAccessoryList(), container, quantity, true, 1);
        // The actuator's accessories that the set does not already include.
        auto* setTable = dynamic_cast<CTable*>(set->GetAccessoryTableIDPtr().MP);
        CAccessoryList outside;
        // Walked on a copy, because GetFirst and GetNext keep their position in the list itself.
        // An entry of category -1 marks the end.
        CAccessoryList actuatorList = selection->GetActrAccessoryList();
        // An accessory is left out only if its owners include the set's table. Without a table, or
        // when the entry does not resolve, it is passed on with its ByPair flag intact.
        for (auto item = actuatorList.GetFirst(); item.Category != -1; item = actuatorList.GetNext())
            if (!setTable || !item.IDPtr.MP || !item.IDPtr.MP->GetOwners().contains(setTable->GetID()))
                outside.AddEntry(0, {item.IDPtr, 0, item.ByPair, item.Distributed});
        AddAccessoryListArticles(outside, container, quantity, true, 1);
        AddArticleGroup(&group);
        return;
    }
    const QString reference = valve->GetReference();
    const CArticleInfo main = MainArticle(valve, reference, LocalArticleNumber(reference).trimmed(),
                                              StoredValveDescription(valve, selection), ArticlePrice(reference), quantity);
    CArticleContainer* container = group.AddArticle(&main, false);
    AddAccessoryListArticles(selection->GetAccessoryList(), container, quantity, false, 1);
    AddArticleGroup(&group);
    // A package has returned above, so connection pieces and a separate actuator are ordered only
    // for a valve selected outside a set.
    if (valve->HasConnTab()) {
        AddConnectionPieceArticle(valve, quantity, true);
        AddConnectionPieceArticle(valve, quantity, false);
    }
    if (auto* actuator = dynamic_cast<CDB_Actuator*>(selection->GetActuatorIDPtr().MP))
        AddSSelActuatorArticles(actuator, selection->GetActrAccessoryList(), quantity, false);
}

// Both lists use quantity 1, since a network valve counts as one piece. The caller's category goes
// with the ruled accessories: 2 for a set, 0 for a single valve. The adapter needs no rules and
// goes into its own list with category 1.
void CSelProdPageCtrl::AddNetworkAccessoryArticles(CArticleContainer* container, const std::vector<IDPTR>& accessories,
                                                   int category, const CDB_RuledTableBase* rules, const IDPTR& adapter, bool inSet)
{
    // The accessories are listed through their rule table (none without one), the adapter always.
    if (rules && !accessories.empty()) {
        CAccessoryList list;
        for (const IDPTR& ref : accessories)
            if (ref.MP)
                list.Add(ref, category, rules);
        AddAccessoryListArticles(list, container, 1, inSet, 1);
    }
    if (adapter.MP) {
        CAccessoryList list;
        list.Add(adapter, 1);
        AddAccessoryListArticles(list, container, 1, inSet, 1);
    }
}

// Orders one network valve in the same shape as AddSSelArticles: a set as one group, or valve,
// connection pieces and actuator. The quantity is fixed at 1, and the accessories are read from
// the cv by index.
void CSelProdPageCtrl::AddNetworkValveArticles(CDS_HydroMod::CCv* cv)
{
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!GetArticleGroupList() || !valve)
        return;
    CArticleGroup group;
    // A set that is not found orders the valve and its actuator as the rows list them.
    if (CDB_Set* set = NetworkSet(cv)) {
        const QString reference = set->GetReference();
        const CArticleInfo main = MainArticle(set, reference, LocalArticleNumber(reference).trimmed(),
                                                  set->GetNameCopy() + u' ' + CtrlArtText(kArtIdsSet), ArticlePrice(reference), 1);
        CArticleContainer* container = group.AddArticle(&main, false);
        std::vector<IDPTR> accessories;
        for (int i = 0; i < cv->GetSetAccessoryCount(); ++i)
            accessories.push_back(cv->GetSetAccessoryIDPtr(i));
        AddNetworkAccessoryArticles(container, accessories, 2, dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP),
                                    cv->GetAdapterIDPtr(), true);
        AddArticleGroup(&group);
        return;
    }
    const QString reference = valve->GetReference();
    const CArticleInfo main = MainArticle(valve, reference, LocalArticleNumber(reference).trimmed(),
                                              NetworkValveDescription(valve), ArticlePrice(reference), 1);
    CArticleContainer* container = group.AddArticle(&main, false);
    std::vector<IDPTR> accessories;
    for (int i = 0; i < cv->GetCvAccessoryCount(); ++i)
        accessories.push_back(cv->GetCvAccessoryIDPtr(i));
    // The adapter is attached to the valve here and is not passed on with the actuator below, so
    // it is not ordered twice.
    AddNetworkAccessoryArticles(container, accessories, 0, dynamic_cast<CDB_RuledTable*>(valve->GetAccessoryGroupIDPtr().MP),
                                cv->GetAdapterIDPtr(), false);
    AddArticleGroup(&group);
    if (valve->HasConnTab()) {
        AddConnectionPieceArticle(valve, 1, true);
        AddConnectionPieceArticle(valve, 1, false);
    }
    if (auto* actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP)) {
        // Without a rule table the actuator's accessories are still passed on, but none counts as
        // a pair. The valve's own accessories, in contrast, are dropped when their table is
        // missing.
        auto* actuatorRules = dynamic_cast<CDB_RuledTableBase*>(actuator->GetActAccessGroupIDPtr().MP);
        std::vector<std::pair<IDPTR, bool>> accessories;
        for (int i = 0; i < cv->GetActrAccessoryCount(); ++i)
            if (IDPTR ref = cv->GetActrAccessoryIDPtr(i); ref.MP)
                accessories.emplace_back(ref, actuatorRules && actuatorRules->IsByPair(ref));
        AddActuatorArticles(actuator, accessories, 1, false);
    }
}

// Accepts only an electro actuator; the cast also turns away a null pointer. Another kind of
// actuator in a stored selection therefore adds no article, while AddActuatorArticles takes any
// CDB_Actuator.
void CSelProdPageCtrl::AddSSelActuatorArticles(CDB_Actuator* actuator, CAccessoryList& list, int quantity, bool inSet)
{
    if (!GetArticleGroupList() || !dynamic_cast<CDB_ElectroActuator*>(actuator) || quantity <= 0)
        return;
    const QString reference = actuator->GetReference();
    const CArticleInfo main = MainArticle(actuator, reference, LocalArticleNumber(reference).trimmed(),
                                              ActuatorArticleDescription(actuator), ArticlePrice(reference), quantity);
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(&main, false);
    AddAccessoryListArticles(list, container, quantity, inSet, 1);
    AddArticleGroup(&group);
}

// Counterpart of AddSSelActuatorArticles for accessories given as pairs of reference and by-pair
// flag, the form AddNetworkValveArticles builds. The actuator opens a group of its own and is not
// nested under the valve.
void CSelProdPageCtrl::AddActuatorArticles(CDB_Actuator* actuator, const std::vector<std::pair<IDPTR, bool>>& accessories,
                                           int quantity, bool inSet)
{
    if (!GetArticleGroupList() || !actuator || quantity <= 0)
        return;
    const QString reference = actuator->GetReference();
    const CArticleInfo main = MainArticle(actuator, reference, LocalArticleNumber(reference).trimmed(),
                                              ActuatorArticleDescription(actuator), ArticlePrice(reference), quantity);
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(&main, false);
    AddAccessoryVectorArticles(accessories, container, quantity, inSet, 1);
    AddArticleGroup(&group);
}

// What the pages feed into the pane's order list while they fill their grids: a product, a
// stored selection with its accessories, connection pieces, accessories.

#include "selprod/pages/selprodpagebase.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "selprod/articles/articlegroup.h"

namespace {

// Turns products, stored selections and accessories into article groups and passes them to
// m_pArticles, the order list; without that list nothing is added. A product or selection goes in
// as one group, followed by separate groups for its connection pieces. Accessories from a list or
// a vector are first brought to one entry form, then AddAccessoryEntries settles quantity and
// place, and AddAccessoryArticle builds the line. Each group is a local object that ends with its
// method, so it must be complete before AddArticleGroup is called. The functions at the end only
// compose description texts for actuators.
constexpr int kIdsConnectionPiece = 22291;
constexpr int kIdsActuatingTorque = 22866;
constexpr int kIdsActuatingForce = 22867;
constexpr int kIdsPowerSupply = 22865;
constexpr int kIdsSettingRange = 23425;
constexpr int kIdsHysteresis = 23427;
constexpr int kIdsCapillary = 23428;
constexpr int kIdsFrost = 23430;

QString ArticleText(int id) { return AppServices().LoadLocalizedString(id); }

// " : value" or " : - " when not given.
QString HeadValue(bool given, const QString& value) { return given ? QStringLiteral(" : ") + value : QStringLiteral(" : - "); }

} // namespace

void CSelProdPageBase::AddArticleGroup(const CArticleGroup* group)
{
    if (m_pArticles)
        m_pArticles->AddArticleGroup(group);
}

bool CSelProdPageBase::FindOrMergeArticleGroup(const CArticleGroup* group, bool merge)
{
    // Without an order list the answer is false, the same as when the list itself reports false.
    return m_pArticles && m_pArticles->FindOrMergeArticleGroup(group, merge);
}

void CSelProdPageBase::AddProductArticles(CData* product, int quantity)
{
    // The cast yields null for a null product as well as for another type, so one test covers
    // both.
    auto* kel = dynamic_cast<CDB_KelProduct*>(product);
    if (!m_pArticles || !kel)
        return;
    CArticleGroup group;
    group.AddArticle(kel, quantity, false);
    AddArticleGroup(&group);
    if (kel->HasConnTab()) {
        // Both pieces get the full product quantity; one that cannot be found is skipped inside
        // the call without affecting the other.
        AddConnectionPieceArticle(kel, quantity, true);
        AddConnectionPieceArticle(kel, quantity, false);
    }
}

void CSelProdPageBase::AddSelectionArticles(CDS_SSel* selection)
{
    auto* kel = selection ? dynamic_cast<CDB_KelProduct*>(selection->GetProductIDPtr().MP) : nullptr;
    if (!m_pArticles || !kel)
        return;
    // Without selection infos the quantity is 0: the product still goes into the group with 0, but
    // its accessories are left out, as the list method returns early for quantities below 1.
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(kel, quantity, false);
    // Runs before the group is handed on, so that the product arrives with its sub-articles.
    // Accessories that stand alone are sent from inside this call and so reach the list ahead of
    // the product. The count of 1 means a distributed accessory is not multiplied.
    AddAccessoryListArticles(selection->GetAccessoryList(), container, quantity, false, 1);
    AddArticleGroup(&group);
    if (kel->HasConnTab()) {
        AddConnectionPieceArticle(kel, quantity, true);
        AddConnectionPieceArticle(kel, quantity, false);
    }
}

void CSelProdPageBase::AddConnectionPieceArticle(CData* product, int quantity, bool first)
{
    auto* kel = dynamic_cast<CDB_KelProduct*>(product);
    if (!m_pArticles || !kel)
        return;
    const QString ID = first ? kel->GetConnectID() : kel->GetConn2ID();
    CDataBase* db = kel->GetDB();
    // An empty ID, a product without a database and a record of another type all end as null, and
    // no line is added.
    auto* piece = ID.isEmpty() || !db ? nullptr : dynamic_cast<CDB_KelProduct*>(db->Get(ID).MP);
    if (!piece)
        return;
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(piece, quantity, false);
    if (!container)
        return;
    // Replaces the description with the piece's own label, connection and size; the container was
    // tested above because the main article is reached through it.
    container->GetMainArticle().SetDescription(AppServices().LoadLocalizedString(kIdsConnectionPiece) +
                                               QStringLiteral(": ") + piece->GetConnect() + QStringLiteral(", ") +
                                               piece->GetSize());
    AddArticleGroup(&group);
}

void CSelProdPageBase::AddAccessoryArticle(CData* accessory, CArticleContainer* container, int quantity, bool inSet)
{
    auto* acc = dynamic_cast<CDB_Accessory*>(accessory);
    if (!m_pArticles || !acc)
        return;
    auto article = std::make_unique<CArticleInfo>();
    article->SetID(acc->GetID());
    article->SetDescription(acc->GetName() + QStringLiteral("; ") + acc->GetDescription());
    QString number, local;
    // inSet counts only together with a container; an accessory that stands alone gets its number
    // and price even when inSet is true.
    if (container && inSet) {
        // Part of a set article: no line price of its own.
        number = local = QStringLiteral("-");
    } else {
        number = acc->GetReference();
        local = LocalArticleNumber(number);
        article->SetPrice(ArticlePriceOf(number));
    }
    article->SetQuantity(quantity);
    // Gets the local number as looked up, possibly empty; the dash for an empty one is put in only
    // for display below.
    article->MarkAvailability(acc, number, local);
    article->SetArticleNumber(number);
    article->SetLocArtNum(local.isEmpty() ? QStringLiteral("-") : local);
    if (container) {
        // release() ends the ownership here, so from now on the container is answerable for the
        // article.
        container->AddSubArticle(article.release());
        return;
    }
    CArticleGroup group;
    // The article stays owned by this method and is freed only at its end, after the group has
    // been handed on.
    group.AddArticle(article.get(), false);
    AddArticleGroup(&group);
}

void CSelProdPageBase::AddAccessoryListArticles(CAccessoryList& list, CArticleContainer* container, int quantity,
                                                bool inSet, int distributedCount)
{
    // A missing container stops the whole list, including accessories that would have become
    // groups of their own.
    if (list.GetCount() == 0 || !container || quantity <= 0)
        return;
    std::vector<SAccessoryEntry> entries;
    // Category -1 marks the end of the walk. The list keeps the position itself, so the entries
    // are copied out before any of them is processed.
    for (auto item = list.GetFirst(-1); item.Category != -1; item = list.GetNext(-1))
        entries.push_back({item.IDPtr, item.Category, item.ByPair, item.Distributed});
    AddAccessoryEntries(entries, container, quantity, inSet, distributedCount);
}

void CSelProdPageBase::AddAccessoryVectorArticles(const std::vector<std::pair<IDPTR, bool>>& accessories,
                                                  CArticleContainer* container, int quantity, bool inSet,
                                                  int distributedCount)
{
    if (accessories.empty() || !container || quantity <= 0)
        return;
    std::vector<SAccessoryEntry> entries;
    // With category 0 only IsAttached decides the place, and with the distributed flag off the
    // multiplier is 2 for a pair and otherwise 1.
    for (const auto& [ref, byPair] : accessories)
        entries.push_back({ref, 0, byPair, false});
    AddAccessoryEntries(entries, container, quantity, inSet, distributedCount);
}

void CSelProdPageBase::AddAccessoryEntries(const std::vector<SAccessoryEntry>& entries, CArticleContainer* container,
                                           int quantity, bool inSet, int distributedCount)
{
    for (const SAccessoryEntry& entry : entries) {
        auto* acc = dynamic_cast<CDB_Accessory*>(entry.Accessory.MP);
        if (!acc)
            continue;
        // A pair takes precedence over distribution. With quantity 3 and distributedCount 4, a
        // pair gives 6, a distributed accessory 12 and any other 3.
        const int multiplier = entry.bByPair                                ? 2
                               : entry.bDistributed && distributedCount > 1 ? distributedCount
                                                                            : 1;
        // Attached accessories and those of category 2 become sub-articles; the others are passed
        // a null container, which makes AddAccessoryArticle open a separate group.
        const bool under = acc->IsAttached() || entry.iCategory == 2;
        AddAccessoryArticle(acc, under ? container : nullptr, multiplier * quantity, inSet);
    }
}

CSelProdPageBase::SHeadTexts CSelProdPageBase::HeadTexts(const CDB_ThermostaticActuator* head)
{
    const int lo = head->GetMinSetting(), hi = head->GetMaxSetting();
    const int capillary = head->GetCapillaryLength();
    const double hysteresis = head->GetHysteresis();
    const int frost = head->GetFrostProtection();
    // The range needs both limits to be at least 1: 0 and 28 give " : - ", not half a range. Each
    // text brings its own colon, so callers put it straight after the label.
    return {HeadValue(lo >= 1 && hi >= 1, PhysText(PHYS_TEMP, lo, true) + QStringLiteral(" - ") + PhysText(PHYS_TEMP, hi, true)),
            HeadValue(capillary >= 1, PhysText(PHYS_LENGTH, capillary, true)),
            HeadValue(hysteresis > 0, QString(FormatDouble(hysteresis, 3, 1, true)) + QStringLiteral(" K")),
            HeadValue(frost >= 1, PhysText(PHYS_TEMP, frost, true))};
}

QString CSelProdPageBase::ActuatorArticleDescription(const CDB_Actuator* actuator)
{
    if (const auto* head = dynamic_cast<const CDB_ThermostaticActuator*>(actuator)) {
        const SHeadTexts t = HeadTexts(head);
        return actuator->GetName() + QStringLiteral("; ") + ArticleText(kIdsSettingRange) + t.range + QStringLiteral("; ") +
               ArticleText(kIdsCapillary) + t.capillary + QStringLiteral("; ") + ArticleText(kIdsHysteresis) + t.hysteresis +
               QStringLiteral("; ") + ArticleText(kIdsFrost) + t.frost;
    }
    const auto* electric = dynamic_cast<const CDB_ElectroActuator*>(actuator);
    // An actuator that is neither a thermostatic head nor electric gets an empty description,
    // without even its name.
    if (!electric)
        return QString();
    // Opening type 0 is described by force, every other by torque; label and unit must switch
    // together.
    const bool rotary = electric->GetOpeningType() != 0;
    QString description = actuator->GetName() + QStringLiteral("; ") +
                          ArticleText(rotary ? kIdsActuatingTorque : kIdsActuatingForce) + QStringLiteral(" = ") +
                          PhysText(rotary ? PHYS_TORQUE : PHYS_FORCE, electric->GetMaxForceTorque(0), true) + QStringLiteral("; ");
    // Only the label depends on the type; the power supply text itself is appended in both cases.
    if (rotary)
        description += ArticleText(kIdsPowerSupply) + QStringLiteral(" : ");
    return description + electric->GetPowerSupplyStr();
}

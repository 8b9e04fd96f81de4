/*
 * Builds the article entries of products and collects them in groups, adding up quantities when
 * the same combination is listed again. A CArticleInfo is filled from a product with its number,
 * description and price; a container holds one main article with its attached ones, a group holds
 * containers, and the list holds groups. The list also indexes its groups by the ID of their first
 * main article, which spares FindOrMergeArticleGroup a walk over all of them. Raw pointers handed
 * to Add or AddSubArticle pass into ownership, whereas const arguments are copied.
 */
#include "selprod/articles/articlegroup.h"

#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "selection/keldatabase.h"

namespace {

constexpr int kIdsDeleted = 21701;
constexpr int kIdsNotAvailable = 21702;
constexpr int kIdsPN = 22868;

QString ArticleText(int id) { return AppServices().LoadLocalizedString(id); }

// The text of a referenced string object; empty when it is none.
QString StringOf(const IDPTR& ref)
{
    const auto* text = dynamic_cast<const CDB_String*>(ref.MP);
    return text ? text->GetString() : QString();
}

// "* n *" unless empty or marked already.
void Mark(QString& number)
{
    // Turns "123" into "* 123 *"; the leading star is what tells a marked number, so a second call
    // changes nothing.
    if (!number.isEmpty() && !number.startsWith(u'*'))
        number = QStringLiteral("* ") + number + QStringLiteral(" *");
}

} // namespace

double ArticlePriceOf(const QString& articleNumber)
{
    const CKelDatabase* db = GetpKELDB();
    return db ? db->GetPrice(articleNumber) : 0.0;
}

// ---- CArticleInfo ---------------------------------------------------------------------------

void CArticleInfo::CopyFrom(const CArticleInfo* other)
{
    if (other)
        *this = *other;
}

void CArticleInfo::MarkAvailability(const CData* object, QString& articleNumber, QString& localArticleNumber)
{
    // A null object is neither available nor deleted and so ends up marked as not available.
    m_bAvailable = object && object->IsAvailable(0);
    m_bDeleted = object && object->IsDeleted();
    if (m_bAvailable && !m_bDeleted)
        return;
    // The stars go on before the suffix so that they enclose the number alone: "123" becomes "*
    // 123 *" followed by the text. When an object is both deleted and unavailable, the suffix says
    // deleted.
    Mark(articleNumber);
    Mark(localArticleNumber);
    const QString suffix = u' ' + ArticleText(m_bDeleted ? kIdsDeleted : kIdsNotAvailable);
    articleNumber += suffix;
    // An empty local number stays empty, which lets SetFromProduct still recognise it and put "-"
    // there.
    if (!localArticleNumber.isEmpty())
        localArticleNumber += suffix;
}

void CArticleInfo::SetFromProduct(const CData* object, int quantity)
{
    // Comes before the type test, so an object that is no product leaves an empty record and not
    // the previous article's data.
    Reset();
    const auto* product = dynamic_cast<const CDB_Product*>(object);
    if (!product)
        return;
    m_ID = product->GetID();
    m_ArticleNumber = product->GetReference();
    // The lookup must precede MarkAvailability, which may add stars and a text to m_ArticleNumber
    // and so spoil it as a key. For the same reason the price below is fetched with the product's
    // own reference.
    m_LocArtNum = GetLocArtNumTab().GetLocalArtNum(m_ArticleNumber);
    MarkAvailability(product, m_ArticleNumber, m_LocArtNum);
    if (m_LocArtNum.isEmpty())
        m_LocArtNum = QStringLiteral("-");
    m_Description = product->GetName();
    if (product->GetVersionIDPtr().MP)
        m_Description += QStringLiteral("; ") + product->GetVersion();
    if (const auto* kel = dynamic_cast<const CDB_KelProduct*>(product)) {
        const QString connect = StringOf(kel->GetConnectIDPtr());
        // Only the part behind the first slash is shown: "A/B" gives "B", "A/B/C" gives "B/C", and
        // a text without a slash is used whole.
        const qsizetype slash = connect.indexOf(u'/');
        m_Description += QStringLiteral("; ") + (slash < 0 ? connect : connect.mid(slash + 1));
    }
    if (const IDPTR& pn = product->GetPNIDPtr(true); pn.MP)
        m_Description += QStringLiteral("; ") + ArticleText(kIdsPN) + u' ' + StringOf(pn);
    // The plain reference: a product with connection pieces orders them as articles of their own.
    m_dPrice = ArticlePriceOf(product->GetReference());
    m_iQuantity = quantity;
}

// ---- CArticleContainer ----------------------------------------------------------------------

CArticleContainer::CArticleContainer(const CArticleContainer& other) : m_Main(other.m_Main)
{
    // Each attached article is duplicated, so the two containers share none. The IDs are already
    // distinct in the source, so no entry is merged on the way and the quantities carry over.
    for (const auto& sub : other.m_Subs)
        AddSubArticle(new CArticleInfo(*sub));
}

CArticleInfo* CArticleContainer::FindSubArticle(const QString& ID) const
{
    for (const auto& sub : m_Subs)
        if (sub->GetID() == ID)
            return sub.get();
    return nullptr;
}

// Takes ownership in every case: an article whose ID is already attached is destroyed on return,
// and the existing one goes up by one whatever quantity the new one carried. This keeps the IDs
// within a container distinct, which the comparison of groups relies on.
void CArticleContainer::AddSubArticle(CArticleInfo* article)
{
    if (!article)
        return;
    std::unique_ptr<CArticleInfo> owned(article);
    if (CArticleInfo* same = FindSubArticle(owned->GetID())) {
        same->SetQuantity(same->GetQuantity() + 1);
        return;
    }
    m_Subs.push_back(std::move(owned));
}

CArticleInfo* CArticleContainer::GetSubArticle(int index) const
{
    return index >= 0 && index < int(m_Subs.size()) ? m_Subs[size_t(index)].get() : nullptr;
}

// The walk uses one cursor per container, so a second walk started inside the first would disturb
// it; GetSubArticle by index does not touch the cursor.
CArticleInfo* CArticleContainer::GetFirstSubArticle()
{
    m_Cursor = 0;
    return GetNextSubArticle();
}

CArticleInfo* CArticleContainer::GetNextSubArticle()
{
    return m_Cursor < m_Subs.size() ? m_Subs[m_Cursor++].get() : nullptr;
}

// ---- CArticleGroup --------------------------------------------------------------------------

CArticleGroup::CArticleGroup(const CArticleGroup& other) : m_bMergeable(other.m_bMergeable)
{
    for (const auto& container : other.m_Containers)
        m_Containers.push_back(std::make_unique<CArticleContainer>(*container));
}

CArticleContainer* CArticleGroup::Insert(std::unique_ptr<CArticleContainer> container, bool atFront)
{
    // Taken before the move, which leaves the unique_ptr empty. The address stays valid when the
    // vector grows, because only the owning pointers are moved.
    CArticleContainer* added = container.get();
    if (atFront && !m_Containers.empty())
        m_Containers.insert(m_Containers.begin(), std::move(container));
    else
        m_Containers.push_back(std::move(container));
    return added;
}

CArticleContainer* CArticleGroup::AddArticle(const CArticleInfo* article, bool atFront)
{
    return article ? Insert(std::make_unique<CArticleContainer>(*article), atFront) : nullptr;
}

CArticleContainer* CArticleGroup::AddArticle(const CData* product, int quantity, bool atFront)
{
    // A quantity of 0 adds nothing and gives null, so callers must test the result before
    // attaching articles to it.
    if (!product || quantity == 0)
        return nullptr;
    return Insert(std::make_unique<CArticleContainer>(product, quantity), atFront);
}

void CArticleGroup::AddSubArticle(CArticleContainer* container, CArticleInfo* article)
{
    if (container)
        container->AddSubArticle(article);
    else
        delete article;
}

CArticleContainer* CArticleGroup::GetAt(int index) const
{
    return index >= 0 && index < int(m_Containers.size()) ? m_Containers[size_t(index)].get() : nullptr;
}

CArticleContainer* CArticleGroup::GetFirst()
{
    m_Cursor = 0;
    return GetNext();
}

CArticleContainer* CArticleGroup::GetNext()
{
    return m_Cursor < m_Containers.size() ? m_Containers[m_Cursor++].get() : nullptr;
}

// ---- CArticleGroupList ----------------------------------------------------------------------

void CArticleGroupList::Append(std::unique_ptr<CArticleGroup> group)
{
    // The size before the push is the index the group will get. The ID is read only here, so a
    // group needs its first container before it is appended; one added later would not be found
    // through the index.
    const size_t position = m_Groups.size();
    if (const CArticleContainer* first = group->GetAt(0))
        m_ByMainID.emplace(first->GetMainArticle().GetID(), position);
    else if (m_FirstEmpty == kNone)
        m_FirstEmpty = position;
    m_Groups.push_back(std::move(group));
}

void CArticleGroupList::Add(CArticleGroup* group)
{
    if (group)
        Append(std::unique_ptr<CArticleGroup>(group));
}

void CArticleGroupList::RemoveAll()
{
    // Groups, index and first empty position must go together, since the index stores positions in
    // m_Groups.
    m_Groups.clear();
    m_ByMainID.clear();
    m_FirstEmpty = kNone;
    m_Cursor = 0;
}

CArticleGroup* CArticleGroupList::GetAt(int index) const
{
    return index >= 0 && index < int(m_Groups.size()) ? m_Groups[size_t(index)].get() : nullptr;
}

CArticleGroup* CArticleGroupList::GetFirst()
{
    m_Cursor = 0;
    return GetNext();
}

CArticleGroup* CArticleGroupList::GetNext()
{
    return m_Cursor < m_Groups.size() ? m_Groups[m_Cursor++].get() : nullptr;
}

bool CArticleGroupList::FindOrMergeArticleGroup(const CArticleGroup* group, bool merge)
{
    const CArticleContainer* n = group ? group->GetAt(0) : nullptr;
    if (!n || m_Groups.empty())
        return false;
    // The listed groups of the same first product, in list order; a group without container
    // ends the search, so only those before the first such group count.
    const auto [from, to] = m_ByMainID.equal_range(n->GetMainArticle().GetID());
    // Positions grow along the range, so the loop can stop at the first one past the limit: with
    // positions 1 and 4 and the first empty group at 3, only group 1 is compared.
    for (auto it = from; it != to && it->second < m_FirstEmpty; ++it) {
        CArticleContainer* k = m_Groups[it->second]->GetAt(0);
        // The same product with other attached articles is another combination: a later group
        // may still be equal, so the search goes on.
        if (k->GetSubArticleCount() != n->GetSubArticleCount())
            continue;
        bool equal = true;
        // Looking in one direction is enough: the counts are equal and the IDs within a container
        // distinct, so finding each of k's articles in n means both sets are the same.
        for (int i = 0; i < k->GetSubArticleCount() && equal; ++i)
            equal = n->FindSubArticle(k->GetSubArticle(i)->GetID()) != nullptr;
        if (!equal)
            continue;
        if (merge) {
            CArticleInfo& main = k->GetMainArticle();
            // Quantities are added article by article, so 2 listed and 3 new make 5. The lookup
            // for the attached ones cannot give null here, as the comparison has just found each
            // of them.
            main.SetQuantity(main.GetQuantity() + n->GetMainArticle().GetQuantity());
            for (int i = 0; i < k->GetSubArticleCount(); ++i) {
                CArticleInfo* sub = k->GetSubArticle(i);
                sub->SetQuantity(sub->GetQuantity() + n->FindSubArticle(sub->GetID())->GetQuantity());
            }
        }
        return true;
    }
    return false;
}

void CArticleGroupList::AddArticleGroup(const CArticleGroup* group)
{
    if (!group)
        return;
    // The first call only asks whether an equal group is listed, the second adds the quantities to
    // it. Otherwise a deep copy is appended, so the caller keeps its group in both cases, unlike
    // with Add.
    if (group->IsMergeable() && FindOrMergeArticleGroup(group, false))
        FindOrMergeArticleGroup(group, true);
    else
        Append(std::make_unique<CArticleGroup>(*group));
}

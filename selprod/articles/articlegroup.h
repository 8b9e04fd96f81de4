#pragma once
// The order list of the selected-products pane. Every page adds the catalogue articles its rows
// stand for while it fills its grid; the article-list page and the exports read the list.
//
// CArticleInfo is one article line (ID of the catalogue object, article and local article
// numbers, description, unit price, quantity, availability). A CArticleContainer is one product
// article (its main article) with the articles attached to it (sub-articles, no two with the
// same ID); a CArticleGroup is one entry of the list, one or more containers; the list owns its
// groups, a group its containers, a container its sub-articles. A mergeable group equal to one
// already listed (same first main article, the same sub-articles) is merged into it, its
// quantities added. Quantities are pieces. Widget-free; GUI thread only (one cursor each).

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CData;

class CArticleInfo {
public:
    // Four empty texts, price 0, quantity 0, available, not deleted.
    void Reset() { *this = CArticleInfo(); }
    // A null source changes nothing.
    void CopyFrom(const CArticleInfo* other);
    // The line of a catalogue product: empty when the object is not a product (see the .cpp).
    void SetFromProduct(const CData* object, int quantity);
    // Takes the object's availability; an unavailable or deleted one has both numbers marked
    // ("* n *") and followed by "(deleted)" or "(not available)".
    void MarkAvailability(const CData* object, QString& articleNumber, QString& localArticleNumber);

    const QString& GetID() const { return m_ID; }
    const QString& GetArticleNumber() const { return m_ArticleNumber; }
    const QString& GetLocArtNum() const { return m_LocArtNum; }
    const QString& GetDescription() const { return m_Description; }
    double GetPrice() const { return m_dPrice; }
    int GetQuantity() const { return m_iQuantity; }
    bool IsAvailable() const { return m_bAvailable; }
    bool IsDeleted() const { return m_bDeleted; }
    void SetID(const QString& v) { m_ID = v; }
    void SetArticleNumber(const QString& v) { m_ArticleNumber = v; }
    void SetLocArtNum(const QString& v) { m_LocArtNum = v; }
    void SetDescription(const QString& v) { m_Description = v; }
    void AddDescription(const QString& v) { m_Description += v; }
    void SetPrice(double v) { m_dPrice = v; }
    void SetQuantity(int v) { m_iQuantity = v; }
    void SetAvailable(bool v) { m_bAvailable = v; }
    void SetDeleted(bool v) { m_bDeleted = v; }
    // A part the main article is made of (a hub's valves), not an accessory sold with it: how many
    // go into it is shown on its row.
    bool IsPartOfMain() const { return m_bPartOfMain; }
    void SetPartOfMain(bool v) { m_bPartOfMain = v; }

private:
    QString m_ID;
    QString m_ArticleNumber;
    QString m_LocArtNum;
    QString m_Description;
    double m_dPrice = 0;
    int m_iQuantity = 0;
    bool m_bAvailable = true;
    bool m_bDeleted = false;
    bool m_bPartOfMain = false;
};

// The unit price of an article number in the product database's price list; 0 when none.
double ArticlePriceOf(const QString& articleNumber);

class CArticleContainer {
public:
    CArticleContainer() = default;
    CArticleContainer(const CArticleContainer& other);
    explicit CArticleContainer(const CArticleInfo& main) : m_Main(main) {}
    CArticleContainer(const CData* product, int quantity) { m_Main.SetFromProduct(product, quantity); }
    virtual ~CArticleContainer() = default;
    CArticleContainer& operator=(const CArticleContainer&) = delete;

    // Takes the article: one of an ID already held adds exactly one piece to that one and is
    // freed. Null is ignored.
    void AddSubArticle(CArticleInfo* article);
    CArticleInfo* GetFirstSubArticle();
    CArticleInfo* GetNextSubArticle();
    int GetSubArticleCount() const { return int(m_Subs.size()); }
    CArticleInfo* GetSubArticle(int index) const;
    CArticleInfo* FindSubArticle(const QString& ID) const;
    CArticleInfo& GetMainArticle() { return m_Main; }
    const CArticleInfo& GetMainArticle() const { return m_Main; }

private:
    CArticleInfo m_Main;
    std::vector<std::unique_ptr<CArticleInfo>> m_Subs;
    size_t m_Cursor = 0;
};

class CArticleGroup {
public:
    CArticleGroup() = default;
    // The mergeable flag, then a copy of every container in order.
    CArticleGroup(const CArticleGroup& other);
    virtual ~CArticleGroup() = default;
    CArticleGroup& operator=(const CArticleGroup&) = delete;

    // A container holding a copy of the article, before the first one with atFront; null for
    // a null article.
    CArticleContainer* AddArticle(const CArticleInfo* article, bool atFront);
    // Null, nothing added, for a null object or a quantity of 0.
    CArticleContainer* AddArticle(const CData* product, int quantity, bool atFront);
    static void AddSubArticle(CArticleContainer* container, CArticleInfo* article);
    void RemoveAll() { m_Containers.clear(); }
    CArticleContainer* GetFirst();
    CArticleContainer* GetNext();
    CArticleContainer* GetAt(int index) const;
    int GetCount() const { return int(m_Containers.size()); }
    bool IsMergeable() const { return m_bMergeable; }
    void SetMergeable(bool mergeable) { m_bMergeable = mergeable; }

private:
    CArticleContainer* Insert(std::unique_ptr<CArticleContainer> container, bool atFront);

    bool m_bMergeable = true;
    std::vector<std::unique_ptr<CArticleContainer>> m_Containers;
    size_t m_Cursor = 0;
};

class CArticleGroupList {
public:
    CArticleGroupList() = default;
    virtual ~CArticleGroupList() = default;
    CArticleGroupList(const CArticleGroupList&) = delete;
    CArticleGroupList& operator=(const CArticleGroupList&) = delete;

    // Takes the group; null is ignored. The group's first container must not change while
    // it is listed (the merge looks it up by its main article's ID).
    void Add(CArticleGroup* group);
    // Null for an index outside 0 .. count - 1.
    CArticleGroup* GetAt(int index) const;
    CArticleGroup* GetFirst();
    CArticleGroup* GetNext();
    int GetCount() const { return int(m_Groups.size()); }
    void RemoveAll();
    void Clear() { RemoveAll(); }
    // True when a group equal to the given one is listed; with merge its quantities grow by the
    // given group's (first containers only).
    bool FindOrMergeArticleGroup(const CArticleGroup* group, bool merge);
    // A mergeable group equal to a listed one is merged into it, else a copy is appended; the
    // caller keeps its group.
    void AddArticleGroup(const CArticleGroup* group);

private:
    void Append(std::unique_ptr<CArticleGroup> group);

    std::vector<std::unique_ptr<CArticleGroup>> m_Groups;
    static constexpr size_t kNone = size_t(-1);
    // The positions of the groups by their first main article's ID, ascending; the position of
    // the first group without container (the search stops there), kNone when none.
    std::multimap<QString, size_t> m_ByMainID;
    size_t m_FirstEmpty = kNone;
    size_t m_Cursor = 0;
};

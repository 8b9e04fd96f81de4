// The article lines and tender texts of the shipped catalogue as the article list, the workbook
// and the GAEB export take them: whole connection sizes, one "PN", and each article's own text,
// found by the digits of its article number.

#include "selprod/pages/selprodpages_support.h"

#include "catalogue/product.h"
#include "catalogue/values.h"
#include "selprod/gaeb/gaeb90.h"
#include "selprod/tender/tender.h"

#include <QFileInfo>
#include <QSet>

namespace {

using network_test::ShippedNetwork;

class ShippedArticles : public ShippedNetwork {
protected:
    void SetUp() override
    {
        ShippedNetwork::SetUp();
        if (HasFatalFailure())
            return;
        LoadProgramTexts();
        // The catalogue's own texts, as the program loads them; the table before is given back.
        m_SavedIds = GetIdsTab();
        ASSERT_GT(GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en")), 0);
    }
    void TearDown() override
    {
        GetIdsTab() = m_SavedIds;
        ShippedNetwork::TearDown();
    }
    // Every product of the shipped catalogue with an article number, in ID order.
    static std::vector<const CDB_Product*> Products()
    {
        std::vector<const CDB_Product*> out;
        for (int i = 0; i < s_pDB->GetObjectCount(); ++i)
            if (auto* p = dynamic_cast<const CDB_Product*>(s_pDB->GetIndex().At(i)); p && !p->GetReference().isEmpty())
                out.push_back(p);
        return out;
    }
    static QString Description(const CDB_Product* product)
    {
        CArticleInfo article;
        article.SetFromProduct(product, 1);
        return article.GetDescription();
    }

    CXmlIdsTab m_SavedIds;
};

TEST_F(ShippedArticles, DescriptionsHoldTheWholeConnectionSizeAndOnePN)
{
    // The threaded sizes that a cut at the size's own fraction made equal or lost.
    const struct {
        const char* connection;
        const char* size;
    } sizes[] = {
        {"CONN_ISO7_12F", "Rp 1/2 (ISO 7-1, female)"},   {"CONN_ISO7_34F", "Rp 3/4 (ISO 7-1, female)"},
        {"CONN_ISO7_114F", "Rp 1 1/4 (ISO 7-1, female)"}, {"CONN_ISO7_34M", "R 3/4 (ISO 7-1, male)"},
        {"CONN_FLANGE_PN16", "Flanges PN 16 (EN 1092)"},
    };
    std::map<QString, int> seen;
    int withPN = 0;
    for (const CDB_Product* product : Products()) {
        const QString description = Description(product);
        EXPECT_FALSE(description.contains(QLatin1String("PN PN"))) << qPrintable(product->GetID()) << ": "
                                                                    << qPrintable(description);
        if (!product->GetPN().isEmpty()) {
            ++withPN;
            EXPECT_TRUE(description.endsWith(QStringLiteral("; PN ") + product->GetPN()))
                << qPrintable(product->GetID()) << ": " << qPrintable(description);
        }
        auto* kel = dynamic_cast<const CDB_KelProduct*>(product);
        if (!kel || !kel->GetConnectIDPtr().MP)
            continue;
        for (const auto& s : sizes) {
            if (kel->GetConnectIDPtr().ID != QLatin1String(s.connection))
                continue;
            ++seen[QLatin1String(s.connection)];
            EXPECT_TRUE(description.contains(QStringLiteral("; ") + QString::fromUtf8(s.size)))
                << qPrintable(product->GetID()) << ": " << qPrintable(description);
        }
    }
    for (const auto& s : sizes)
        EXPECT_GT(seen[QLatin1String(s.connection)], 0) << s.connection << " is used by no product";
    EXPECT_GT(withPN, 100);
}

TEST_F(ShippedArticles, EveryTenderTextOfTheArchiveIsItsArticlesOwn)
{
    const QString archive = QStringLiteral(TARVELLO_DATA_DIR "/DATA/tender.zip");
    ASSERT_TRUE(QFileInfo(archive).isFile());
    CTender tender;
    tender.SetPath(archive);
    QSet<QString> families, familiesWithText;
    int found = 0;
    for (const CDB_Product* product : Products()) {
        const QString family = product->GetFamilyIDPtr().ID;
        if (!family.isEmpty())
            families.insert(family);
        EXPECT_GE(tender.FindArticle(product->GetReference()), 0) << qPrintable(product->GetReference());
        if (tender.FindArticle(product->GetReference()) < 0)
            continue;
        QString text;
        ASSERT_GE(tender.GetTenderText(product->GetReference(), text, true), 0) << qPrintable(product->GetReference());
        ++found;
        // The text found by the article number's digits names that article and its family.
        EXPECT_TRUE(text.contains(QStringLiteral("Article number: ") + product->GetReference() + u'.'))
            << qPrintable(product->GetReference()) << ":\n" << qPrintable(text);
        if (!family.isEmpty()) {
            EXPECT_TRUE(text.startsWith(product->GetFamily())) << qPrintable(product->GetReference()) << ":\n"
                                                               << qPrintable(text);
            familiesWithText.insert(family);
        }
        // Reduced from RTF: no control word or group is left.
        EXPECT_FALSE(text.contains(u'\\') || text.contains(u'{')) << qPrintable(text);
    }
    EXPECT_GT(found, 300);
    // Every family of articles has its tender text.
    EXPECT_EQ(familiesWithText, families) << familiesWithText.size() << " of " << families.size();
}

TEST_F(ShippedArticles, AThermostaticHeadsTenderTextNamesNoSensorButItsOwn)
{
    CTender tender;
    tender.SetPath(QStringLiteral(TARVELLO_DATA_DIR "/DATA/tender.zip"));
    // The shipped heads THD: built-in sensor, remote sensor, tamper-proof (no sensor named).
    const struct {
        const char* article;
        const char* sensor;
    } heads[] = {{"15 001", "built-in sensor"}, {"15 002", "remote sensor"}, {"15 003", ""}};
    for (const auto& h : heads) {
        QString text;
        ASSERT_GE(tender.GetTenderText(QLatin1String(h.article), text, true), 0) << h.article;
        for (const QString& sensor : {QStringLiteral("built-in sensor"), QStringLiteral("remote sensor")})
            EXPECT_EQ(text.contains(sensor), sensor == QLatin1String(h.sensor)) << h.article << ":\n" << qPrintable(text);
    }
}

// The long texts (records 26) of a GAEB file, each record's text trimmed, joined by line ends.
QString GaebLongTexts(const QByteArray& file)
{
    QStringList lines;
    for (qsizetype at = 0; at + 80 <= file.size(); at += 82)
        if (file.mid(at, 2) == "26")
            lines << QString::fromLatin1(file.mid(at + 5, 55)).trimmed();
    return lines.join(u'\n');
}

TEST_F(ShippedArticles, TheGaebBillOfABalancingValveAControlValveAndAVesselHoldsTheirTenderTexts)
{
    CTender tender;
    tender.SetPath(QStringLiteral(TARVELLO_DATA_DIR "/DATA/tender.zip"));
    // The first article of each class in the catalogue's order that has a tender text.
    const auto first = [&](const char* className) -> const CDB_Product* {
        for (const CDB_Product* p : Products())
            if (p->GetClassName() == QLatin1String(className) && tender.FindArticle(p->GetReference()) >= 0)
                return p;
        return nullptr;
    };
    const CDB_Product* products[] = {first("CDB_RegulatingValve"), first("CDB_ControlValve"), first("CDB_Vessel")};
    CArticleGroupList list;
    for (const CDB_Product* p : products) {
        ASSERT_NE(p, nullptr) << "a balancing valve, a control valve and a vessel with a tender text";
        auto group = std::make_unique<CArticleGroup>();
        ASSERT_NE(group->AddArticle(p, 2, false), nullptr);
        list.Add(group.release());
    }
    GaebResult result = GaebResult::WriteFailed;
    const QByteArray file = BuildGaeb90(CollectGaebItems(list), true, QDate(2026, 12, 18), &tender, result);
    ASSERT_EQ(result, GaebResult::Ok);
    const QString texts = GaebLongTexts(file);
    for (const CDB_Product* p : products) {
        // Its family's text and its own article line, not the short description again.
        EXPECT_TRUE(texts.contains(QStringLiteral("Article number: ") + p->GetReference() + u'.'))
            << qPrintable(p->GetReference()) << ":\n" << qPrintable(texts);
        EXPECT_TRUE(texts.contains(p->GetFamily().left(40))) << qPrintable(p->GetFamily()) << ":\n" << qPrintable(texts);
    }
}

} // namespace

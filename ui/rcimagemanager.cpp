/*
 * Builds image lists from rows of a constant table and keeps them by id, together with the row
 * each came from. The constructor copies its table, then LoadAll runs Build on the rows in order;
 * CreateImageList later runs Build again on the remembered row, so a private copy starts with the
 * same pictures as the shared list. The first manager constructed also makes itself reachable
 * through g_pImageManager and SetImageListProvider, and withdraws both when it is destroyed.
 */
#include "ui/rcimagemanager.h"

#include "core/readreport.h"
#include "platform/ui/picturelib.h"

#include <QImage>
#include <QPixmap>

namespace {

CRCImageManager* g_pImageManager = nullptr;

} // namespace

namespace {

// A fully transparent image of the list's size.
void AddBlank(CImageList& list)
{
    QImage blank(list.GetImageSize(), QImage::Format_ARGB32);
    blank.fill(0);
    list.Add(blank);
}

} // namespace

const QList<SImageListDesc>& CRCImageManager::ProgramTable()
{
    static const QList<SImageListDesc> table = {
        {0, 2022, 16, true, 31, 1, false},
        {1, 1871, 16, true, 8, 1, false},
        {2, 2023, 16, false, 5, 1, true},
        {3, 1968, 16, true, 23, 1, false},
        {4, 2079, 16, true, 23, 1, false},
        {5, 1875, 16, true, 18, 1, false},
        {6, 1969, 16, false, 14, 1, true},
        {7, 607, 16, false, 31, 1, true},
        {9, 835, 16, true, 17, 1, false},
        {13, 667, 48, true, 12, 1, false},
        {15, 2168, 16, true, 22, 1, false},
        {-1, 0, 0, false, 0, 0, false},
    };
    return table;
}

CRCImageManager::CRCImageManager() : CRCImageManager(ProgramTable()) {}

CRCImageManager::CRCImageManager(const QList<SImageListDesc>& rows) : m_Table(rows)
{
    LoadAll();
    // A further manager made while one is registered still loads its lists but stays unregistered,
    // and the identity test in the destructor keeps it from withdrawing the first.
    if (!g_pImageManager) {
        g_pImageManager = this;
        SetImageListProvider(this);
    }
}

CRCImageManager::~CRCImageManager()
{
    if (g_pImageManager == this) {
        g_pImageManager = nullptr;
        SetImageListProvider(nullptr);
    }
}

void CRCImageManager::LoadAll()
{
    // A row that Build turns down leaves no entry in either map, so GetImageList and
    // CreateImageList both answer null for its id.
    for (int row = 0; row < m_Table.size() && m_Table[row].id != -1; ++row) {
        std::unique_ptr<CImageList> list = Build(row, false);
        if (!list)
            continue;
        m_Lists[m_Table[row].id] = std::move(list);
        m_Rows.insert(m_Table[row].id, quint16(row));
    }
}

std::unique_ptr<CImageList> CRCImageManager::Build(int row, bool withBlankImage) const
{
    const SImageListDesc& d = m_Table[row];
    if (d.width <= 0)
        return nullptr;
    auto list = std::make_unique<CImageList>();
    if (!list->Create(d.width, d.width, d.color32 ? CImageList::ILC_COLOR32 : CImageList::ILC_MASK,
                      d.initialCount + (withBlankImage ? 1 : 0), d.growBy))
        return nullptr;
    if (withBlankImage)
        AddBlank(*list);
    const QColor mask = d.maskBlack ? QColor(0, 0, 0) : QColor();
    // Counted after the optional blank, so that image 0 of a private copy is not taken for one of
    // the strip's images.
    const int first = list->GetImageCount();
    const QPixmap strip = ProgramPicture(d.bitmap);
    if (strip.isNull())
        CReadReport::Log().Add(0, QStringLiteral("PICTURES: picture %1 of image list %2 is missing; its images are blank")
                                      .arg(d.bitmap)
                                      .arg(d.id));
    list->Add(strip.toImage(), mask);
    const int got = list->GetImageCount() - first;
    if (got < d.initialCount) {
        if (!strip.isNull())
            CReadReport::Log().Add(0, QStringLiteral("PICTURES: picture %1 holds %2 of the %3 images of image list %4; the rest are blank")
                                          .arg(d.bitmap)
                                          .arg(got)
                                          .arg(d.initialCount)
                                          .arg(d.id));
        // If the strip of list 0 yields 29 images where its row wants 31, the loop runs for 29 and
        // 30 and adds two blanks.
        for (int i = got; i < d.initialCount; ++i)
            AddBlank(*list);
    }
    return list;
}

const CImageList* CRCImageManager::GetImageList(int id) const
{
    const auto it = m_Lists.find(id);
    return it == m_Lists.end() ? nullptr : it->second.get();
}

std::unique_ptr<CImageList> CRCImageManager::CreateImageList(int id, bool withBlankImage) const
{
    if (m_Lists.find(id) == m_Lists.end() || !m_Rows.contains(id))
        return nullptr;
    return Build(m_Rows.value(id), withBlankImage);
}

CRCImageManager* GetRCImageManager() { return g_pImageManager; }
